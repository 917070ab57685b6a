# The composer's draft sessions, the quick room filters and the input policies.
tessaly_add_test(features_chat_composer_tests
  SOURCES
    chat/chat_input_policies_test.cpp
    chat/composer_draft_session_test.cpp
    chat/quick_room_filter_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets)

# Draft sessions bound over a signed-in session on the development homeserver.
tessaly_add_test(features_chat_composer_devserver_tests
  SOURCES
    chat/bind_composer_draft_devserver_test.cpp
    ../core/rooms/room_service_fixture.h
  LIBS tessaly_test_homeserver tessaly_features_chat tessaly_shared_widgets tessaly_test_process
  LABELS integration)
add_dependencies(features_chat_composer_devserver_tests devserver)

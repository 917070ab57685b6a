# The composer's draft sessions and the input policies.
tessaly_add_test(features_chat_composer_tests
  SOURCES
    chat/chat_input_policies_test.cpp
    chat/composer_draft_session_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets)

# Draft sessions bound over a signed-in session on the development homeserver.
tessaly_add_test(features_chat_composer_devserver_tests
  SOURCES
    chat/bind_composer_draft_devserver_test.cpp
    ../core/rooms/room_service_fixture.h
  LIBS tessaly_test_homeserver tessaly_features_chat tessaly_shared_widgets tessaly_test_process
  LABELS integration)
add_dependencies(features_chat_composer_devserver_tests devserver)

# The composer's editing rules, its footer views, and sending and typing on the devserver.
tessaly_add_test(features_chat_composer_editing_tests
  SOURCES
    chat/composer_editing_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets)

tessaly_add_test(features_chat_composer_footer_view_tests GUI
  SOURCES
    chat/composer_footer_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test)

tessaly_add_test(features_chat_composer_send_devserver_tests
  SOURCES
    chat/composer_devserver_test.cpp
    ../core/rooms/room_service_fixture.h
  LIBS tessaly_test_homeserver tessaly_test_nio_peer tessaly_features_chat tessaly_shared_widgets tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_chat_composer_send_devserver_tests devserver)

# The room screen editing our message in an encrypted room beside a matrix-nio peer.
tessaly_add_test(features_chat_composer_edit_devserver_tests GUI
  SOURCES
    chat/edit_screen_devserver_test.cpp
    chat/room_screen_fixture.h
    ../core/rooms/encrypted_peer_room.h
    ../core/rooms/room_service_fixture.h
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_matrix_clients tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_chat_composer_edit_devserver_tests devserver)

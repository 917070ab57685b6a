# tessaly_add_test(...) targets of media AI and the room media repository.
# Images are decoded and encoded, hence the GUI application.
tessaly_add_test(features_chat_media_ai_tests GUI
  SOURCES
    chat/fake_ai_client.h
    chat/media_ai_consent_test.cpp
    chat/media_ai_service_test.cpp
    chat/room_media_repository_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets)

tessaly_add_test(features_chat_media_ai_sheets_tests GUI
  SOURCES
    chat/fake_ai_client.h
    chat/media_ai_sheets_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test)

tessaly_add_test(features_chat_media_ai_devserver_tests
  SOURCES
    chat/fake_ai_client.h
    chat/media_ai_flow_devserver_test.cpp
    chat/room_media_repository_devserver_test.cpp
    ../core/rooms/room_service_fixture.h
  LIBS tessaly_features_chat tessaly_shared_widgets tessaly_test_homeserver tessaly_test_matrix_clients tessaly_test_process
  LABELS integration)
add_dependencies(features_chat_media_ai_devserver_tests devserver)

# The room screen's attachments, contact cards, AI tools and their views.
tessaly_add_test(features_chat_attachment_tests GUI
  SOURCES
    chat/attachment_models_test.cpp
    chat/fake_ai_client.h
    chat/room_ai_tools_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets Qt6::Test)

tessaly_add_test(features_chat_attachment_view_tests GUI
  SOURCES
    chat/attachment_files.h
    chat/attachment_menu_view_test.cpp
    chat/scripted_file_selector.h
  LIBS app tessaly_test_qml Qt6::Test)

tessaly_add_test(features_chat_attachment_devserver_tests
  SOURCES
    chat/attachment_devserver_test.cpp
    chat/attachment_files.h
    ../core/rooms/encrypted_peer_room.h
    ../core/rooms/room_service_fixture.h
  LIBS tessaly_features_chat tessaly_shared_widgets tessaly_test_homeserver tessaly_test_matrix_clients
       tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_chat_attachment_devserver_tests devserver)

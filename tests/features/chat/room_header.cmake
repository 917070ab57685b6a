# The room header's rules, its views over stand-in controllers and its
# controllers over the development homeserver with a matrix-nio peer.
tessaly_add_test(features_chat_room_header_tests
  SOURCES
    chat/room_header_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets)

tessaly_add_test(features_chat_room_header_view_tests GUI
  SOURCES
    chat/qml_scene_fixture.h
    chat/room_header_view_test.cpp
    chat/room_member_row_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test)

tessaly_add_test(features_chat_room_header_devserver_tests GUI
  SOURCES
    chat/room_header_devserver_test.cpp
    ../core/rooms/room_service_fixture.h
  LIBS tessaly_features_chat tessaly_shared_widgets tessaly_test_homeserver tessaly_test_nio_peer tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_chat_room_header_devserver_tests devserver)

# The room tools: their pure rules, their controllers over the devserver with
# matrix-nio peers, and their views.
tessaly_add_test(features_chat_room_tools_tests
  SOURCES
    chat/room_tools_rules_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets)

tessaly_add_test(features_chat_room_tools_devserver_tests GUI
  SOURCES
    chat/room_tools_devserver_test.cpp
    chat/nio_peer_fixture.h
    ../core/rooms/room_service_fixture.h
  LIBS tessaly_features_chat tessaly_features_home tessaly_shared_widgets tessaly_test_homeserver tessaly_test_nio_peer tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_chat_room_tools_devserver_tests devserver)

tessaly_add_test(features_chat_room_tools_view_tests GUI
  SOURCES
    chat/room_tools_view_test.cpp
    chat/qml_scene_fixture.h
  LIBS app tessaly_test_qml Qt6::Test)

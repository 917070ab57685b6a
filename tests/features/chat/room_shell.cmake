# The room screen's rows, their model, the row frame and the invitation texts.
tessaly_add_test(features_chat_room_shell_tests
  SOURCES
    chat/timeline_rows_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets)

tessaly_add_test(features_chat_room_shell_view_tests GUI
  SOURCES
    chat/chat_detail_screen_view_test.cpp
    chat/qml_scene_fixture.h
  LIBS app tessaly_test_qml Qt6::Test)

# The controller over the development homeserver with a matrix-nio peer.
tessaly_add_test(features_chat_room_shell_devserver_tests
  SOURCES
    chat/chat_detail_devserver_test.cpp
    chat/nio_peer_fixture.h
    ../core/rooms/room_service_fixture.h
  LIBS tessaly_features_chat tessaly_shared_widgets tessaly_test_homeserver tessaly_test_nio_peer tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_chat_room_shell_devserver_tests devserver)

# The room screen's hidden messages and the personal cloud room's chips.
tessaly_add_test(features_chat_room_shell_filters_tests
  SOURCES
    chat/room_screen_filters_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets)

# The room screen's shortcuts and the rule of the message they edit.
tessaly_add_test(features_chat_room_shell_life_tests
  SOURCES
    chat/room_screen_life_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets Qt6::Test)

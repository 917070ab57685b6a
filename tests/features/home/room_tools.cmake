# Tests of the room options menu, the message search results and the pending room shell.
tessaly_add_test(features_home_room_tools_tests
  SOURCES
    home/fake_message_search.h
    home/message_search_results_controller_test.cpp
    home/pending_room_shell_controller_test.cpp
    home/room_options_menu_controller_test.cpp
  LIBS tessaly_features_home tessaly_features_chat tessaly_shared_widgets Qt6::Test)

tessaly_add_test(features_home_room_tools_view_tests GUI
  SOURCES
    home/fake_message_search.h
    home/room_tools_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test)

tessaly_add_test(features_home_room_tools_devserver_tests
  SOURCES
    home/room_tools_devserver_test.cpp
    ../core/rooms/room_service_fixture.h
  LIBS tessaly_features_home tessaly_features_chat tessaly_shared_widgets tessaly_test_homeserver
    tessaly_test_matrix_clients tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_home_room_tools_devserver_tests devserver)

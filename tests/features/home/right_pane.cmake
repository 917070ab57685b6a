# Tests of the right detail pane: its rules and the shell's input changes,
# its views over stand-in controllers, and the pane over the development
# homeserver with a matrix-nio peer.
tessaly_add_test(features_home_right_pane_tests
  SOURCES
    home/right_pane_rules_test.cpp
    home/right_pane_shell_test.cpp
  LIBS tessaly_features_home tessaly_features_chat tessaly_shared_widgets)

tessaly_add_test(features_home_right_pane_view_tests GUI
  SOURCES
    home/right_pane_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test)

tessaly_add_test(features_home_right_pane_devserver_tests GUI
  SOURCES
    home/right_pane_devserver_test.cpp
    ../core/rooms/room_service_fixture.h
  LIBS tessaly_features_home tessaly_features_chat tessaly_shared_widgets tessaly_test_homeserver
    tessaly_test_nio_peer tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_home_right_pane_devserver_tests devserver)

# The pane's threads, pinned and search tabs through its shell in a shown
# window on the devserver, with a matrix-nio peer.
tessaly_add_test(features_home_right_pane_tabs_devserver_tests GUI
  SOURCES
    home/right_pane_tabs_devserver_test.cpp
    chat/nio_peer_fixture.h
    chat/qml_scene_fixture.h
    ../core/rooms/room_service_fixture.h
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_nio_peer tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_home_right_pane_tabs_devserver_tests devserver)

# The desktop pane's threads, pinned and search tabs: their texts, rows and
# menu placement and the composer's keys and send.
tessaly_add_test(features_home_right_pane_threads_rules_tests
  SOURCES
    home/right_pane_threads_rules_test.cpp
    chat/thread_messages.h
  LIBS tessaly_features_home tessaly_features_chat tessaly_shared_widgets)

# The reply composer's keys, quote, picked picture and guards, signed out.
tessaly_add_test(features_home_right_pane_composer_tests
  SOURCES
    home/right_pane_composer_test.cpp
    chat/thread_messages.h
  LIBS tessaly_features_home tessaly_features_chat tessaly_shared_widgets Qt6::Test)

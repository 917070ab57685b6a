# Tests of the desktop frame, its layout rule, dividers, shortcuts and focus order.
tessaly_add_test(features_home_frame_tests GUI
  SOURCES
    home/desktop_frame_controller_test.cpp
    home/frame_rules_test.cpp
    home/settings_dashboard_menu_test.cpp
    home/veska_shortcuts_test.cpp
  LIBS tessaly_features_home tessaly_features_chat tessaly_shared_widgets Qt6::Test)

tessaly_add_test(features_home_frame_view_tests GUI
  SOURCES
    home/frame_view_fixture.h
    home/frame_view_test.cpp
    home/focus_traversal_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test)

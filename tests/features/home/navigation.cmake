# Tests of the navigation rail, the bottom navigation, the account switcher and the floating chat head.
tessaly_add_test(features_home_navigation_tests
  SOURCES
    home/floating_chat_bubble_test.cpp
    home/navigation_badge_counts_test.cpp
    home/navigation_rules_test.cpp
  LIBS tessaly_features_home tessaly_features_chat tessaly_shared_widgets Qt6::Test)

# The views offscreen, with the app's QML modules.
tessaly_add_test(features_home_navigation_view_tests GUI
  SOURCES
    home/navigation_view_fixture.h
    home/veska_bottom_nav_view_test.cpp
    home/web_navigation_rail_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test)

# The account switcher and the chat head over two accounts on the development homeserver.
tessaly_add_test(features_home_navigation_devserver_tests GUI
  SOURCES
    home/account_switcher_session_test.cpp
    home/navigation_view_fixture.h
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_home_navigation_devserver_tests devserver)

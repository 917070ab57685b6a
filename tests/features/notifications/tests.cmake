tessaly_add_test(features_notifications_tests
  SOURCES
    # What each kind of interaction says, whose name it shows, where the popover stands.
    notifications/social_notification_rows_test.cpp
  LIBS tessaly_features_notifications)

tessaly_add_test(features_notifications_gui_tests GUI
  SOURCES
    # The notifications page over the feed holder's state.
    notifications/social_notifications_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test tessaly_features_notifications tessaly_core_feed)

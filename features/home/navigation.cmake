# The navigation rail, the bottom navigation, the account switcher and the floating chat head.
qt_target_qml_sources(tessaly_features_home QML_FILES
  navigation/AccountSwitcherOpener.qml
  navigation/AccountSwitcherPanel.qml
  navigation/CreateSpaceDialog.qml
  navigation/FloatingChatBubbleOverlay.qml
  navigation/NavCountBadge.qml
  navigation/NavRailItem.qml
  navigation/SpaceDetailsForm.qml
  navigation/VeskaBottomNav.qml
  navigation/WebNavigationRail.qml)
target_sources(tessaly_features_home PRIVATE
  navigation/account_switcher_controller.cpp navigation/account_switcher_controller.h
  navigation/account_switcher_sheet.cpp navigation/account_switcher_sheet.h
  navigation/feed_badge.cpp navigation/feed_badge.h
  navigation/language_labels.cpp navigation/language_labels.h
  navigation/floating_chat_bubble_controller.cpp navigation/floating_chat_bubble_controller.h
  navigation/navigation_badge_counts.cpp navigation/navigation_badge_counts.h
  navigation/navigation_labels.cpp navigation/navigation_labels.h
  navigation/veska_bottom_nav_controller.cpp navigation/veska_bottom_nav_controller.h
  navigation/web_navigation_rail_controller.cpp navigation/web_navigation_rail_controller.h)
# The generated QML type registration names the controllers' headers by file name.
target_include_directories(tessaly_features_home PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/navigation")

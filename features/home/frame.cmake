# The desktop frame, its layout rule, dividers, shortcuts and focus order.
qt_target_qml_sources(tessaly_features_home QML_FILES
  frame/DesktopFrame.qml
  frame/EmptyChatPlaceholder.qml
  frame/FrameDivider.qml
  frame/HomeScreen.qml
  frame/KeyCap.qml
  frame/KeyboardShortcutsHelpDialog.qml
  frame/KeyboardShortcutsView.qml
  frame/LogoutConfirmDialog.qml
  frame/RailScreenPage.qml
  frame/SettingsDashboard.qml
  frame/WebPersistentRailWrapper.qml
  frame/WebRailPresentScope.qml)
target_sources(tessaly_features_home PRIVATE
  frame/desktop_frame_controller.cpp frame/desktop_frame_controller.h
  frame/desktop_layout_rule.h
  frame/frame_geometry.cpp frame/frame_geometry.h
  frame/frame_key_bindings.cpp frame/frame_key_bindings.h
  frame/frame_rooms.cpp frame/frame_rooms.h
  frame/frame_shortcut_map.cpp frame/frame_shortcut_map.h
  frame/layout_safe_reading_order_traversal_policy.cpp frame/layout_safe_reading_order_traversal_policy.h
  frame/settings_dashboard_menu.cpp frame/settings_dashboard_menu.h
  frame/shortcut_catalogue.cpp frame/shortcut_catalogue.h
  frame/veska_shortcuts.cpp frame/veska_shortcuts.h
  frame/web_active_section.cpp frame/web_active_section.h)
# The generated QML type registration names the controllers' headers by file name.
target_include_directories(tessaly_features_home PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/frame")

# The pages and their controllers (screens/), the pieces they are made of
# (widgets/) and the demonstration page's sample pictures (assets/).
qt_target_qml_sources(tessaly_features_calls
  QML_FILES
    screens/ActiveCallScreen.qml
    screens/CallHistoryScreen.qml
    screens/CallScreen.qml
    screens/IncomingCallScreen.qml
    screens/OutgoingCallScreen.qml
    widgets/ActiveCallControls.qml
    widgets/ActiveCallTopBar.qml
    widgets/ActiveCallVideoViews.qml
    widgets/CallAvatar.qml
    widgets/CallControlButton.qml
    widgets/CallOptionsSheet.qml
    widgets/CallPage.qml
    widgets/CallRoundButton.qml
    widgets/VoiceCallBackground.qml
  RESOURCES
    assets/sample_avatar.jpg
    assets/sample_background.jpg
    assets/sample_self_view.jpg)
target_sources(tessaly_features_calls PRIVATE
  screens/active_call_controller.cpp screens/active_call_controller.h
  screens/call_history_screen_controller.cpp screens/call_history_screen_controller.h
  screens/call_page_clock.cpp screens/call_page_clock.h
  screens/call_page_controller.cpp screens/call_page_controller.h
  screens/call_reminder.cpp screens/call_reminder.h
  screens/incoming_call_controller.cpp screens/incoming_call_controller.h
  screens/incoming_call_presenter.cpp screens/incoming_call_presenter.h
  screens/outgoing_call_controller.cpp screens/outgoing_call_controller.h)
# The generated type registration names the controllers' headers by file name.
target_include_directories(tessaly_features_calls PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/screens")

# The session management screen: the account's sessions with their details,
# renaming, key upload and the sign-out of other sessions.
qt_target_qml_sources(tessaly_features_security QML_FILES
  screens/SessionManagementScreen.qml
  widgets/CurrentSessionCard.qml
  widgets/OtherSessionCard.qml
  widgets/SessionBulkActions.qml
  widgets/SessionDialog.qml
  widgets/SessionDialogs.qml
  widgets/SessionInfoPill.qml
  widgets/SessionKeyDetailsSheet.qml
  widgets/SessionSectionHeader.qml
  widgets/SessionSelectionToolbar.qml
  widgets/SessionSmallButton.qml)
target_sources(tessaly_features_security PRIVATE
  screens/session_management_controller.cpp screens/session_management_controller.h
  screens/session_management_removal.cpp)

# The group and page wall with its members, invitations, about and settings
# sheets.
qt_target_qml_sources(tessaly_features_social
  QML_FILES
    screens/GroupSocialFeedScreen.qml
    widgets/GroupWallAboutSheet.qml
    widgets/GroupWallComposerCard.qml
    widgets/GroupWallEmptyCard.qml
    widgets/GroupWallHeaderCard.qml
    widgets/GroupWallIconButton.qml
    widgets/GroupWallInfoRow.qml
    widgets/GroupWallInviteSheet.qml
    widgets/GroupWallMembersSheet.qml
    widgets/GroupWallNoticeCard.qml
    widgets/GroupWallRadioRow.qml
    widgets/GroupWallSearchField.qml
    widgets/GroupWallSectionTitle.qml
    widgets/GroupWallSettingsSheet.qml
    widgets/GroupWallSheet.qml
    widgets/GroupWallTopBar.qml)
target_sources(tessaly_features_social PRIVATE
  screens/group_wall_controller.cpp screens/group_wall_controller.h
  screens/group_wall_feed.cpp screens/group_wall_feed.h
  screens/group_wall_invite_controller.cpp screens/group_wall_invite_controller.h
  screens/group_wall_members_controller.cpp screens/group_wall_members_controller.h
  screens/group_wall_settings_controller.cpp screens/group_wall_settings_controller.h
  screens/group_wall_sheet_controller.cpp screens/group_wall_sheet_controller.h
  screens/group_wall_sheet_texts.cpp
  screens/group_wall_source.cpp screens/group_wall_source.h
  screens/group_wall_texts.cpp screens/group_wall_texts.h)

# Another user's profile: the view and its hosts (dialog, page, embedded),
# the information panel, the shared groups and the direct room providers.
qt_target_qml_sources(tessaly_features_contacts
  QML_FILES
    screens/UserProfileDialog.qml
    screens/UserProfileModal.qml
    screens/UserProfilePage.qml
    screens/UserProfilePresenter.qml
    screens/UserProfileView.qml
    widgets/ProfileActionButton.qml
    widgets/ProfileInfoTile.qml
    widgets/ProfileInformation.qml
    widgets/ProfileSectionHeading.qml
    widgets/SharedGroups.qml
    widgets/UserProfileIdentity.qml)
target_sources(tessaly_features_contacts PRIVATE
  models/profile_information.cpp models/profile_information.h
  models/shared_group.cpp models/shared_group.h
  providers/profile_room_providers.cpp providers/profile_room_providers.h
  screens/user_profile_actions.cpp
  screens/user_profile_controller.cpp screens/user_profile_controller.h)

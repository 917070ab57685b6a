# Sharing a post: the share sheet over a card or as its route's page, to the
# own wall, to a chat room, or as its link, text or announcement; and the
# post privacy page that answers its route with the chosen visibility.
set_source_files_properties(widgets/ShareSheetOpener.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
qt_target_qml_sources(tessaly_features_social
  QML_FILES
    screens/SharePostPanel.qml
    screens/SharePostScreen.qml
    widgets/ShareActionRow.qml
    widgets/ShareRoomEntry.qml
    widgets/SharePostSheet.qml
    widgets/SharePostWallCard.qml
    widgets/ShareSheetOpener.qml)
target_sources(tessaly_features_social PRIVATE
  providers/share_rooms.cpp providers/share_rooms.h
  screens/share_post_controller.cpp screens/share_post_controller.h
  screens/share_post_labels.cpp screens/share_post_labels.h
  screens/share_post_texts.cpp screens/share_post_texts.h)
qt_target_qml_sources(tessaly_features_social
  QML_FILES screens/PostPrivacyScreen.qml)
target_sources(tessaly_features_social PRIVATE
  screens/post_privacy_controller.cpp screens/post_privacy_controller.h)

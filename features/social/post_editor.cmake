# The post editor: the route's page and the card's dialog over the same
# screen, which changes a published post's text, media and files.
target_sources(tessaly_features_social PRIVATE
  screens/edit_post_controller.cpp screens/edit_post_controller.h screens/edit_post_attachments.cpp
  screens/post_editor_labels.cpp screens/post_editor_labels.h)

set_source_files_properties(widgets/EditPostDialog.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
qt_target_qml_sources(tessaly_features_social
  QML_FILES
    widgets/EditPostContent.qml
    widgets/EditPostDialog.qml
    widgets/EditPostDialogFrame.qml
    widgets/EditPostFileRow.qml
    widgets/EditPostMediaTile.qml
    widgets/EditPostSaveButton.qml
    screens/EditPostScreen.qml)

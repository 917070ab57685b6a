# The post composer: the dialog and the "/create-post" page over one
# controller, with its draft, mentions, tags, attachments and submission.
target_sources(tessaly_features_social PRIVATE
  screens/create_post_labels.cpp screens/create_post_labels.h
  screens/post_composer_gateway.cpp screens/post_composer_gateway.h
  screens/post_composer_camera.cpp
  screens/create_post_controller.cpp screens/create_post_controller.h
  screens/create_post_attachments.cpp
  screens/create_post_submit.cpp)

set_source_files_properties(screens/CreatePostOpener.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
qt_target_qml_sources(tessaly_features_social
  QML_FILES
    screens/CreatePostOpener.qml
    screens/CreatePostDialog.qml
    screens/CreatePostScreen.qml
    screens/CreatePostBody.qml
    widgets/CreatePostChip.qml
    widgets/CreatePostSubmitButton.qml
    widgets/CreatePostToolbar.qml
    widgets/PostAttachedCard.qml
    widgets/PostVisibilityControl.qml
    widgets/PostLocationDialog.qml
    widgets/PostCloseConfirmDialog.qml
    widgets/CreatePostMediaGrid.qml
    widgets/PostDocumentRows.qml
    widgets/PostVideoSourceSheet.qml
    widgets/PostVideoRecordingDialog.qml)

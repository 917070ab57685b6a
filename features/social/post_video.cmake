# The feed's film player over the homeserver's media and the own picked
# files, and the media viewer of a post.
qt_target_qml_sources(tessaly_features_social
  QML_FILES
    screens/PostMediaViewerScreen.qml
    screens/PostMediaZoomPicture.qml
    widgets/SocialVideoPlayerWidget.qml)
target_sources(tessaly_features_social PRIVATE
  screens/post_media_viewer_controller.cpp screens/post_media_viewer_controller.h
  widgets/post_video_labels.cpp widgets/post_video_labels.h
  widgets/social_video_playback.cpp widgets/social_video_playback.h
  widgets/social_video_source.cpp widgets/social_video_source.h)
target_link_libraries(tessaly_features_social PRIVATE tessaly_core_media Qt6::Multimedia)

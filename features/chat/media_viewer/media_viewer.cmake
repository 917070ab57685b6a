# The media of a room shown whole: the video bubble's card, the playback of
# films from a private copy, the room media viewer with its pages over the
# room's media repository and the single-image viewer, with the sharing and
# opening they start.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  media_viewer/GlassIconButton.qml
  media_viewer/VideoBubble.qml
  media_viewer/VideoPlayButton.qml
  media_viewer/ImageViewerToolButton.qml
  media_viewer/MediaCardButton.qml
  media_viewer/MediaViewerCard.qml
  media_viewer/RoomImagePage.qml
  media_viewer/RoomMediaInfoDialog.qml
  media_viewer/RoomMediaStrip.qml
  media_viewer/RoomMediaTopBar.qml
  media_viewer/RoomMediaViewer.qml
  media_viewer/RoomVideoPage.qml
  media_viewer/VeskaImageViewerDialog.qml)
target_sources(tessaly_features_chat PRIVATE
  media_viewer/chat_media_files.cpp media_viewer/chat_media_files.h
  media_viewer/image_viewer_actions.cpp media_viewer/image_viewer_actions.h
  media_viewer/room_media_repository.cpp media_viewer/room_media_repository.h
  media_viewer/room_media_viewer_controller.cpp media_viewer/room_media_viewer_controller.h
  media_viewer/video_playback.cpp media_viewer/video_playback.h)
# Films play through Qt Multimedia.
target_link_libraries(tessaly_features_chat PUBLIC Qt6::Multimedia)

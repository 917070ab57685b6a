# The media of a room shown whole: the video bubble's card, the playback of
# films from a private copy, the room media viewer with its pages and the
# single-image viewer, with the sharing and opening they start.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  screens/bubbles/GlassIconButton.qml
  screens/bubbles/VideoBubble.qml
  screens/bubbles/VideoPlayButton.qml
  screens/media_viewer/ImageViewerToolButton.qml
  screens/media_viewer/MediaCardButton.qml
  screens/media_viewer/MediaViewerCard.qml
  screens/media_viewer/MediaZoomArea.qml
  screens/media_viewer/RoomImagePage.qml
  screens/media_viewer/RoomMediaInfoDialog.qml
  screens/media_viewer/RoomMediaStrip.qml
  screens/media_viewer/RoomMediaTopBar.qml
  screens/media_viewer/RoomMediaViewer.qml
  screens/media_viewer/RoomVideoPage.qml
  screens/media_viewer/VeskaImageViewerDialog.qml)
target_sources(tessaly_features_chat PRIVATE
  screens/media_viewer/chat_media_files.cpp screens/media_viewer/chat_media_files.h
  screens/media_viewer/image_viewer_actions.cpp screens/media_viewer/image_viewer_actions.h
  screens/media_viewer/media_zoom_state.cpp screens/media_viewer/media_zoom_state.h
  screens/media_viewer/room_media_viewer_controller.cpp screens/media_viewer/room_media_viewer_controller.h
  screens/media_viewer/video_playback.cpp screens/media_viewer/video_playback.h)
# Films play through Qt Multimedia.
target_link_libraries(tessaly_features_chat PUBLIC Qt6::Multimedia)
target_include_directories(tessaly_features_chat PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/screens/media_viewer")

# The media of a room shown whole: the video bubble's card and the playback
# of films from a private copy, with the saving and sharing they start.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  screens/bubbles/GlassIconButton.qml
  screens/bubbles/VideoBubble.qml
  screens/bubbles/VideoPlayButton.qml)
target_sources(tessaly_features_chat PRIVATE
  screens/media_viewer/chat_media_files.cpp screens/media_viewer/chat_media_files.h
  screens/media_viewer/video_playback.cpp screens/media_viewer/video_playback.h)
# Films play through Qt Multimedia.
target_link_libraries(tessaly_features_chat PUBLIC Qt6::Multimedia)
target_include_directories(tessaly_features_chat PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/screens/media_viewer")

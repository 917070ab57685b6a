# A post's text, media grid and file rows, the file utilities, the file links
# and the paste-and-drop zone of composing surfaces.
qt_target_qml_sources(tessaly_features_social
  QML_FILES
    utils/SocialPasteDropZone.qml
    widgets/PostFileList.qml
    widgets/PostImageTile.qml
    widgets/PostMediaGrid.qml
    widgets/PostText.qml)
target_sources(tessaly_features_social PRIVATE
  utils/social_file_link.cpp utils/social_file_link.h
  utils/social_file_utils.cpp utils/social_file_utils.h
  utils/social_paste_drop_intake.cpp utils/social_paste_drop_intake.h
  widgets/post_file_list_state.cpp widgets/post_file_list_state.h
  widgets/post_media_grid_state.cpp widgets/post_media_grid_state.h
  widgets/post_region_labels.cpp widgets/post_region_labels.h
  widgets/post_region_source.cpp widgets/post_region_source.h
  widgets/post_text_state.cpp widgets/post_text_state.h
  widgets/post_text_tokens.cpp widgets/post_text_tokens.h)
target_link_libraries(tessaly_features_social PUBLIC tessaly_core_media)
target_include_directories(tessaly_features_social PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/utils")

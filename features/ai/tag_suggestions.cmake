# The tag suggestions screen: the face tag state with its actions, a picked
# photo's faces with the colleagues recognised in them, and the composer
# opened with the photo and the chosen people.
qt_target_qml_sources(tessaly_features_ai QML_FILES
  screens/AiTagSuggestionsScreen.qml
  widgets/FaceBoxesView.qml
  widgets/FaceStatusCard.qml
  widgets/FaceSuggestionSection.qml)
target_sources(tessaly_features_ai PRIVATE
  tag_suggestions/face_photo_item.cpp tag_suggestions/face_photo_item.h
  tag_suggestions/face_tag_suggestions_controller.cpp tag_suggestions/face_tag_suggestions_controller.h
  tag_suggestions/face_user_label.cpp tag_suggestions/face_user_label.h)
# The generated QML type registration names the headers by file name.
target_include_directories(tessaly_features_ai PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tag_suggestions")
target_link_libraries(tessaly_features_ai PUBLIC tessaly_core_face tessaly_core_media tessaly_core_matrix
  tessaly_core_rooms tessaly_core_utils tessaly_plugins tessaly_platform_matrix)

# Files of the wall's bio and work status editors and its AI assists, with
# the device's legacy profile keys they write.
qt_target_qml_sources(tessaly_features_profile QML_FILES
  wall/ai/AiBioDialog.qml
  wall/ai/AnalysisConsentDialog.qml
  wall/ai/BioEditorDialog.qml
  wall/ai/ProfileSummaryDialog.qml
  wall/ai/WallAiActions.qml
  wall/ai/WallAiDialog.qml
  wall/ai/WorkStatusDialog.qml)
target_sources(tessaly_features_profile PRIVATE
  wall/legacy_profile_keys.cpp wall/legacy_profile_keys.h
  wall/ai/profile_analysis_consent.cpp wall/ai/profile_analysis_consent.h
  wall/ai/wall_ai_controller.cpp wall/ai/wall_ai_controller.h
  wall/ai/wall_ai_texts.cpp wall/ai/wall_ai_texts.h)
target_include_directories(tessaly_features_profile PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/wall/ai")
target_link_libraries(tessaly_features_profile PUBLIC
  tessaly_core_ai tessaly_core_services tessaly_platform_storage)

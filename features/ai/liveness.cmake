# The liveness check: its controller over the face engine and the calls'
# media engine, the screen with its oval guide, instruction card and result
# dialog.
qt_target_qml_sources(tessaly_features_ai QML_FILES
  screens/FaceLivenessSandboxScreen.qml
  widgets/LivenessIconButton.qml
  widgets/LivenessInstructionCard.qml
  widgets/LivenessMetricRow.qml
  widgets/LivenessOvalGuide.qml
  widgets/LivenessQualityChip.qml
  widgets/LivenessResultDialog.qml)
target_sources(tessaly_features_ai PRIVATE
  liveness/face_liveness_controller.cpp liveness/face_liveness_controller.h
  liveness/liveness_inputs.h
  liveness/liveness_outcome.cpp liveness/liveness_outcome.h)
# The generated QML type registration names the headers by file name.
target_include_directories(tessaly_features_ai PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/liveness")
target_link_libraries(tessaly_features_ai PUBLIC tessaly_core_face tessaly_core_media tessaly_core_ai tessaly_plugins)

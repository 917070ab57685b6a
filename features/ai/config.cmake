# The AI configuration screen with its backup editor, and smart compose.
qt_target_qml_sources(tessaly_features_ai QML_FILES
  config/AIAdaptersBox.qml
  config/AIBackupSection.qml
  config/AIBackupSheet.qml
  config/AIChoiceChip.qml
  config/AIConfigScreen.qml
  config/AIModelChips.qml
  config/AIResponseStyleSection.qml
  config/AISwitchRow.qml
  compose/SmartComposeScreen.qml)
target_sources(tessaly_features_ai PRIVATE
  compose/compose_request.cpp compose/compose_request.h
  compose/smart_compose_controller.cpp compose/smart_compose_controller.h
  config/ai_backup_sheet_controller.cpp config/ai_backup_sheet_controller.h
  config/ai_config_controller.cpp config/ai_config_controller.h
  config/ai_config_draft.cpp config/ai_config_draft.h)
# The generated QML type registration names the headers by file name.
target_include_directories(tessaly_features_ai PRIVATE
  "${CMAKE_CURRENT_SOURCE_DIR}/config" "${CMAKE_CURRENT_SOURCE_DIR}/compose")

# The AI hub, the usage statistics and the summary history screens.
qt_target_qml_sources(tessaly_features_ai QML_FILES
  screens/AIHubScreen.qml
  screens/AIUsageStatsScreen.qml
  screens/AiConfirmDialog.qml
  screens/AiSummaryHistoryScreen.qml)
target_sources(tessaly_features_ai PRIVATE
  screens/ai_hub_controller.cpp screens/ai_hub_controller.h
  screens/ai_summary_history_controller.cpp screens/ai_summary_history_controller.h
  screens/ai_usage_stats_controller.cpp screens/ai_usage_stats_controller.h
  screens/ai_usage_texts.cpp screens/ai_usage_texts.h)
target_include_directories(tessaly_features_ai PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/screens")

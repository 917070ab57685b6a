# Files of the debug logs page and its modal sheet.
qt_target_qml_sources(tessaly_features_settings QML_FILES
  screens/DebugLogEntryCard.qml
  screens/DebugLogsScreen.qml
  screens/DebugLogsSheet.qml)
target_sources(tessaly_features_settings PRIVATE
  logic/debug_log_filter.cpp logic/debug_log_filter.h
  logic/debug_logs_controller.cpp logic/debug_logs_controller.h)

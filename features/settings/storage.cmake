# Files of the storage page over the media cache.
qt_target_qml_sources(tessaly_features_settings QML_FILES
  screens/StorageManagementScreen.qml)
target_sources(tessaly_features_settings PRIVATE
  logic/storage_management_controller.cpp logic/storage_management_controller.h)
# Clearing empties the decoded pictures and the decrypted messages in memory too.
target_link_libraries(tessaly_features_settings PUBLIC tessaly_core_security tessaly_platform_ui)

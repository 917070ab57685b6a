# Files of the backup and restore page of the encrypted key backup.
qt_target_qml_sources(tessaly_features_settings QML_FILES
  screens/BackupActionTile.qml
  screens/BackupRestoreScreen.qml)
target_sources(tessaly_features_settings PRIVATE
  logic/backup_restore_controller.cpp logic/backup_restore_controller.h)
# Its controller builds on the security screens' controller and state holder.
target_link_libraries(tessaly_features_settings PUBLIC tessaly_core_security tessaly_features_security)

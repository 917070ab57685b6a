# Files of the account screens (change password, delete account):
# qt_target_qml_sources(tessaly_features_settings QML_FILES ...) and
# target_sources(tessaly_features_settings PRIVATE ...).

# Files of this flow: qt_target_qml_sources(tessaly_features_auth QML_FILES ...)
# for its screens, target_sources(tessaly_features_auth PRIVATE ...) for its C++.

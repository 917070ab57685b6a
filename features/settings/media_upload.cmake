# Files of the media upload mode page.
qt_target_qml_sources(tessaly_features_settings QML_FILES
  screens/ChoiceRadioRow.qml
  screens/MediaUploadSettingsScreen.qml)
target_sources(tessaly_features_settings PRIVATE
  logic/media_upload_settings_controller.cpp logic/media_upload_settings_controller.h)
target_link_libraries(tessaly_features_settings PUBLIC tessaly_core_media)

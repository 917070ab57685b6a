# Files of the social network's privacy page.
qt_target_qml_sources(tessaly_features_settings QML_FILES
  screens/SocialPrivacyScreen.qml)
target_sources(tessaly_features_settings PRIVATE
  logic/social_privacy_controller.cpp logic/social_privacy_controller.h)
# The new-post alerts are also a field of the notification settings.
target_link_libraries(tessaly_features_settings PUBLIC tessaly_core_notifications)

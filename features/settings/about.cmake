# Files of the about page.
qt_target_qml_sources(tessaly_features_settings QML_FILES
  screens/AboutAppScreen.qml
  screens/AboutLicencesPage.qml
  screens/AboutUpdateCard.qml
  screens/TextLinkButton.qml)
target_sources(tessaly_features_settings PRIVATE
  models/build_info.h
  logic/about_app_controller.cpp logic/about_app_controller.h)

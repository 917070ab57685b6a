# The face tagging consent and enrolment pages.
qt_target_qml_sources(tessaly_features_ai QML_FILES
  screens/FaceConsentPage.qml
  screens/FaceEnrollmentPage.qml)

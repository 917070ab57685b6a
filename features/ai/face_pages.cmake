# The face tagging consent and enrolment pages: the agreement shown from its
# one document, and the photos computed into templates on the device.
qt_target_qml_sources(tessaly_features_ai QML_FILES
  screens/FaceConsentPage.qml
  screens/FaceEnrollmentPage.qml
  widgets/FaceConsentCheck.qml
  widgets/FaceEnrollmentThumbnail.qml
  widgets/FacePageBar.qml)
target_sources(tessaly_features_ai PRIVATE
  face_pages/face_consent_dialog.cpp face_pages/face_consent_dialog.h
  face_pages/face_enrollment_controller.cpp face_pages/face_enrollment_controller.h
  face_pages/face_enrollment_inputs.h)
# The generated QML type registration names the headers by file name.
target_include_directories(tessaly_features_ai PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/face_pages")

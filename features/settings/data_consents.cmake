# Files of the data and consents page.
qt_target_qml_sources(tessaly_features_settings QML_FILES
  screens/DataPolicyConsentsScreen.qml
  screens/DataConsentCard.qml
  screens/LegalDocumentRow.qml)
target_sources(tessaly_features_settings PRIVATE
  logic/data_consents_controller.cpp logic/data_consents_controller.h)
# The face tagging state and its consent document; the chat's AI consents of the process.
target_link_libraries(tessaly_features_settings PUBLIC tessaly_core_face tessaly_features_chat)

# Media AI: consent, the analysis service and its AI client interface, the
# flow with its sheets, and the room media repository of the media viewer.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  media_ai/MediaAiActionSheet.qml
  media_ai/MediaAiConsentModal.qml
  media_ai/MediaAiQuestionDialog.qml
  media_ai/MediaAiResultSheet.qml
  media_ai/MediaAiSheetHandle.qml
  media_ai/MediaAiSheets.qml)
target_sources(tessaly_features_chat PRIVATE
  models/ai_room_consent_gate.cpp models/ai_room_consent_gate.h
  models/direct_ai_client.cpp models/direct_ai_client.h
  models/media_ai_action.cpp models/media_ai_action.h
  models/media_ai_consent.cpp models/media_ai_consent.h
  models/media_ai_errors.cpp models/media_ai_errors.h
  models/media_ai_request.cpp
  models/media_ai_service.cpp models/media_ai_service.h
  models/room_media_repository.cpp models/room_media_repository.h
  media_ai/media_ai_flow.cpp media_ai/media_ai_flow.h
  media_ai/media_ai_result_controller.cpp media_ai/media_ai_result_controller.h
  media_ai/media_ai_sheet_host.cpp media_ai/media_ai_sheet_host.h)
# The sheets show their messages in the widgets' snack bar host.
target_link_libraries(tessaly_features_chat PUBLIC Qt6::Gui tessaly_shared_widgets)

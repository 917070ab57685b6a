# Media AI: consent and the room tools' consent gate, the analysis service
# with its AI client interface, and the flow with its sheets.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  media_ai/MediaAiActionSheet.qml
  media_ai/MediaAiConsentModal.qml
  media_ai/MediaAiQuestionDialog.qml
  media_ai/MediaAiResultSheet.qml
  media_ai/MediaAiSheetHandle.qml
  media_ai/MediaAiSheets.qml)
target_sources(tessaly_features_chat PRIVATE
  media_ai/ai_room_consent_gate.cpp media_ai/ai_room_consent_gate.h
  media_ai/core_direct_ai_client.cpp media_ai/core_direct_ai_client.h
  media_ai/direct_ai_client.cpp media_ai/direct_ai_client.h
  media_ai/media_ai_action.cpp media_ai/media_ai_action.h
  media_ai/media_ai_consent.cpp media_ai/media_ai_consent.h
  media_ai/media_ai_errors.cpp media_ai/media_ai_errors.h
  media_ai/media_ai_request.cpp
  media_ai/media_ai_service.cpp media_ai/media_ai_service.h
  media_ai/media_ai_flow.cpp media_ai/media_ai_flow.h
  media_ai/media_ai_result_controller.cpp media_ai/media_ai_result_controller.h
  media_ai/media_ai_sheet_host.cpp media_ai/media_ai_sheet_host.h)
# The sheets show their messages in the widgets' snack bar host.
target_link_libraries(tessaly_features_chat PUBLIC Qt6::Gui tessaly_shared_widgets)
# The result sheet and the AI tools' result dialog draw answers with the AI
# feature's renderer.
target_link_libraries(tessaly_features_chat PUBLIC tessaly_features_ai)

# The assistant screen with its attachment sheet, image dialog and session
# drawer; its pieces lie in widgets/.
qt_target_qml_sources(tessaly_features_ai QML_FILES
  screens/AIAssistantScreen.qml
  widgets/AiAnswerBubble.qml
  widgets/AiAttachmentSheet.qml
  widgets/AiDrawerEntry.qml
  widgets/AiFileChip.qml
  widgets/AiGenerateImageDialog.qml
  widgets/AiIconButton.qml
  widgets/AiImageDialog.qml
  widgets/AiInputBar.qml
  widgets/AiPendingArea.qml
  widgets/AiPromptCard.qml
  widgets/AiRenameDialog.qml
  widgets/AiSessionDrawer.qml
  widgets/AiUserBubble.qml)
target_sources(tessaly_features_ai PRIVATE
  screens/ai_assistant_controller.cpp screens/ai_assistant_controller.h
  screens/ai_assistant_picking.cpp
  screens/ai_message_list_model.cpp screens/ai_message_list_model.h
  screens/ai_pending_attachments.cpp screens/ai_pending_attachments.h
  screens/ai_screen_rules.cpp screens/ai_screen_rules.h)
target_include_directories(tessaly_features_ai PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/screens")

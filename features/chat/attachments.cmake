# Attachments of the room screen: the menu, pickers, drop and paste, the
# pre-send preview and the batch into the upload queue; contact cards; the
# room's AI tools.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  screens/ChatAiTools.qml
  screens/ChatAttachmentMenu.qml
  screens/ChatMediaPreviewDialog.qml
  screens/ChatScreenCaptureSheet.qml
  screens/ChatSendContactSheet.qml)
target_sources(tessaly_features_chat PRIVATE
  models/attachment_outcome_texts.cpp models/attachment_outcome_texts.h
  models/contact_card.cpp models/contact_card.h
  models/media_preview_item.cpp models/media_preview_item.h
  models/media_preview_selection.cpp models/media_preview_selection.h
  models/room_ai_prompts.cpp models/room_ai_prompts.h
  screens/chat_ai_tools_controller.cpp screens/chat_ai_tools_controller.h
  screens/chat_attachment_batch.cpp
  screens/chat_attachment_controller.cpp screens/chat_attachment_controller.h
  screens/chat_attachment_preview.cpp
  screens/chat_contact_card_controller.cpp screens/chat_contact_card_controller.h)
target_link_libraries(tessaly_features_chat PUBLIC tessaly_plugins)
# Small pictures of queued images for their pending bubbles.
target_sources(tessaly_features_chat PRIVATE
  models/pending_preview_bytes.cpp models/pending_preview_bytes.h
  screens/pending_upload_previews.cpp screens/pending_upload_previews.h)

# Attachments of the room screen: the menu, pickers, drop and paste, the
# pre-send preview and the batch into the upload queue; contact cards.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  attachments/ChatAttachmentMenu.qml
  attachments/ChatMediaPreviewDialog.qml
  attachments/ChatScreenCaptureSheet.qml
  attachments/ChatSendContactSheet.qml)
target_sources(tessaly_features_chat PRIVATE
  models/attachment_outcome_texts.cpp models/attachment_outcome_texts.h
  models/contact_card.cpp models/contact_card.h
  models/media_preview_item.cpp models/media_preview_item.h
  models/media_preview_selection.cpp models/media_preview_selection.h
  attachments/chat_attachment_batch.cpp
  attachments/chat_attachment_controller.cpp attachments/chat_attachment_controller.h
  attachments/chat_attachment_preview.cpp
  attachments/chat_contact_card_controller.cpp attachments/chat_contact_card_controller.h)
target_link_libraries(tessaly_features_chat PUBLIC tessaly_plugins)
# Small pictures of queued images for their pending bubbles.
target_sources(tessaly_features_chat PRIVATE
  models/pending_preview_bytes.cpp models/pending_preview_bytes.h
  attachments/pending_upload_previews.cpp attachments/pending_upload_previews.h)

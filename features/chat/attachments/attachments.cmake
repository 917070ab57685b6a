# Attachments of the room screen: the menu, pickers, drop and paste, the
# picked items with their measured picture sizes, the pre-send preview, the
# batch into the upload queue and its outcome texts; contact cards.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  attachments/ChatAttachmentMenu.qml
  attachments/ChatMediaPreviewDialog.qml
  attachments/ChatScreenCaptureSheet.qml
  attachments/ChatSendContactSheet.qml)
target_sources(tessaly_features_chat PRIVATE
  attachments/attachment_outcome_texts.cpp attachments/attachment_outcome_texts.h
  attachments/contact_card.cpp attachments/contact_card.h
  attachments/media_pixel_size.cpp attachments/media_pixel_size.h
  attachments/media_preview_item.cpp attachments/media_preview_item.h
  attachments/media_preview_selection.cpp attachments/media_preview_selection.h
  attachments/chat_attachment_batch.cpp
  attachments/chat_attachment_controller.cpp attachments/chat_attachment_controller.h
  attachments/chat_attachment_preview.cpp
  attachments/chat_contact_card_controller.cpp attachments/chat_contact_card_controller.h)
target_link_libraries(tessaly_features_chat PUBLIC tessaly_plugins)
# Small pictures of queued images for their pending bubbles.
target_sources(tessaly_features_chat PRIVATE
  attachments/pending_preview_bytes.cpp attachments/pending_preview_bytes.h
  attachments/pending_upload_previews.cpp attachments/pending_upload_previews.h)

# The bubble content of the room screen's messages: the cards of each kind,
# the reply quote, the time row with the delivery mark, the reactions with
# their quick row and users sheet, and the actions the bubbles start; the
# chat media pictures decrypted in memory (screens/media).
qt_target_qml_sources(tessaly_features_chat QML_FILES
  screens/bubbles/BubbleFrame.qml
  screens/bubbles/CallHistoryCard.qml
  screens/bubbles/CompactReadReceiptAvatars.qml
  screens/bubbles/DecryptionFailureBubble.qml
  screens/bubbles/FileCard.qml
  screens/bubbles/LocationCard.qml
  screens/bubbles/MatrixImageWidget.qml
  screens/bubbles/MessageBubbleContent.qml
  screens/bubbles/MessageSendState.qml
  screens/bubbles/MessageTimeRow.qml
  screens/bubbles/PendingMediaBubble.qml
  screens/bubbles/QuickReactionButton.qml
  screens/bubbles/QuickReactionRow.qml
  screens/bubbles/ReactionChips.qml
  screens/bubbles/ReactionUsersSheet.qml
  screens/bubbles/ReplyMediaThumbnail.qml
  screens/bubbles/ReplyQuote.qml)
target_sources(tessaly_features_chat PRIVATE
  screens/bubbles/bubble_content.cpp screens/bubbles/bubble_content.h
  screens/bubbles/call_history_card.cpp screens/bubbles/call_history_card.h
  screens/bubbles/bubble_shape.cpp screens/bubbles/bubble_shape.h
  screens/bubbles/rounded_box.cpp screens/bubbles/rounded_box.h
  screens/bubbles/chat_bubble_actions.cpp screens/bubbles/chat_bubble_actions.h
  screens/media/chat_image_bytes.cpp screens/media/chat_image_bytes.h
  screens/media/chat_media_image.cpp screens/media/chat_media_image.h
  screens/media/chat_media_sizing.cpp screens/media/chat_media_sizing.h
  models/chat_media_dimension_policy.cpp models/chat_media_dimension_policy.h
  models/media_pixel_size.cpp models/media_pixel_size.h)
find_package(Qt6 REQUIRED COMPONENTS Concurrent)
target_link_libraries(tessaly_features_chat PUBLIC tessaly_core_security tessaly_platform_ui Qt6::Concurrent)
# The type registration names the headers without their folder.
target_include_directories(tessaly_features_chat PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/screens/bubbles"
  "${CMAKE_CURRENT_SOURCE_DIR}/screens/media")

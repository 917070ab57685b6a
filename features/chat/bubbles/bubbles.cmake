# The bubble content of the room screen's messages: the cards of each kind,
# the reply quote, the time row with the delivery mark, the reactions with
# their quick row and users sheet, and the actions the bubbles start.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  bubbles/BubbleFrame.qml
  bubbles/CallHistoryCard.qml
  bubbles/CompactReadReceiptAvatars.qml
  bubbles/DecryptionFailureBubble.qml
  bubbles/FileCard.qml
  bubbles/LocationCard.qml
  bubbles/MatrixImageWidget.qml
  bubbles/MessageBubbleContent.qml
  bubbles/MessageSendState.qml
  bubbles/MessageTimeRow.qml
  bubbles/PendingMediaBubble.qml
  bubbles/QuickReactionButton.qml
  bubbles/QuickReactionRow.qml
  bubbles/ReactionChips.qml
  bubbles/ReactionUsersSheet.qml
  bubbles/ReplyMediaThumbnail.qml
  bubbles/ReplyQuote.qml
  bubbles/SendFailureLine.qml)
target_sources(tessaly_features_chat PRIVATE
  bubbles/bubble_content.cpp bubbles/bubble_content.h
  bubbles/call_history_card.cpp bubbles/call_history_card.h
  bubbles/bubble_shape.cpp bubbles/bubble_shape.h
  bubbles/rounded_box.cpp bubbles/rounded_box.h
  bubbles/chat_bubble_actions.cpp bubbles/chat_bubble_actions.h)
target_link_libraries(tessaly_features_chat PUBLIC tessaly_core_security tessaly_platform_ui)

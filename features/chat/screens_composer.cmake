# The room screen's composer footer, its text sending and the typing row.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  screens/ChatBottomSheet.qml
  screens/ChatComposerField.qml
  screens/ChatComposerFooter.qml
  screens/ChatDesktopComposer.qml
  screens/ChatMobileComposer.qml
  screens/ChatComposerTargetBar.qml
  screens/ChatMentionPanel.qml
  screens/ChatEmojiSheet.qml
  screens/ChatFormattingSheet.qml
  screens/ChatQuickMessagesSheet.qml
  screens/ChatSendButton.qml
  screens/ChatToolbarButton.qml
  screens/ChatTypingRow.qml
  screens/ChatVaultFilterBar.qml)
target_sources(tessaly_features_chat PRIVATE
  models/composer_editing.cpp models/composer_editing.h
  models/emoticons.cpp models/emoticons.h
  screens/chat_composer_controller.cpp screens/chat_composer_controller.h
  screens/chat_typing_sender.cpp screens/chat_typing_sender.h
  screens/chat_typing_users.cpp screens/chat_typing_users.h)

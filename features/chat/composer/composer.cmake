# The composer: its drafts with their text editing controller, which the
# room screen, the thread views and the desktop pane bind, and the input
# policies; the room screen's composer footer, its text sending and the
# typing row.
target_sources(tessaly_features_chat PRIVATE
  composer/bind_composer_draft.cpp composer/bind_composer_draft.h
  composer/completion_gate.cpp composer/completion_gate.h
  composer/composer_draft_session.cpp composer/composer_draft_session.h
  composer/draft_send_preparation.cpp composer/draft_send_preparation.h
  composer/mention_suggestion_state.cpp composer/mention_suggestion_state.h
  composer/text_editing_controller.cpp composer/text_editing_controller.h
  composer/typing_policy.cpp composer/typing_policy.h)
target_link_libraries(tessaly_features_chat PUBLIC
  tessaly_core_matrix tessaly_core_rooms tessaly_core_l10n tessaly_core_services
  tessaly_platform_ui QCoro6::Core)
qt_target_qml_sources(tessaly_features_chat QML_FILES
  composer/ChatBottomSheet.qml
  composer/ChatComposerField.qml
  composer/ChatComposerFooter.qml
  composer/ChatDesktopComposer.qml
  composer/ChatMobileComposer.qml
  composer/ChatComposerTargetBar.qml
  composer/ChatMentionPanel.qml
  composer/ChatEmojiSheet.qml
  composer/ChatFormattingSheet.qml
  composer/ChatQuickMessagesSheet.qml
  composer/ChatSendButton.qml
  composer/ChatToolbarButton.qml
  composer/ChatTypingRow.qml
  composer/ChatVaultFilterBar.qml)
target_sources(tessaly_features_chat PRIVATE
  composer/composer_editing.cpp composer/composer_editing.h
  composer/emoticons.cpp composer/emoticons.h
  composer/chat_composer_controller.cpp composer/chat_composer_controller.h
  composer/chat_typing_sender.cpp composer/chat_typing_sender.h
  composer/chat_typing_users.cpp composer/chat_typing_users.h)

# The composer: its drafts, the room list's quick filters and the input
# policies (models/); the room screen's composer footer, its text sending
# and the typing row.
target_sources(tessaly_features_chat PRIVATE
  models/bind_composer_draft.cpp models/bind_composer_draft.h
  models/completion_gate.cpp models/completion_gate.h
  models/composer_draft_session.cpp models/composer_draft_session.h
  models/draft_send_preparation.cpp models/draft_send_preparation.h
  models/mention_suggestion_state.cpp models/mention_suggestion_state.h
  models/quick_room_filter.cpp models/quick_room_filter.h
  models/text_editing_controller.cpp models/text_editing_controller.h
  models/typing_policy.cpp models/typing_policy.h)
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
  models/composer_editing.cpp models/composer_editing.h
  composer/emoticons.cpp composer/emoticons.h
  composer/chat_composer_controller.cpp composer/chat_composer_controller.h
  composer/chat_typing_sender.cpp composer/chat_typing_sender.h
  composer/chat_typing_users.cpp composer/chat_typing_users.h)

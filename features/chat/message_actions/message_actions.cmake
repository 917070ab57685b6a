# What a user does to one message: the desktop context menu, the action
# sheet and the quick reactions, their operations, the dialogs behind them
# (event details, readers, reminders, forwarding, quick templates, text
# selection), their rules, the pins, the messages hidden for oneself, the
# readers' times and the saved quick templates.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  message_actions/ChatItemDelegate.qml
  message_actions/ChatTabButton.qml
  message_actions/MessageActions.qml
  message_actions/MessageActionSheet.qml
  message_actions/MessageConfirmDialog.qml
  message_actions/MessageContextMenu.qml
  message_actions/MessageDialogButton.qml
  message_actions/MessageDialogFrame.qml
  message_actions/MessageEventSourceDialog.qml
  message_actions/MessageForwardDialog.qml
  message_actions/MessageReadersSheet.qml
  message_actions/MessageReminderDialog.qml
  message_actions/MessageTemplateDialog.qml
  message_actions/MessageTextSheet.qml)
target_sources(tessaly_features_chat PRIVATE
  message_actions/message_action_rules.cpp message_actions/message_action_rules.h
  message_actions/message_pin.cpp message_actions/message_pin.h
  message_actions/hidden_message_store.cpp message_actions/hidden_message_store.h
  message_actions/read_receipt_time_label.cpp message_actions/read_receipt_time_label.h
  message_actions/quick_template_store.cpp message_actions/quick_template_store.h
  message_actions/message_actions_controller.cpp message_actions/message_actions_controller.h
  message_actions/menu_repeat_guard.h
  message_actions/message_operations.cpp message_actions/message_operations.h
  message_actions/message_reading.cpp message_actions/message_reading.h
  message_actions/message_receipts.cpp message_actions/message_receipts.h
  message_actions/message_reminders.cpp message_actions/message_reminders.h
  message_actions/message_sharing.cpp message_actions/message_sharing.h
  message_actions/messenger_snack_bar_host.cpp message_actions/messenger_snack_bar_host.h)
# The full emoji picker behind the quick reactions' add buttons.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  message_actions/FullEmojiPickerDialog.qml)
target_sources(tessaly_features_chat PRIVATE
  message_actions/emoji_catalog.cpp message_actions/emoji_catalog.h
  message_actions/full_emoji_picker_state.cpp message_actions/full_emoji_picker_state.h)

# What a user does to one message: the desktop context menu, the action
# sheet and the quick reactions, their operations, the dialogs behind them
# (event details, readers, reminders, forwarding, quick templates, text
# selection) and the saved quick templates.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  screens/ChatItemDelegate.qml
  screens/ChatTabButton.qml
  screens/MessageActions.qml
  screens/MessageActionSheet.qml
  screens/MessageConfirmDialog.qml
  screens/MessageContextMenu.qml
  screens/MessageDialogButton.qml
  screens/MessageDialogFrame.qml
  screens/MessageEventSourceDialog.qml
  screens/MessageForwardDialog.qml
  screens/MessageReadersSheet.qml
  screens/MessageReminderDialog.qml
  screens/MessageTemplateDialog.qml
  screens/MessageTextSheet.qml)
target_sources(tessaly_features_chat PRIVATE
  models/message_action_rules.cpp models/message_action_rules.h
  models/quick_template_store.cpp models/quick_template_store.h
  screens/message_actions_controller.cpp screens/message_actions_controller.h
  screens/messenger_snack_bar_host.cpp screens/messenger_snack_bar_host.h)
# The full emoji picker behind the quick reactions' add buttons.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  screens/FullEmojiPickerDialog.qml)
target_sources(tessaly_features_chat PRIVATE
  models/emoji_catalog.cpp models/emoji_catalog.h
  screens/full_emoji_picker_state.cpp screens/full_emoji_picker_state.h)

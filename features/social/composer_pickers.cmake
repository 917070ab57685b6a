# What the post composer opens: the poll and event builders with their day
# and time pickers, the feeling picker, the post target sheet and the tag
# page, with the gateway their tests answer by hand.
target_sources(tessaly_features_social PRIVATE
  utils/poll_option_rows.cpp utils/poll_option_rows.h
  widgets/composer_picker_gateway.cpp widgets/composer_picker_gateway.h
  widgets/composer_picker_labels.cpp widgets/composer_picker_labels.h
  widgets/inline_poll_builder.cpp widgets/inline_poll_builder.h
  widgets/inline_event_builder.cpp widgets/inline_event_builder.h
  widgets/feeling_options.cpp widgets/feeling_options.h
  widgets/post_target_picker.cpp widgets/post_target_picker.h
  screens/tag_users_controller.cpp screens/tag_users_controller.h)

qt_target_qml_sources(tessaly_features_social
  QML_FILES
    widgets/ComposerBuilderDialog.qml
    widgets/ComposerDayPicker.qml
    widgets/ComposerFieldLabel.qml
    widgets/ComposerTimePicker.qml
    widgets/InlinePollBuilderDialog.qml
    widgets/InlineEventBuilderDialog.qml
    widgets/FeelingPickerDialog.qml
    widgets/PostTargetRow.qml
    widgets/PostTargetPickerSheet.qml
    screens/TagUsersScreen.qml)

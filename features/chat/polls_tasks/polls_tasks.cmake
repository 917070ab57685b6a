# Polls and tasks: the dialogs that create them, the cards that show them in
# the timeline, the tasks dashboard and the actions they send through the
# room service, for rooms the account has joined only.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  polls_tasks/ChatDateTimePicker.qml
  polls_tasks/ChatTextArea.qml
  polls_tasks/ChatTextField.qml
  polls_tasks/ComposeDateRow.qml
  polls_tasks/ComposeDialog.qml
  polls_tasks/CreatePollDialog.qml
  polls_tasks/CreateTaskDialog.qml
  polls_tasks/PollBubbleCard.qml
  polls_tasks/PollChip.qml
  polls_tasks/TaskBubbleCard.qml
  polls_tasks/TaskDashboardCard.qml
  polls_tasks/TaskNoteDialog.qml
  polls_tasks/GroupPollScreen.qml
  polls_tasks/TasksDashboardScreen.qml)
target_sources(tessaly_features_chat PRIVATE
  polls_tasks/create_poll_controller.cpp polls_tasks/create_poll_controller.h
  polls_tasks/create_task_controller.cpp polls_tasks/create_task_controller.h
  polls_tasks/poll_card_controller.cpp polls_tasks/poll_card_controller.h
  polls_tasks/poll_card_rules.cpp polls_tasks/poll_card_rules.h
  polls_tasks/poll_draft.cpp polls_tasks/poll_draft.h
  polls_tasks/room_action.cpp polls_tasks/room_action.h
  polls_tasks/task_actions.cpp polls_tasks/task_actions.h
  polls_tasks/task_card_controller.cpp polls_tasks/task_card_controller.h
  polls_tasks/task_draft.cpp polls_tasks/task_draft.h
  polls_tasks/tasks_dashboard_controller.cpp polls_tasks/tasks_dashboard_controller.h
  polls_tasks/tasks_dashboard_rules.cpp polls_tasks/tasks_dashboard_rules.h)

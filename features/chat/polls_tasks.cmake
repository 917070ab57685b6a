# Polls and tasks: the dialogs that create them, the cards that show them in
# the timeline, the tasks dashboard (screens/) and the actions they send
# through the room service (widgets/), for rooms the account has joined only;
# the AI's task from a chat text (models/).
qt_target_qml_sources(tessaly_features_chat QML_FILES
  widgets/ChatDateTimePicker.qml
  widgets/ChatTextArea.qml
  widgets/ChatTextField.qml
  widgets/CreatePollDialog.qml
  widgets/CreateTaskDialog.qml
  widgets/PollBubbleCard.qml
  widgets/PollChip.qml
  widgets/TaskBubbleCard.qml
  widgets/TaskDashboardCard.qml
  widgets/TaskNoteDialog.qml
  screens/GroupPollScreen.qml
  screens/TasksDashboardScreen.qml)
target_sources(tessaly_features_chat PRIVATE
  models/task_extraction.cpp models/task_extraction.h
  widgets/create_poll_controller.cpp widgets/create_poll_controller.h
  widgets/create_task_controller.cpp widgets/create_task_controller.h
  widgets/poll_card_controller.cpp widgets/poll_card_controller.h
  widgets/poll_card_rules.cpp widgets/poll_card_rules.h
  widgets/poll_draft.cpp widgets/poll_draft.h
  widgets/room_action.cpp widgets/room_action.h
  widgets/task_actions.cpp widgets/task_actions.h
  widgets/task_card_controller.cpp widgets/task_card_controller.h
  widgets/task_draft.cpp widgets/task_draft.h
  widgets/tasks_dashboard_controller.cpp widgets/tasks_dashboard_controller.h
  widgets/tasks_dashboard_rules.cpp widgets/tasks_dashboard_rules.h)
# The type registration names the headers without their folder.
target_include_directories(tessaly_features_chat PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/widgets")

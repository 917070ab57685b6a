# The poll and task rules: the dialog's draft, the card's taps, button and counts.
tessaly_add_test(features_chat_poll_rules_tests
  SOURCES
    chat/poll_rules_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets)

# The poll dialog and the poll card in a shown window, and the frame the poll
# and task dialogs share.
tessaly_add_test(features_chat_poll_view_tests GUI
  SOURCES
    chat/qml_scene_fixture.h
    chat/compose_dialog_view_test.cpp
    chat/poll_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test)

# Polls made, voted and closed on the devserver with a matrix-nio peer.
tessaly_add_test(features_chat_polls_devserver_tests
  SOURCES
    chat/polls_devserver_test.cpp
    chat/nio_peer_fixture.h
    ../core/rooms/room_service_fixture.h
  LIBS tessaly_features_chat tessaly_shared_widgets tessaly_test_homeserver tessaly_test_nio_peer tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_chat_polls_devserver_tests devserver)

# The task dialog's dates as a table with an injected clock, the task built,
# the AI's answer read, and the dashboard's tabs, chips and search.
tessaly_add_test(features_chat_task_rules_tests
  SOURCES
    chat/task_rules_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets)

# The task dialog, the task card and the tasks dashboard in a shown window.
tessaly_add_test(features_chat_task_view_tests GUI
  SOURCES
    chat/qml_scene_fixture.h
    chat/task_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test)

# Tasks made, completed, annotated and shown on the dashboard on the
# devserver with a matrix-nio peer.
tessaly_add_test(features_chat_tasks_devserver_tests
  SOURCES
    chat/tasks_devserver_test.cpp
    chat/nio_peer_fixture.h
    ../core/rooms/room_service_fixture.h
  LIBS tessaly_features_chat tessaly_shared_widgets tessaly_test_homeserver tessaly_test_nio_peer tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_chat_tasks_devserver_tests devserver)

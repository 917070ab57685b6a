# What a user does to one message: the pure rules and stores, and the
# operations, menus and dialogs over the devserver with a matrix-nio peer.
tessaly_add_test(features_chat_message_actions_tests
  SOURCES
    chat/message_action_rules_test.cpp
    chat/message_actions_without_service_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets Qt6::Test)

tessaly_add_test(features_chat_message_actions_devserver_tests GUI
  SOURCES
    chat/message_actions_devserver_test.cpp
    chat/nio_peer_fixture.h
    ../core/rooms/room_service_fixture.h
  LIBS app tessaly_plugins tessaly_test_qml tessaly_test_homeserver tessaly_test_nio_peer tessaly_test_process
       QCoro6::Network Qt6::Test
  LABELS integration)
add_dependencies(features_chat_message_actions_devserver_tests devserver)

# The full emoji picker: its tabs, the search and the picks.
tessaly_add_test(features_chat_emoji_picker_view_tests GUI
  SOURCES
    chat/emoji_picker_view_test.cpp
    chat/qml_scene_fixture.h
  LIBS app tessaly_test_qml Qt6::Test)

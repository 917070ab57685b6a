# The room screen's rows, their model, the row frame and the invitation texts.
tessaly_add_test(features_chat_screens_shell_tests
  SOURCES
    chat/timeline_rows_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets)

tessaly_add_test(features_chat_screens_shell_view_tests GUI
  SOURCES
    chat/chat_detail_screen_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test)

# The desktop pane's threads, pinned and search tabs: their texts, rows and
# menu placement and the composer's keys and send; the tabs through the
# pane's shell are tested with it in features/home.
tessaly_add_test(features_chat_right_pane_threads_rules_tests
  SOURCES
    chat/right_pane_threads_rules_test.cpp
    chat/thread_messages.h
  LIBS tessaly_features_chat tessaly_shared_widgets)

# The reply composer's keys, quote, picked picture and guards, signed out.
tessaly_add_test(features_chat_right_pane_composer_tests
  SOURCES
    chat/right_pane_composer_test.cpp
    chat/thread_messages.h
  LIBS tessaly_features_chat tessaly_shared_widgets Qt6::Test)

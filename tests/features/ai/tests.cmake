# The assistant's stored conversations, the open conversation against the
# stand-in AI provider, and the attached files.
tessaly_add_test(features_ai_tests GUI
  SOURCES
    ai/ai_session_store_test.cpp
    ai/unwritable_preferences.h
  LIBS tessaly_features_ai Qt6::Test)

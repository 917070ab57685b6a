# The room screen's shortcuts and the rule of the message they edit.
tessaly_add_test(features_chat_screens_life_tests
  SOURCES
    chat/room_screen_life_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets Qt6::Test)

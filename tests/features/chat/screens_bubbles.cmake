# The bubble content's rules: kinds, cards, reactions, quotes and colours.
tessaly_add_test(features_chat_screens_bubbles_tests
  SOURCES
    chat/bubble_content_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets)

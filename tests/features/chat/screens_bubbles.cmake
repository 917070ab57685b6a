# The bubble content's rules: kinds, cards, reactions, quotes and colours.
tessaly_add_test(features_chat_screens_bubbles_tests
  SOURCES
    chat/bubble_content_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets)

# The status bubbles: call cards, decryption failures, the send mark and the readers.
tessaly_add_test(features_chat_status_bubbles_view_tests GUI
  SOURCES
    chat/qml_scene_fixture.h
    chat/status_bubbles_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test)

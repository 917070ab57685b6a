# The assistant's stored conversations, the open conversation against the
# stand-in AI provider, and the attached files.
tessaly_add_test(features_ai_tests GUI
  SOURCES
    ai/ai_session_store_test.cpp
    ai/unwritable_preferences.h
    ai/ai_file_attachment_test.cpp
    ai/chat_turn_test.cpp
    ai/ai_session_providers_test.cpp
    ai/chat_fixture.h
    ai/noisy_png.h
    ai/chat_messages_notifier_test.cpp
  LIBS tessaly_features_ai tessaly_test_ai_stand_in Qt6::Test)
target_compile_definitions(features_ai_tests PRIVATE
  AI_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/ai/fixtures"
  SPEECH_FIXTURE="${PROJECT_SOURCE_DIR}/tests/fixtures/speech/speech.mp3")

# The assistant screen with its attachments and session drawer in a shown
# window, over the stand-in provider.
tessaly_add_test(features_ai_gui_tests GUI
  SOURCES
    ai/assistant_scene_fixture.h
    ai/assistant_screen_rules_test.cpp
    ai/assistant_screen_view_test.cpp
    ai/assistant_attachments_view_test.cpp
    ai/assistant_drawer_view_test.cpp
  LIBS app tessaly_test_qml tessaly_features_ai tessaly_test_ai_stand_in Qt6::Test)
target_compile_definitions(features_ai_gui_tests PRIVATE AI_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/ai/fixtures")

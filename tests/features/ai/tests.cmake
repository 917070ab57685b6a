# The assistant's stored conversations, the open conversation against the
# stand-in AI provider, and the attached files.
tessaly_add_test(features_ai_assistant_tests GUI
  SOURCES
    ai/ai_session_store_test.cpp
    ai/unwritable_preferences.h
    ai/ai_file_attachment_test.cpp
    ai/chat_turn_test.cpp
    ai/ai_session_providers_test.cpp
    ai/chat_fixture.h
    ai/chat_messages_notifier_test.cpp
  LIBS tessaly_features_ai tessaly_test_ai_stand_in Qt6::Test)
target_compile_definitions(features_ai_assistant_tests PRIVATE
  AI_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/ai/fixtures"
  SPEECH_FIXTURE="${PROJECT_SOURCE_DIR}/tests/fixtures/speech/speech.mp3")

tessaly_add_test(features_ai_tests
  SOURCES
    # The answer renderer's parse into blocks and runs.
    ai/ai_markdown_test.cpp
    # The draft merge, the room picker's rooms and search, and the notice's key.
    ai/ai_room_draft_rules_test.cpp
    # The usage screens' numbers, labels and the hub's columns.
    ai/ai_usage_texts_test.cpp
  LIBS tessaly_features_ai Qt6::Test)

tessaly_add_test(features_ai_gui_tests GUI
  SOURCES
    # The answer renderer, the room picker and the illustration notice in a window.
    ai/ai_widgets_view_test.cpp
  LIBS app tessaly_test_qml tessaly_features_ai Qt6::Test)

tessaly_add_test(features_ai_gui_devserver_tests GUI
  SOURCES
    # The room draft prefill, the room screen that opens with it and the room
    # picker over the devserver, beside a matrix-nio peer.
    ai/room_draft_prefill_devserver_test.cpp
    chat/room_screen_fixture.h
    ../core/rooms/encrypted_peer_room.h
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_nio_peer tessaly_test_process Qt6::Test
       tessaly_test_matrix_clients tessaly_features_ai tessaly_features_chat
  LABELS integration)
add_dependencies(features_ai_gui_devserver_tests devserver)

tessaly_add_test(features_ai_smart_reply_tests
  SOURCES
    # Reply suggestions against the stand-in AI provider.
    ai/smart_reply_notifier_test.cpp
  LIBS tessaly_features_ai tessaly_test_ai_stand_in Qt6::Test)

tessaly_add_test(features_ai_usage_gui_tests GUI
  SOURCES
    # The AI hub, the usage statistics and the summary history over the real
    # usage log and summary vault.
    ai/ai_usage_screens_fixture.h
    ai/ai_usage_screens_view_test.cpp
    ai/ai_summary_history_view_test.cpp
  LIBS app tessaly_test_qml tessaly_features_ai Qt6::Test)

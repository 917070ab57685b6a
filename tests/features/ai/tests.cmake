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
    ai/noisy_png.h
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
    # The attendance location card on this desktop and over a held source.
    ai/attendance_location_panel_view_test.cpp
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

# The assistant screen with its attachments and session drawer in a shown
# window, over the stand-in provider.
tessaly_add_test(features_ai_assistant_gui_tests GUI
  SOURCES
    ai/assistant_scene_fixture.h
    ai/assistant_screen_rules_test.cpp
    ai/assistant_screen_view_test.cpp
    ai/assistant_attachments_view_test.cpp
    ai/assistant_drawer_view_test.cpp
  LIBS app tessaly_test_qml tessaly_features_ai tessaly_test_ai_stand_in Qt6::Test)
target_compile_definitions(features_ai_assistant_gui_tests PRIVATE AI_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/ai/fixtures")

tessaly_add_test(features_ai_editor_tests GUI
  SOURCES
    # The photo editor's colour matrix, crops and turns, and the bounded decode and export.
    ai/image_adjustments_test.cpp
    ai/image_render_test.cpp
    # The crop frame's corner and move drags.
    ai/crop_near.h
    ai/crop_drag_test.cpp
    # The editor's crop shapes, turns and resets, the photo consent and its texts.
    ai/media_editor_state_test.cpp
  LIBS tessaly_features_ai Qt6::Test)

tessaly_add_test(features_ai_image_edit_tests GUI
  SOURCES
    # The edit targets, the providers' answers and the caption parse.
    ai/ai_image_edit_rules_test.cpp
    # Edits and captions against the stand-in AI provider.
    ai/ai_image_edit_service_test.cpp
    ai/form_parts.h
  LIBS tessaly_features_ai tessaly_test_ai_stand_in Qt6::Test)

tessaly_add_test(features_ai_editor_gui_tests GUI
  SOURCES
    # The crop frame under the pointer.
    ai/image_crop_overlay_view_test.cpp
    # The edited photo as the editor shows it.
    ai/edited_photo_view_test.cpp
    # The editor's photo, its loads and its tools.
    ai/media_editor_controller_test.cpp
  LIBS app tessaly_test_qml tessaly_features_ai Qt6::Test)

# By hand: a slider step's preview redraw and the export of a 2048 × 1536 photo.
add_executable(image_render_benchmark ai/image_render_benchmark.cpp)
tessaly_target_defaults(image_render_benchmark)
target_link_libraries(image_render_benchmark PRIVATE tessaly_features_ai rooms_qt_benchmark_main)
set_target_properties(image_render_benchmark PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")

tessaly_add_test(features_ai_config_tests GUI
  SOURCES
    # The configuration screen's working copy and backup sheet, its controller
    # and smart compose against the stand-in provider.
    ai/ai_config_draft_test.cpp
    ai/ai_config_controller_test.cpp
    ai/smart_compose_test.cpp
  LIBS tessaly_features_ai tessaly_test_ai_stand_in Qt6::Test)

tessaly_add_test(features_ai_config_gui_tests GUI
  SOURCES
    # The configuration and smart compose screens in a window.
    ai/ai_config_view_test.cpp
  LIBS app tessaly_test_qml tessaly_features_ai Qt6::Test)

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
include(ai/birthdays.cmake)
include(ai/editor_screen_tests.cmake)

tessaly_add_test(features_ai_liveness_gui_tests GUI
  SOURCES
    # The liveness check over a test camera and a scripted face engine.
    ai/liveness_outcome_test.cpp
    ai/liveness_screen_fixture.h
    ai/liveness_screen_view_test.cpp
  LIBS app tessaly_test_qml tessaly_test_webrtc tessaly_features_ai Qt6::Test)
include(ai/liveness_camera.cmake)

tessaly_add_test(features_ai_face_pages_gui_tests GUI
  SOURCES
    # The face consent and enrolment pages over stand-in pickers and engines.
    ai/face_pages_view_test.cpp
  LIBS app tessaly_test_qml tessaly_features_ai Qt6::Test)

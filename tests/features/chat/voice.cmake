# Voice messages: the waveform's drawing rules, the shared player and the
# private playback files; the recorder panel and sheet over a stand-in
# microphone; sending to a matrix-nio peer and playing the fixture clip
# over the devserver.
tessaly_add_test(features_chat_voice_tests GUI
  SOURCES
    chat/voice_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets Qt6::Test)

tessaly_add_test(features_chat_voice_view_tests GUI
  SOURCES
    chat/fake_voice_recorder.h
    chat/voice_recorder_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test)

tessaly_add_test(features_chat_voice_devserver_tests GUI
  SOURCES
    chat/fake_ai_client.h
    chat/fake_voice_recorder.h
    chat/nio_peer_fixture.h
    chat/voice_devserver_test.cpp
    ../core/rooms/room_service_fixture.h
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_nio_peer tessaly_test_process Qt6::Multimedia Qt6::Test
  LABELS integration)
target_compile_definitions(features_chat_voice_devserver_tests PRIVATE
  VOICE_FIXTURE_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures/voice")
add_dependencies(features_chat_voice_devserver_tests devserver)

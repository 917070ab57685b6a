# Voice messages: the recorder panel with its bottom sheet and page over the
# process's voice recorder, and the waveform player of voice bubbles with the
# one shared audio player and the private files it plays from.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  screens/VoiceMessageScreen.qml
  screens/voice/VoiceCircleButton.qml
  screens/voice/VoiceRecorderPanel.qml
  screens/voice/VoiceRecorderSheet.qml
  screens/voice/VoiceWaveformPlayer.qml)
target_sources(tessaly_features_chat PRIVATE
  screens/voice/voice_audio_files.cpp screens/voice/voice_audio_files.h
  screens/voice/voice_duration_text.cpp screens/voice/voice_duration_text.h
  screens/voice/voice_player_manager.cpp screens/voice/voice_player_manager.h
  screens/voice/voice_recorder_controller.cpp screens/voice/voice_recorder_controller.h
  screens/voice/voice_waveform_canvas.cpp screens/voice/voice_waveform_canvas.h
  screens/voice/voice_waveform_geometry.cpp screens/voice/voice_waveform_geometry.h
  screens/voice/voice_waveform_player_controller.cpp screens/voice/voice_waveform_player_controller.h)
target_link_libraries(tessaly_features_chat PUBLIC Qt6::Multimedia)
# The type registration names the headers without their folder.
target_include_directories(tessaly_features_chat PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/screens/voice")

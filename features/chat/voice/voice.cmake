# Voice messages: the recorder panel with its bottom sheet and page over the
# process's voice recorder, and the waveform player of voice bubbles with the
# one shared audio player and the private files it plays from.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  voice/VoiceMessageScreen.qml
  voice/VoiceCircleButton.qml
  voice/VoiceRecorderPanel.qml
  voice/VoiceRecorderSheet.qml
  voice/VoiceWaveformPlayer.qml)
target_sources(tessaly_features_chat PRIVATE
  voice/voice_audio_files.cpp voice/voice_audio_files.h
  voice/voice_duration_text.cpp voice/voice_duration_text.h
  voice/voice_player_manager.cpp voice/voice_player_manager.h
  voice/voice_recorder_controller.cpp voice/voice_recorder_controller.h
  voice/voice_waveform_canvas.cpp voice/voice_waveform_canvas.h
  voice/voice_waveform_geometry.cpp voice/voice_waveform_geometry.h
  voice/voice_waveform_player_controller.cpp voice/voice_waveform_player_controller.h)
target_link_libraries(tessaly_features_chat PUBLIC Qt6::Multimedia)

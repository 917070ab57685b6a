# The photo editor screen in a window over the stand-in AI provider.
tessaly_add_test(features_ai_editor_screen_gui_tests GUI
  SOURCES
    ai/media_editor_scene_fixture.h
    ai/media_editor_screen_view_test.cpp
    ai/editor_photos.h
    ai/form_parts.h
  LIBS app tessaly_test_qml tessaly_features_ai tessaly_test_ai_stand_in Qt6::Test)

# The editor's send into an encrypted room on the devserver, beside a
# matrix-nio peer that decodes the photo it received.
tessaly_add_test(features_ai_editor_devserver_tests GUI
  SOURCES
    ai/media_editor_send_devserver_test.cpp
    ai/editor_photos.h
    chat/room_screen_fixture.h
    ../core/rooms/encrypted_peer_room.h
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_nio_peer tessaly_test_process Qt6::Test
       tessaly_test_matrix_clients tessaly_features_ai tessaly_features_chat tessaly_test_ai_stand_in
  LABELS integration)
add_dependencies(features_ai_editor_devserver_tests devserver)

# The video bubble, the room media viewer with its pages and the image viewer,
# shown offscreen with the fixture film and pictures.
tessaly_add_test(features_chat_media_viewer_tests GUI
  SOURCES
    chat/image_viewer_dialog_view_test.cpp
    chat/media_viewer_test_support.h
    chat/media_zoom_state_test.cpp
    chat/video_bubble_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test Qt6::Multimedia
  LABELS keychain)
target_compile_definitions(features_chat_media_viewer_tests PRIVATE
  TESSALY_VIDEO_FIXTURE="${PROJECT_SOURCE_DIR}/tests/support/media/clip.webm")

# The viewers over an encrypted room into which a matrix-nio peer sent a
# picture and a film.
tessaly_add_test(features_chat_media_viewer_devserver_tests GUI
  SOURCES
    chat/media_viewer_devserver_test.cpp
    ../support/file_url_recorder.h
    chat/media_viewer_test_support.h
    ../core/rooms/encrypted_peer_room.h
    ../core/rooms/room_service_fixture.h
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_matrix_clients tessaly_test_process Qt6::Test
       Qt6::Multimedia
  LABELS integration)
add_dependencies(features_chat_media_viewer_devserver_tests devserver)
target_compile_definitions(features_chat_media_viewer_devserver_tests PRIVATE
  TESSALY_VIDEO_FIXTURE="${PROJECT_SOURCE_DIR}/tests/support/media/clip.webm")

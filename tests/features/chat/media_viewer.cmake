# The video bubble, shown offscreen with the fixture film.
tessaly_add_test(features_chat_media_viewer_tests GUI
  SOURCES
    chat/media_viewer_test_support.h
    chat/video_bubble_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test Qt6::Multimedia
  LABELS keychain)
target_compile_definitions(features_chat_media_viewer_tests PRIVATE
  TESSALY_VIDEO_FIXTURE="${PROJECT_SOURCE_DIR}/tests/support/media/clip.webm")


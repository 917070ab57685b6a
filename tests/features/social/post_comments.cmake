# The threaded comments of a post: grouping, sorting and collapsing, pure
# emoji, the pill and the popup's place, names, pictures and mentions.
tessaly_add_test(features_social_comment_tests
  SOURCES
    social/comment_people_fixture.h
    social/comment_text_test.cpp
    social/comment_threads_test.cpp
  LIBS tessaly_features_social Qt6::Test)

# The comment views offscreen over feed states the test writes: threads,
# rows, options, the edit dialog, reactions and the inline preview.
tessaly_add_test(features_social_comment_gui_tests GUI
  SOURCES
    social/comment_people_fixture.h
    social/comment_views_fixture.h
    social/comment_options_view_test.cpp
    social/comment_thread_list_view_test.cpp
    social/inline_comments_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml Qt6::Test)

tessaly_add_test(features_social_comment_devserver_tests GUI
  SOURCES
    # A comment edited over the devserver in a clear and an encrypted room,
    # read back by a matrix-nio colleague, and refused once the room closes
    # comments to us.
    social/comment_edit_devserver_test.cpp
  LIBS tessaly_features_social tessaly_core_feed tessaly_test_homeserver tessaly_core_rooms tessaly_test_process
       tessaly_test_matrix_clients tessaly_test_nio_peer tessaly_core_providers Qt6::Test
  LABELS integration)
target_compile_definitions(features_social_comment_devserver_tests PRIVATE
  TESSALY_SOCIAL_PEER_PATH="${CMAKE_SOURCE_DIR}/tests/core/social/social_peer.py")
add_dependencies(features_social_comment_devserver_tests devserver)

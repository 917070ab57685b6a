# A post's own pages offscreen over feed states the test writes: the comments
# page with its toggles, sort, loops and composer, and the likes.
tessaly_add_test(features_social_post_pages_gui_tests GUI
  SOURCES
    social/comment_people_fixture.h
    social/post_pages_fixture.h
    social/post_comments_page_view_test.cpp
    social/post_likes_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml Qt6::Test)

# The composer's AI writer offscreen over a composer stand-in, the AI
# answering from the stand-in provider on loopback.
tessaly_add_test(features_social_ai_post_writer_gui_tests GUI
  SOURCES
    social/ai_post_writer_fixture.h
    social/ai_post_writer_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml tessaly_test_ai_stand_in Qt6::Test)

# The writer inside the post composer, over the composer's own test scene.
tessaly_add_test(features_social_ai_post_writer_composer_gui_tests GUI
  SOURCES
    social/post_composer_fixture.h
    social/ai_post_writer_composer_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml Qt6::Test)

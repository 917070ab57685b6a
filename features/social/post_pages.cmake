# A post's own pages: all of its comments with a plain-text composer, who
# liked it and the report of it.
qt_target_qml_sources(tessaly_features_social
  QML_FILES
    screens/PostCommentsScreen.qml
    widgets/PostCommentBubble.qml
    widgets/PostCommentsSortItem.qml
    screens/PostLikesScreen.qml
    widgets/PostLikeRow.qml
    screens/ReportPostScreen.qml)
target_sources(tessaly_features_social PRIVATE
  screens/post_pages_labels.cpp screens/post_pages_labels.h
  screens/post_comments_page_model.cpp screens/post_comments_page_model.h
  screens/post_comments_screen_controller.cpp screens/post_comments_screen_controller.h
  screens/post_likes_controller.cpp screens/post_likes_controller.h
  screens/report_post_controller.cpp screens/report_post_controller.h)

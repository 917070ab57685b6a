# The post card's comments sheet and the comment composer it shares with the
# post's own screen: mentions, quick emoji, one picture uploaded through the
# homeserver's media repository, one send at a time.
target_sources(tessaly_features_social PRIVATE
  utils/social_mention_rules.cpp utils/social_mention_rules.h
  widgets/comment_composer_rules.cpp widgets/comment_composer_rules.h
  widgets/comment_composer_controller.cpp widgets/comment_composer_controller.h
  widgets/comment_composer_send.cpp
  widgets/comments_sheet_labels.cpp widgets/comments_sheet_labels.h)

set_source_files_properties(widgets/CommentsSheetOpener.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
qt_target_qml_sources(tessaly_features_social
  QML_FILES
    widgets/CommentsSheetOpener.qml
    widgets/PostCommentsSheet.qml
    widgets/CommentComposer.qml
    widgets/CommentComposerAction.qml)

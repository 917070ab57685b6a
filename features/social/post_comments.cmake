# The threaded comments of a post: the list with its thread lines, the comment
# row with its reactions, options, edit dialog and reacting users, and the
# preview of the newest comment under a card.
qt_target_qml_sources(tessaly_features_social
  QML_FILES
    widgets/CommentBodyText.qml
    widgets/CommentEditDialog.qml
    widgets/CommentOptionRow.qml
    widgets/CommentOptionsSheet.qml
    widgets/CommentReactionBar.qml
    widgets/CommentReactionPill.qml
    widgets/CommentReactionPopup.qml
    widgets/CommentReactionSymbol.qml
    widgets/CommentReactionUsersSheet.qml
    widgets/CommentThreadList.qml
    widgets/CommentThreadTile.qml
    widgets/InlineCommentsSection.qml)
target_sources(tessaly_features_social PRIVATE
  widgets/comment_actions.cpp widgets/comment_actions.h
  widgets/comment_labels.cpp widgets/comment_labels.h
  widgets/comment_people.cpp widgets/comment_people.h
  widgets/comment_rows_model.cpp widgets/comment_rows_model.h
  widgets/comment_row.cpp widgets/comment_row.h
  widgets/comment_text.cpp widgets/comment_text.h
  widgets/comment_thread_line.cpp widgets/comment_thread_line.h
  widgets/comment_thread_model.cpp widgets/comment_thread_model.h
  widgets/comment_threads.cpp widgets/comment_threads.h
  widgets/inline_comments_controller.cpp widgets/inline_comments_controller.h)

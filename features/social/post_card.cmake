# The post card: header, counts line and action bar, the poll and event
# blocks, the reaction bar and the options sheet.
qt_target_qml_sources(tessaly_features_social
  QML_FILES
    widgets/PostActionBar.qml
    widgets/PostCard.qml
    widgets/PostCardCounts.qml
    widgets/PostCardHeader.qml
    widgets/PostEventCard.qml
    widgets/PostOptionsSheet.qml
    widgets/PostPollCard.qml
    widgets/PostReactionBar.qml)
target_sources(tessaly_features_social PRIVATE
  providers/post_comments_provider.cpp providers/post_comments_provider.h
  widgets/post_card_controller.cpp widgets/post_card_controller.h
  widgets/post_card_labels.cpp widgets/post_card_labels.h
  widgets/post_card_menu.cpp widgets/post_card_menu.h
  widgets/post_card_model.cpp widgets/post_card_model.h)

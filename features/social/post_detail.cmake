# A post's own page, opened by its id from links and notifications: the card,
# its threaded comments with a target comment revealed, and a composer.
target_sources(tessaly_features_social PRIVATE
  screens/post_detail_controller.cpp screens/post_detail_controller.h
  screens/post_detail_labels.cpp screens/post_detail_labels.h)
qt_target_qml_sources(tessaly_features_social
  QML_FILES
    screens/PostDetailScreen.qml
    screens/PostNotificationScreen.qml
    widgets/PostDetailStateCard.qml)

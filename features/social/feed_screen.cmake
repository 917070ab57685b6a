# The feed screen: app bar, opt-in banner, quick composer, stories bar and
# viewer, filter and sort chips, the pages and groups strips, the post list,
# and the saved posts screen.
qt_target_qml_sources(tessaly_features_social
  QML_FILES
    screens/FeedScreen.qml
    screens/SavedPostsScreen.qml
    widgets/FeedAppBar.qml
    widgets/SocialNotificationsEntry.qml
    widgets/FeedEmptyState.qml
    widgets/FeedFilterTabs.qml
    widgets/FeedOptInBanner.qml
    widgets/FeedOptionsMenu.qml
    widgets/FeedQuickComposer.qml
    widgets/JoinedGroupsStrip.qml
    widgets/SocialPagesStrip.qml
    widgets/StoriesBar.qml
    widgets/StoryBackdrop.qml
    widgets/StoryCard.qml
    widgets/StoryViewer.qml
    widgets/StripCard.qml
    widgets/StripHeader.qml)
target_sources(tessaly_features_social PRIVATE
  models/feed_post_list_model.cpp models/feed_post_list_model.h
  models/story_visuals.cpp models/story_visuals.h
  providers/feed_strip_source.cpp providers/feed_strip_source.h
  screens/feed_screen_controller.cpp screens/feed_screen_controller.h
  screens/saved_posts_controller.cpp screens/saved_posts_controller.h
  widgets/social_picture.cpp widgets/social_picture.h
  widgets/story_viewer_controller.cpp widgets/story_viewer_controller.h)

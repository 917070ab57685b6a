# The feed screen: app bar, opt-in banner, quick composer, stories bar and
# viewer, filter and sort chips, the pages and groups strips, the post list,
# and the saved posts screen.
target_sources(tessaly_features_social PRIVATE
  models/post_card_row.cpp models/post_card_row.h
  models/story_visuals.cpp models/story_visuals.h
  providers/feed_strip_source.cpp providers/feed_strip_source.h
  widgets/social_picture.cpp widgets/social_picture.h)

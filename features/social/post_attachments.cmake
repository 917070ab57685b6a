# What the post composer and the post editor attach: photos and videos kept
# by their path until they upload, documents read whole, files over the
# homeserver's limit refused unread, and the uploads one after another (the
# comment composer's picture goes the same way).
target_sources(tessaly_features_social PRIVATE
  utils/social_attachment_upload.cpp utils/social_attachment_upload.h
  utils/post_media_entry.h
  utils/post_attachment_intake.cpp utils/post_attachment_intake.h
  utils/post_attachment_uploads.cpp utils/post_attachment_uploads.h
  utils/video_duration.cpp utils/video_duration.h)
target_link_libraries(tessaly_features_social PRIVATE tessaly_core_media tessaly_core_services Qt6::Multimedia)

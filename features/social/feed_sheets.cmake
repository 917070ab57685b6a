# The feed's sheets: the social directory, the create-page sheet and the
# story studio.
target_sources(tessaly_features_social PRIVATE
  # What the sheets ask of the session, the social service, the feed, the
  # device's pickers and the AI; tests answer it by hand.
  screens/feed_sheets_gateway.cpp screens/feed_sheets_gateway.h
  screens/feed_sheets_gateway_media.cpp
  screens/feed_sheet_labels.cpp screens/feed_sheet_labels.h
  screens/feed_directory_controller.cpp screens/feed_directory_controller.h
  screens/create_social_page_controller.cpp screens/create_social_page_controller.h
  screens/story_studio_controller.cpp screens/story_studio_controller.h)

qt_target_qml_sources(tessaly_features_social
  QML_FILES
    widgets/FeedSheetFrame.qml
    widgets/FeedSheetRow.qml
    widgets/FeedSheetEmpty.qml
    widgets/StoryGradientFill.qml
    screens/FeedDirectorySheet.qml
    screens/CreateSocialPageSheet.qml
    screens/CreateSocialPageForm.qml
    screens/StoryStudioSheet.qml
    screens/StoryStudioPreview.qml)

target_link_libraries(tessaly_features_social PRIVATE tessaly_core_ai Qt6::Multimedia)

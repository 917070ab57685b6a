# The event and survey pages: each publishes one post of its own through the
# feed, with its fixed body and its event or poll.
target_sources(tessaly_features_social PRIVATE
  screens/standalone_post_bodies.cpp screens/standalone_post_bodies.h
  screens/standalone_post_composer.cpp screens/standalone_post_composer.h
  screens/event_composer_controller.cpp screens/event_composer_controller.h
  screens/survey_composer_controller.cpp screens/survey_composer_controller.h
  screens/post_composer_labels.cpp screens/post_composer_labels.h)

qt_target_qml_sources(tessaly_features_social
  QML_FILES
    widgets/ComposerPublishButton.qml
    widgets/ComposerSectionTitle.qml
    widgets/ComposerLabelledField.qml
    widgets/EventMomentBox.qml
    widgets/EventDayPicker.qml
    widgets/EventTimePicker.qml
    screens/CreateEventScreen.qml
    screens/CreateSurveyScreen.qml)

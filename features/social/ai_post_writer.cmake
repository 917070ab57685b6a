# The composer's AI writer: the templates, the AI text, the illustration
# after the AI feature's notice and the poster drawn here.
target_sources(tessaly_features_social PRIVATE
  screens/ai_post_writer_controller.cpp screens/ai_post_writer_controller.h
  screens/ai_post_writer_labels.cpp screens/ai_post_writer_labels.h
  screens/ai_post_writer_texts.cpp screens/ai_post_writer_texts.h)

qt_target_qml_sources(tessaly_features_social
  QML_FILES
    screens/AiPostWriterBanner.qml
    screens/AiPostWriterDialog.qml
    screens/AiPostWriterImageButton.qml)

target_link_libraries(tessaly_features_social PUBLIC tessaly_features_ai tessaly_core_ai)

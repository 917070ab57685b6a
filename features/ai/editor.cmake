# The photo editor: the edit record, its colour matrix and the export, the
# AI caption, the providers that edit images, the crop frame, the preview and
# the editor's state.
find_package(Qt6 REQUIRED COMPONENTS Concurrent)
target_sources(tessaly_features_ai PRIVATE
  editor/image_adjustments.cpp editor/image_adjustments.h
  editor/image_render.cpp editor/image_render.h
  editor/ai_image_caption.cpp editor/ai_image_caption.h
  editor/ai_image_edit_service.cpp editor/ai_image_edit_service.h
  editor/ai_image_edit_target.cpp editor/ai_image_edit_target.h
  editor/crop_drag.cpp editor/crop_drag.h
  editor/image_crop_overlay.cpp editor/image_crop_overlay.h
  editor/media_editor_controller.cpp editor/media_editor_controller.h
  editor/media_editor_state.cpp editor/media_editor_state.h
  editor/preview_renderer.cpp editor/preview_renderer.h
  editor/edited_photo_view.cpp editor/edited_photo_view.h
  editor/filter_thumbnail.cpp editor/filter_thumbnail.h
  editor/media_editor_actions.cpp editor/media_editor_actions.h)
qt_target_qml_sources(tessaly_features_ai QML_FILES
  editor/AIMediaEditorScreen.qml
  editor/EditorAdjustPanel.qml
  editor/EditorAiPanel.qml
  editor/EditorCropPanel.qml
  editor/EditorFilterPanel.qml
  editor/EditorQuestionDialog.qml)
# The generated QML type registration names the headers by file name.
target_include_directories(tessaly_features_ai PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/editor")
target_link_libraries(tessaly_features_ai PUBLIC
  tessaly_core_ai tessaly_core_media nlohmann_json::nlohmann_json Qt6::Gui Qt6::Quick Qt6::Concurrent QCoro6::Core)

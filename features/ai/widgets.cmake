# The answer renderer, the room picker with the room draft prefill, the
# illustration service's notice and the attendance location card.
qt_target_qml_sources(tessaly_features_ai QML_FILES
  widgets/AIMarkdownCodeBlock.qml
  widgets/AIMarkdownMessage.qml
  widgets/AIRoomPickerSheet.qml
  widgets/AiThirdPartyNoticeDialog.qml
  widgets/AttendanceLocationPanel.qml)
target_sources(tessaly_features_ai PRIVATE
  services/room_draft_prefill.cpp services/room_draft_prefill.h
  widgets/ai_markdown.cpp widgets/ai_markdown.h
  widgets/ai_markdown_block_model.cpp widgets/ai_markdown_block_model.h
  widgets/ai_markdown_blocks.cpp widgets/ai_markdown_blocks.h
  widgets/ai_room_picker.cpp widgets/ai_room_picker.h
  widgets/ai_third_party_notice.cpp widgets/ai_third_party_notice.h
  widgets/attendance_location_panel.cpp widgets/attendance_location_panel.h)
# The generated QML type registration names the headers by file name.
target_include_directories(tessaly_features_ai PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/widgets")
target_link_libraries(tessaly_features_ai PUBLIC
  tessaly_shared_widgets tessaly_core_ai tessaly_core_matrix tessaly_core_rooms tessaly_core_services
  tessaly_core_utils tessaly_platform_matrix tessaly_platform_storage Qt6::Gui)

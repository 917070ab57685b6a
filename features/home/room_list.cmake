# The desktop room list pane, the mobile conversation list and their sort and filter controls.
target_sources(tessaly_features_home PRIVATE
  room_list/chat_list_screen_controller.cpp room_list/chat_list_screen_controller.h
  room_list/chat_room_sort_controller.cpp room_list/chat_room_sort_controller.h
  room_list/quick_room_filter.cpp room_list/quick_room_filter.h
  room_list/quick_room_filter_choices.cpp room_list/quick_room_filter_choices.h
  room_list/room_list_entries.cpp room_list/room_list_entries.h
  room_list/room_list_model.cpp room_list/room_list_model.h room_list/room_list_model_reshape.cpp
  room_list/room_list_names.cpp room_list/room_list_names.h
  room_list/room_row_texts.cpp room_list/room_row_texts.h)
# The generated QML type registration names the controllers' headers by file name.
target_include_directories(tessaly_features_home PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/room_list")
qt_target_qml_sources(tessaly_features_home QML_FILES
  room_list/ActiveChatSortBanner.qml
  room_list/ChatListScreen.qml
  room_list/ChatRoomSortButton.qml
  room_list/ChatRoomSortMenu.qml
  room_list/ChatRoomSortPanel.qml
  room_list/DesktopRoomListPane.qml
  room_list/QuickRoomFilterBar.qml
  room_list/QuickRoomFilterMenu.qml
  room_list/RoomListIconButton.qml
  room_list/RoomListPill.qml
  room_list/RoomListSectionHeader.qml
  room_list/RoomPlaceholderRow.qml
  room_list/RoomRow.qml)

# The room options menu, the message search results and the pending room shell.
qt_target_qml_sources(tessaly_features_home QML_FILES
  room_tools/MessageSearchResults.qml
  room_tools/PendingRoomShell.qml
  room_tools/RoomOptionsMenu.qml
  room_tools/RoomOptionsMenuRow.qml)
target_sources(tessaly_features_home PRIVATE
  room_tools/message_search_backend.h
  room_tools/message_search_results_controller.cpp room_tools/message_search_results_controller.h
  room_tools/pending_room_shell_controller.cpp room_tools/pending_room_shell_controller.h
  room_tools/room_options_menu_controller.cpp room_tools/room_options_menu_controller.h
  room_tools/room_options_operations.cpp room_tools/room_options_operations.h)
# The generated QML type registration names the controllers' headers by file name.
target_include_directories(tessaly_features_home PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/room_tools")

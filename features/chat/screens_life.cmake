# The room screen's life: what opening a room starts and closing it stops,
# and the desktop frame's chat shortcuts for the room shown.
target_sources(tessaly_features_chat PRIVATE
  screens/chat_room_opening.cpp screens/chat_room_opening.h
  screens/chat_room_shortcuts.cpp screens/chat_room_shortcuts.h)

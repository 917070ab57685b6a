# The room's AI tools: explanation, translation and the other prompts over the
# AI client, only the configured provider in encrypted rooms.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  ai_tools/ChatAiTools.qml)
target_sources(tessaly_features_chat PRIVATE
  ai_tools/chat_ai_tools_controller.cpp ai_tools/chat_ai_tools_controller.h
  ai_tools/room_ai_prompts.cpp ai_tools/room_ai_prompts.h)

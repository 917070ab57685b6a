/*
 * Compares the trimmed name and topic with the current ones and sends one state event for each
 * that differs. The edit is taken by value so that it lives in the coroutine across the awaits;
 * the client is a reference and has to outlive the task.
 */
#include "features/chat/room_tools/room_info_edits.h"

#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::features::chat {

QCoro::Task<void> applyRoomInfoEdit(platform::matrix::MatrixClient& client, RoomInfoEdit edit)
{
    const auto api = client.api();
    const std::string roomId = edit.roomId.toStdString();
    const QString name = edit.name.trimmed();
    const QString topic = edit.topic.trimmed();
    const std::string noStateKey;
    if (!name.isEmpty() && name != edit.currentName) {
        nlohmann::ordered_json content = {{"name", name.toStdString()}};
        co_await api->sendStateEvent(roomId, "m.room.name", noStateKey, std::move(content));
    }
    // Reached only once the name was accepted or skipped: an exception from the first send leaves
    // the topic unsent.
    if (topic != edit.currentTopic) {
        nlohmann::ordered_json content = {{"topic", topic.toStdString()}};
        co_await api->sendStateEvent(roomId, "m.room.topic", noStateKey, std::move(content));
    }
}

} // namespace tessaly::features::chat

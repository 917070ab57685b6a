/*
 * Recognises a room by the type in its m.room.create content, answering false without that event
 * or an object content.
 */
#include "core/rooms/face_directory_room.h"

#include "platform/matrix/room.h"

namespace tessaly::core {

bool isFaceDirectoryRoom(const platform::matrix::Room& room)
{
    const auto create = room.state("m.room.create");
    return create && create->content.is_object() &&
           create->content.value("type", nlohmann::ordered_json()) == "im.veska.face_directory";
}

} // namespace tessaly::core

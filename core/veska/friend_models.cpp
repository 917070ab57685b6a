/*
 * Writes friends and friend requests as JSON objects, with text through the shared field writers
 * and times in ISO form.
 */
#include "core/veska/friend_models.h"

#include "core/veska/json_fields.h"

namespace tessaly::core {

using namespace json_fields;

ModelJson FriendDto::toJson() const
{
    ModelJson json = ModelJson::object();
    json["id"] = text(f_.id);
    json["userId"] = text(f_.userId);
    json["friendId"] = text(f_.friendId);
    json["matrixId"] = text(f_.matrixId);
    json["displayName"] = text(f_.displayName);
    // The key is written even without an avatar, then with null.
    json["avatarUrl"] = textOrNull(f_.avatarUrl);
    json["createdAt"] = text(isoText(f_.createdAt));
    return json;
}

ModelJson FriendRequestDto::toJson() const
{
    ModelJson json = ModelJson::object();
    json["id"] = text(f_.id);
    json["senderId"] = text(f_.senderId);
    json["receiverId"] = text(f_.receiverId);
    json["status"] = text(f_.status);
    json["message"] = text(f_.message);
    json["createdAt"] = text(isoText(f_.createdAt));
    // Like the creation time, this carries a "Z" unless the time is a local one.
    json["updatedAt"] = text(isoText(f_.updatedAt));
    return json;
}

} // namespace tessaly::core

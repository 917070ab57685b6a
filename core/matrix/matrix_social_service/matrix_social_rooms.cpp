/*
 * Classifies rooms as social or as social pages from their state events and the user's own tags. A
 * room's creation type, its partition event and a tag are independent signs, and one of them is
 * enough for isSocialRoom. isSocialPageRoom looks for the narrower page marks in the same way.
 */
#include "core/matrix/matrix_social_service/matrix_social_service.h"

#include "platform/matrix/room.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

std::string creationType(const platform::matrix::Room& room)
{
    const auto create = room.state("m.room.create");
    if (!create || !create->content.is_object())
        return {};
    // The default is a null Json, so a type of any kind can be fetched; a string default would
    // make value() throw on a non-string.
    const Json type = create->content.value("type", Json());
    return type.is_string() ? type.get<std::string>() : std::string();
}

std::optional<Json> stateContent(const platform::matrix::Room& room, const char* type)
{
    const auto event = room.state(type);
    return event && event->content.is_object() ? std::optional<Json>(event->content) : std::nullopt;
}

bool hasSocialSpaceTag(const platform::matrix::Room& room)
{
    const auto tags = room.accountData("m.tag");
    // The order of the tests matters: operator[] on a const object requires the key to exist, so
    // contains() has to come first.
    return tags && tags->is_object() && tags->contains("tags") && (*tags)["tags"].is_object() &&
           (*tags)["tags"].contains("app.social.space");
}

} // namespace

std::optional<platform::matrix::StoredEvent> MatrixSocialService::roomPartition(const platform::matrix::Room& room)
{
    auto partition = room.state("app.social.partition");
    // A partition without a sender is refused before the comparison below, where an empty sender
    // could equal an empty creator or own user ID.
    if (!partition || !partition->content.is_object() || partition->sender.empty())
        return std::nullopt;
    const auto create = room.state("m.room.create");
    // Other members may be able to set this state as well, so it counts only when sent by the
    // room's creator or by the user.
    if ((create && create->sender == partition->sender) || room.ownUserId() == partition->sender)
        return partition;
    return std::nullopt;
}

bool MatrixSocialService::isSocialRoom(const platform::matrix::Room& room)
{
    return creationType(room).starts_with("app.social.") || roomPartition(room) || hasSocialSpaceTag(room);
}

bool MatrixSocialService::isSocialPageRoom(const platform::matrix::Room& room)
{
    if (creationType(room) == "app.social.page")
        return true;
    // A partition value that is not a string simply compares unequal to "page".
    if (const auto partition = roomPartition(room); partition && partition->content.value("partition", Json()) == "page")
        return true;
    const auto config = stateContent(room, "app.social.page.config");
    return config && config->value("is_standalone_page", Json()) == true;
}

} // namespace tessaly::core

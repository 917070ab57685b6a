/*
 * Reads the unread mark and the favourite tag from a room's account data, taking absent or
 * malformed content as not set.
 */
#include "core/rooms/room_account_data.h"

#include "platform/matrix/room.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

std::optional<Json> favouriteTag(const platform::matrix::Room& room)
{
    const auto tags = room.accountData("m.tag");
    // Each test guards the next one; operator[] on a const object must not meet a missing key.
    if (!tags || !tags->is_object() || !tags->contains("tags") || !(*tags)["tags"].is_object())
        return std::nullopt;
    const Json& all = (*tags)["tags"];
    const auto favourite = all.find("m.favourite");
    // A tag of whatever JSON type counts as present, even an empty object; only favouriteTagOrder
    // looks inside it.
    return favourite == all.end() ? std::nullopt : std::optional<Json>(*favourite);
}

} // namespace

bool isMarkedUnread(const platform::matrix::Room& room)
{
    const auto marked = room.accountData("m.marked_unread");
    // value() throws on anything but an object, hence the test before it.
    return marked && marked->is_object() && marked->value("unread", Json(false)) == true;
}

bool hasFavouriteTag(const platform::matrix::Room& room)
{
    return favouriteTag(room).has_value();
}

std::optional<double> favouriteTagOrder(const platform::matrix::Room& room)
{
    const auto tag = favouriteTag(room);
    if (!tag || !tag->is_object() || !tag->contains("order") || !(*tag)["order"].is_number())
        return std::nullopt;
    return (*tag)["order"].get<double>();
}

} // namespace tessaly::core

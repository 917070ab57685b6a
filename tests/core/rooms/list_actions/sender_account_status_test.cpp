/*
 * Checks the label shown for the account of a message's sender. A room is synced with one member
 * event per membership, one account is put in the cache of deactivated users, and a table asks for
 * labels with and without that room. The deactivation wins over the membership and needs no room,
 * while the other labels come from the room's state.
 */
#include "core/social/matrix_social_service.h"
#include "core/rooms/matrix_room_service.h"
#include "tests/core/rooms/synced_rooms.h"

#include <QJsonObject>

namespace tessaly::core {
namespace {

using testing::Json;
using testing::memberEvent;

TEST(SenderAccountStatusTest, ALockedAccountComesFirstThenTheMembershipInTheRoom)
{
    testing::SyncedRooms rooms;
    // Builds a member event whose id is derived from the user id, so the events stay distinct.
    const auto membership = [](const std::string& userId, const char* state) {
        return memberEvent("$m" + userId, userId, {{"membership", state}});
    };
    const std::optional<platform::matrix::Room> room = rooms.sync(
        "!r:x", Json{{"state",
                      {{"events",
                        {membership("@gone:x", "leave"), membership("@locked:x", "leave"),
                         membership("@banned:x", "ban"), membership("@here:x", "join"),
                         memberEvent("$odd", "@odd:x", {{"membership", 5}})}}}}});
    // This cache belongs to a singleton and not to the test's rooms object. The same user is also
    // "leave" in the room, which makes the precedence visible.
    MatrixSocialService::instance().cacheDeactivatedUserDetails(QStringLiteral("@locked:x"),
                                                                QJsonObject{{QStringLiteral("reason"), QStringLiteral("nghỉ việc")}});
    // Ids are trimmed first: the padded " @locked:x " still matches, and a blank one counts as
    // empty. A membership that is the number 5 gives no label and must not throw.
    const struct {
        const char* what;
        const char* userId;
        bool inRoom;
        std::optional<QString> label;
    } cases[] = {
        {"deactivated, though the room says left", " @locked:x ", true, QStringLiteral("Đã khóa")},
        {"deactivated, no room", "@locked:x", false, QStringLiteral("Đã khóa")},
        {"banned from the room", "@banned:x", true, QStringLiteral("Đã bị chặn")},
        {"left the room", "@gone:x", true, QStringLiteral("Đã rời phòng")},
        {"still a member", "@here:x", true, std::nullopt},
        {"membership of the wrong type", "@odd:x", true, std::nullopt},
        {"never in the room", "@stranger:x", true, std::nullopt},
        {"left, but no room given", "@gone:x", false, std::nullopt},
        {"empty id", "  ", true, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatrixRoomService::senderAccountStatusLabel(c.inRoom ? room : std::nullopt,
                                                              QString::fromUtf8(c.userId)),
                  c.label)
            << c.what;
}

} // namespace
} // namespace tessaly::core

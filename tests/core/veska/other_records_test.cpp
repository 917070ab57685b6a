/*
 * Compares the JSON written by three small record types with fixture texts, and checks that
 * copying a notification changes its read flag and nothing else. The records are built in place
 * from named fields, written with toJson and compared as formatted text, so the order of keys
 * counts as well as their values.
 */
#include "core/veska/ai_message.h"
#include "core/veska/friend_models.h"
#include "core/veska/social_notification_item.h"

#include "tests/core/veska/fixture.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using test::fixtureText;
using test::pretty;

// A UTC time, so the first record does not depend on the zone of the machine.
const QDateTime at(QDate(2024, 5, 20), QTime(14, 30), Qt::UTC);

TEST(OtherRecordsTest, WritersFollowFixtureKeyOrder)
{
    // The friend request mixes two kinds of time: createdAt has the same clock reading in local
    // time, while updatedAt is 15:00:00.999 in UTC. The first record leaves its avatar unset, and
    // the quotes inside the message need escaping in the JSON.
    const std::pair<ModelJson, const char*> cases[] = {
        {FriendDto({.id = "@bao:example.org",
                    .userId = "@an:example.org",
                    .friendId = "@bao:example.org",
                    .matrixId = "@bao:example.org",
                    .displayName = "Bảo",
                    .avatarUrl = std::nullopt,
                    .createdAt = at})
             .toJson(),
         "friend_dto.json"},
        {FriendRequestDto({.id = "!invite:example.org",
                           .senderId = "@bao:example.org",
                           .receiverId = "@an:example.org",
                           .status = "PENDING",
                           .message = "Lời mời tham gia nhóm \"Nhóm đọc sách\"",
                           .createdAt = QDateTime(at.date(), at.time(), Qt::LocalTime),
                           .updatedAt = at.addSecs(1800).addMSecs(999)})
             .toJson(),
         "friend_request_dto.json"},
        {AiMessage({.role = "assistant", .content = "Chào bạn"}).toJson(), "ai_message.json"},
    };
    // The fixture name is added to the failure text, since the rows share one check.
    for (const auto& [json, name] : cases)
        EXPECT_EQ(pretty(json), fixtureText(name)) << name;
}

TEST(OtherRecordsTest, NotificationCopyWithChangesOnlyReadFlag)
{
    // The read flag is not given here, and such an item starts as unread.
    const SocialNotificationItem item({.id = "profile_like:@bao:x",
                                       .postId = "profile_like:@bao:x",
                                       .roomId = "!r:x",
                                       .actorId = "@bao:x",
                                       .actorName = "Bảo",
                                       .type = "profile_like",
                                       .preview = "wall",
                                       .createdAt = at});
    EXPECT_FALSE(item.isRead());
    const SocialNotificationItem read = item.copyWith(true);
    EXPECT_TRUE(read.isRead());
    // Setting the flag back must give an item equal to the first one, which would fail if the copy
    // had lost a compared field.
    EXPECT_EQ(read.copyWith(false), item);
    EXPECT_EQ(read.preview(), QStringLiteral("wall"));
}

} // namespace
} // namespace tessaly::core

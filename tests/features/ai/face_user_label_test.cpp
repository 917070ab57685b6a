/*
 * Checks which label a user id gets from the member records of several rooms: the first usable
 * name in room order, or a text taken from the id when no room gives one. Each table case loads
 * its records into a fresh fake and compares the label it gets back. The second test reads the
 * fake's fetch log to see which missing records were asked for.
 */
#include "features/ai/tag_suggestions/face_user_label.h"

#include "tests/features/ai/face_member_rooms_fake.h"

#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

using namespace Qt::StringLiterals;

const QString kColleague = u"@binh:hs1.example"_s;

FaceMemberRecord joined(std::optional<QString> name)
{
    return {.membership = u"join"_s, .displayName = std::move(name), .previousDisplayName = std::nullopt};
}

TEST(FaceUserLabelTest, TheFirstRoomThatNamesTheUserWinsElseTheCleanedId)
{
    const struct {
        const char* what;
        std::vector<std::pair<QString, FaceMemberRecord>> records;
        QString userId;
        QString label;
    } cases[] = {
        {"no room knows the user", {}, kColleague, u"binh"_s},
        {"the first room's name", {{u"!a"_s, joined(u"Bình A"_s)}, {u"!b"_s, joined(u"Bình B"_s)}}, kColleague, u"Bình A"_s},
        {"a blank name gives way to the next room",
         {{u"!a"_s, joined(u"   "_s)}, {u"!b"_s, joined(u"  Bình B "_s)}},
         kColleague,
         u"Bình B"_s},
        {"a member who left is named by the previous record",
         {{u"!a"_s, {.membership = u"leave"_s, .displayName = std::nullopt, .previousDisplayName = u"Bình cũ"_s}}},
         kColleague,
         u"Bình cũ"_s},
        {"a joined member without a name is not named by an old record",
         {{u"!a"_s, {.membership = u"join"_s, .displayName = std::nullopt, .previousDisplayName = u"Bình cũ"_s}}},
         kColleague,
         u"binh"_s},
        {"a raw id falls back to the placeholder", {}, u"@:hs1.example"_s, u"Thành viên"_s},
    };
    for (const auto& c : cases) {
        CountingMemberRooms rooms;
        // Both rooms are listed even where a case has a record for one or none of them; this
        // order, not the order of the records, ranks the names.
        rooms.order = {u"!a"_s, u"!b"_s};
        for (const auto& [room, record] : c.records)
            rooms.records[{room, c.userId}] = record;
        EXPECT_EQ(faceUserLabel(&rooms, c.userId), c.label) << c.what;
    }
    EXPECT_EQ(faceUserLabel(nullptr, kColleague), u"binh"_s) << "without a client";
}

TEST(FaceUserLabelTest, ARoomWithoutTheRecordIsAskedForItOnlyForAValidUserId)
{
    CountingMemberRooms rooms;
    rooms.order = {u"!a"_s, u"!b"_s};
    rooms.records[{u"!b"_s, kColleague}] = joined(u"Bình"_s);
    EXPECT_EQ(faceUserLabel(&rooms, kColleague), u"Bình"_s);
    // !a is first and has no record, so it is asked for once. !b has one and stays out of the log,
    // and its name is used in the same call.
    EXPECT_EQ(rooms.counts->fetches, QStringList{u"!a @binh:hs1.example"_s});

    // The first call left an entry in the log, which would hide the result of the next check.
    rooms.counts->fetches.clear();
    faceUserLabel(&rooms, u"binh"_s);
    EXPECT_TRUE(rooms.counts->fetches.isEmpty());
}

} // namespace
} // namespace tessaly::features::ai

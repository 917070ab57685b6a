/*
 * Tests the pure functions that filter and sort contacts, direct rooms and group rooms, without a
 * scene or a server. Small builders make the rows, and each test compares the resulting ids with
 * an expected list. The inputs are deliberately out of order and hold ties, so a lost tie-break or
 * an unstable sort changes the result. Modes that don't apply to a kind of row are covered too:
 * contacts then go by name and rooms keep their arrival order.
 */
#include "features/contacts/models/contact_list_order.h"
#include "tests/features/contacts/contact_test_rows.h"

#include <gtest/gtest.h>

namespace tessaly::features::contacts {
namespace {

using core::ContactEntry;
using core::PresenceKind;
using core::PresencePresentation;
using core::RoomInfo;
using enum ContactSortMode;
using namespace Qt::StringLiterals;
using rows::contact;
using rows::roomIds;
using rows::userIds;

RoomInfo room(const QString& roomId, const QString& name)
{
    RoomInfo info;
    info.roomId = roomId;
    info.name = name;
    return info;
}

// Without a last message the time stays empty, which stands for a room nobody has written in.
RoomInfo directRoom(const QString& roomId, const std::optional<QString>& peer,
                    const std::optional<QDateTime>& lastMessage = std::nullopt)
{
    RoomInfo info = rows::directRoom(roomId, roomId, peer);
    info.lastMessageTime = lastMessage;
    return info;
}

// The order a mode gives the rooms of a test.
struct ModeCase {
    ContactSortMode mode;
    QStringList expected;
};

// Users who are not listed are absent from the snapshot, which is a different case from being
// listed as unknown.
PresenceSnapshot presence(std::initializer_list<std::pair<QString, PresenceKind>> kinds)
{
    PresenceSnapshot snapshot;
    for (const auto& [userId, kind] : kinds)
        snapshot.insert(userId, PresencePresentation{kind, std::nullopt, std::nullopt});
    return snapshot;
}

// Two of the names hold "duc" once folded, one written "Đức" and the other "Duc", so a query in
// either spelling must find both.
const QList<ContactEntry> kColleagues{contact(u"Trần Đức Minh"_s, u"@minh:veska.test"_s),
                                      contact(u"Lê Thu Hà"_s, u"@ha:veska.test"_s),
                                      contact(u"Phạm Duc Anh"_s, u"@anh:veska.test"_s)};

TEST(ContactFilterTest, KeepsTheEntriesWhoseFoldedNameHoldsTheFoldedTrimmedQuery)
{
    struct Case {
        const char* query;
        QStringList expected;
    };
    const QStringList everyone = userIds(kColleagues);
    // A blank query keeps everyone. The query is matched as one piece and not word by word: "thu
    // hà" is found in "Lê Thu Hà", while "hà thu" is not.
    const Case cases[] = {
        {"", everyone},
        {"   ", everyone},
        {"Đức", {u"@minh:veska.test"_s, u"@anh:veska.test"_s}},
        {"duc", {u"@minh:veska.test"_s, u"@anh:veska.test"_s}},
        {"  ĐỨC ", {u"@minh:veska.test"_s, u"@anh:veska.test"_s}},
        {"thu hà", {u"@ha:veska.test"_s}},
        {"hà thu", {}},
        // The user id is not searched.
        {"veska", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(userIds(filterContacts(kColleagues, QString::fromUtf8(c.query))), c.expected) << c.query;
}

TEST(ContactSortTest, NameOrderIsPlainCodeUnitOrderOfTheFoldedNamesWithTheUserIdBreakingTies)
{
    // The names fold to binh, anh, binh, dat and chau. The two binh tie, and @b1 must come before
    // @b2 although it stands later in the input.
    const QList<ContactEntry> entries{contact(u"bình"_s, u"@b2:x"_s), contact(u"Ánh"_s, u"@a:x"_s),
                                      contact(u"Bình"_s, u"@b1:x"_s), contact(u"Đạt"_s, u"@d:x"_s),
                                      contact(u"Châu"_s, u"@c:x"_s)};
    const QStringList expected{u"@a:x"_s, u"@b1:x"_s, u"@b2:x"_s, u"@c:x"_s, u"@d:x"_s};
    // Contacts carry nothing that the last three modes could sort by, so these give the same name
    // order.
    for (const ContactSortMode mode : {nameAscending, recent, unreadFirst, memberCountDescending})
        EXPECT_EQ(userIds(sortContacts(entries, mode, {})), expected) << sortModeName(mode).toStdString();
}

TEST(ContactSortTest, OnlineFirstRanksOnlineAwayOfflineThenEveryOtherKindAndTheUnknown)
{
    const QList<ContactEntry> entries{contact(u"A"_s, u"@a:x"_s), contact(u"B"_s, u"@b:x"_s),
                                      contact(u"C"_s, u"@c:x"_s), contact(u"D"_s, u"@d:x"_s),
                                      contact(u"E"_s, u"@e:x"_s), contact(u"F"_s, u"@f:x"_s),
                                      contact(u"G"_s, u"@g:x"_s)};
    // @d is left out on purpose. It shares the last rank with the unknown @a and the overridden
    // @b, and those three then follow by name: A, B, D.
    const PresenceSnapshot snapshot = presence({{u"@a:x"_s, PresenceKind::unknown},
                                                {u"@b:x"_s, PresenceKind::membershipOverride},
                                                {u"@c:x"_s, PresenceKind::offline},
                                                {u"@e:x"_s, PresenceKind::away},
                                                {u"@f:x"_s, PresenceKind::online},
                                                {u"@g:x"_s, PresenceKind::online}});
    EXPECT_EQ(userIds(sortContacts(entries, onlineFirst, snapshot)),
              (QStringList{u"@f:x"_s, u"@g:x"_s, u"@e:x"_s, u"@c:x"_s, u"@a:x"_s, u"@b:x"_s, u"@d:x"_s}));
    EXPECT_EQ(userIds(entries), (QStringList{u"@a:x"_s, u"@b:x"_s, u"@c:x"_s, u"@d:x"_s, u"@e:x"_s,
                                             u"@f:x"_s, u"@g:x"_s}))
        << "the input keeps its order";
}

TEST(ContactSortTest, RecentContactOrdersByTheLastMessageOfTheSharedDirectRoom)
{
    const QDateTime noon(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC);
    // The two contacts with equal times stand with B before A, so the expected A before B can't
    // come from the input order.
    const QList<ContactEntry> entries{
        contact(u"Không phòng"_s, u"@none:x"_s),  contact(u"Im lặng"_s, u"@silent:x"_s),
        contact(u"Cũ"_s, u"@old:x"_s),            contact(u"Mới"_s, u"@new:x"_s),
        contact(u"Bằng giờ B"_s, u"@same-b:x"_s), contact(u"Bằng giờ A"_s, u"@same-a:x"_s),
        contact(u"Đổi phòng"_s, u"@moved:x"_s)};
    // The times give noon for @new, 11:59 for both @same, 11:00 for @old and the day before for
    // @moved. If the first room of @moved counted, its time a day after noon would put it at the
    // top. The room without a peer has the latest time of all and must affect nobody.
    const std::vector<RoomInfo> rooms{directRoom(u"!moved-1"_s, u"@moved:x"_s, noon.addDays(1)),
                                      directRoom(u"!nopeer"_s, std::nullopt, noon.addDays(2)),
                                      directRoom(u"!silent"_s, u"@silent:x"_s),
                                      directRoom(u"!old"_s, u"@old:x"_s, noon.addSecs(-3600)),
                                      directRoom(u"!new"_s, u"@new:x"_s, noon),
                                      directRoom(u"!same-b"_s, u"@same-b:x"_s, noon.addSecs(-60)),
                                      directRoom(u"!same-a"_s, u"@same-a:x"_s, noon.addSecs(-60)),
                                      // The later room of a peer is the one that counts.
                                      directRoom(u"!moved-2"_s, u"@moved:x"_s, noon.addDays(-1))};
    EXPECT_EQ(userIds(sortContacts(entries, recentContact, {}, rooms)),
              (QStringList{u"@new:x"_s, u"@same-a:x"_s, u"@same-b:x"_s, u"@old:x"_s, u"@moved:x"_s,
                           u"@silent:x"_s, u"@none:x"_s}));
}

TEST(DirectRoomSortTest, EachModeOrdersTheRoomsAsItsTableSays)
{
    // Unread comes in two forms, a room marked by hand with no count and a room with a count but
    // no mark. Both must rank as unread.
    RoomInfo unreadMarked = directRoom(u"!marked"_s, u"@m:x"_s);
    unreadMarked.name = u"Mai"_s;
    unreadMarked.isUnread = true;
    RoomInfo counted = directRoom(u"!counted"_s, u"@c:x"_s);
    counted.name = u"Cường"_s;
    counted.unreadCount = 2;
    RoomInfo quietB = directRoom(u"!quiet-b"_s, u"@b:x"_s);
    quietB.name = u"Ánh"_s;
    RoomInfo quietA = directRoom(u"!quiet-a"_s, u"@a:x"_s);
    quietA.name = u"anh"_s;
    RoomInfo nopeer = directRoom(u"!nopeer"_s, std::nullopt);
    nopeer.name = u"Bảo"_s;
    const std::vector<RoomInfo> rooms{quietB, unreadMarked, nopeer, counted, quietA};
    const PresenceSnapshot snapshot =
        presence({{u"@c:x"_s, PresenceKind::online}, {u"@a:x"_s, PresenceKind::offline},
                  {u"@b:x"_s, PresenceKind::unknown}, {u"@m:x"_s, PresenceKind::away}});
    const QStringList arrival = roomIds(rooms);
    // In the unread mode the two unread rooms move to the front and keep their arrival order, as
    // do the three others behind them. By name the folded order is anh, anh, bao, cuong, mai.
    const ModeCase cases[] = {
        {recent, arrival},
        {unreadFirst, {u"!marked"_s, u"!counted"_s, u"!quiet-b"_s, u"!nopeer"_s, u"!quiet-a"_s}},
        // "Ánh" and "anh" fold alike: the room id decides.
        {nameAscending, {u"!quiet-a"_s, u"!quiet-b"_s, u"!nopeer"_s, u"!counted"_s, u"!marked"_s}},
        // A room without a peer ranks with the unknown presence.
        {onlineFirst, {u"!counted"_s, u"!marked"_s, u"!quiet-a"_s, u"!quiet-b"_s, u"!nopeer"_s}},
        {recentContact, arrival},
        {managedFirst, arrival},
    };
    for (const ModeCase& c : cases)
        EXPECT_EQ(roomIds(sortDirectRooms(rooms, c.mode, snapshot)), c.expected) << sortModeName(c.mode).toStdString();
    // With equal ranks the order falls back to the name and then the room id, the same list as for
    // nameAscending.
    EXPECT_EQ(roomIds(sortDirectRooms(rooms, onlineFirst)),
              (QStringList{u"!quiet-a"_s, u"!quiet-b"_s, u"!nopeer"_s, u"!counted"_s, u"!marked"_s}))
        << "without a snapshot every rank is the same";
}

TEST(GroupRoomSortTest, EachModeOrdersTheRoomsAsItsTableSays)
{
    const auto group = [](const QString& id, const QString& name, std::optional<int> members, int powerLevel,
                          int unread) {
        RoomInfo info = room(id, name);
        info.joinedMemberCount = members;
        info.ownPowerLevel = powerLevel;
        info.unreadCount = unread;
        return info;
    };
    // Each row serves several modes: two groups have 12 members, two have no known count, and the
    // power levels 49 and 50 lie on either side of the managing limit.
    const std::vector<RoomInfo> rooms{group(u"!e"_s, u"Kho"_s, std::nullopt, 100, 0),
                                      group(u"!a"_s, u"Bếp"_s, 12, 49, 1),
                                      group(u"!d"_s, u"Âm nhạc"_s, std::nullopt, 0, 0),
                                      group(u"!b"_s, u"Đội bóng"_s, 30, 50, 0),
                                      group(u"!c"_s, u"Cờ vua"_s, 12, 0, 3)};
    const QStringList arrival = roomIds(rooms);
    // Unread groups are not ranked by their counts: !a with 1 stays ahead of !c with 3, because it
    // arrived first. The folded names run am nhac, bep, co vua, doi bong, kho.
    const ModeCase cases[] = {
        {recent, arrival},
        {unreadFirst, {u"!a"_s, u"!c"_s, u"!e"_s, u"!d"_s, u"!b"_s}},
        {nameAscending, {u"!d"_s, u"!a"_s, u"!c"_s, u"!b"_s, u"!e"_s}},
        // Equal counts by name; unknown counts last, by name among themselves.
        {memberCountDescending, {u"!b"_s, u"!a"_s, u"!c"_s, u"!d"_s, u"!e"_s}},
        // 50 manages, 49 does not; both groups keep the arrival order.
        {managedFirst, {u"!e"_s, u"!b"_s, u"!a"_s, u"!d"_s, u"!c"_s}},
        {onlineFirst, arrival},
        {recentContact, arrival},
    };
    for (const ModeCase& c : cases)
        EXPECT_EQ(roomIds(sortGroupRooms(rooms, c.mode)), c.expected) << sortModeName(c.mode).toStdString();
}

} // namespace
} // namespace tessaly::features::contacts

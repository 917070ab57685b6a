/*
 * Checks how the members of synced rooms become a directory of people, and how that directory
 * becomes contact rows. The directory test builds room state from member events, syncs it and
 * passes the rooms to buildCompanyDirectory, which both reads and fills the identity store, so
 * what is remembered beforehand affects the result. The remaining tests stand apart: one maps
 * presence and message to an activity status and back, the other calls a user provider that has no
 * client.
 */
#include "core/matrix/matrix_service_error.h"
#include "core/rooms/people/users/activity_status.h"
#include "core/rooms/people/users/company_directory.h"
#include "core/rooms/people/users/matrix_user_provider.h"
#include "tests/core/rooms/synced_rooms.h"
#include "tests/core/rooms/viewer_fixture.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::Json;
using testing::memberEvent;

// With no display name, this localpart of jumbled letters is listed as "Thành viên", whereas
// @bob:x is listed as "bob".
const char* const kGeneratedId = "@qwrtzxcvbnmlkjhgfdsqwrtzx:x";

Json member(const std::string& id, const std::string& userId, const std::string& membership,
            const std::string& name = {}, const std::string& avatar = {})
{
    // Empty arguments leave their keys out, so the event has no displayname at all instead of an
    // empty one.
    Json content{{"membership", membership}};
    if (!name.empty())
        content["displayname"] = name;
    if (!avatar.empty())
        content["avatar_url"] = avatar;
    return memberEvent(id, userId, content);
}

Json roomWith(Json state)
{
    // Gives {"state":{"events":[...]}}, the shape in which a sync answer carries the state of a
    // room.
    return Json{{"state", {{"events", std::move(state)}}}};
}

class CompanyDirectoryTest : public testing::ViewerTest {
protected:
    testing::SyncedRooms synced_;
};

TEST_F(CompanyDirectoryTest, ListsEveryParticipantOnceWithTheFirstRoomsNameAndRemembersOnlyRealNames)
{
    // This has to be stored before the directory is built. In the room @raw:x has only its own id
    // as a name, so the remembered name and avatar are expected to take its place.
    identities().remember(QStringLiteral("mxc://x/kept"), QStringLiteral("Đã Nhớ"), QStringLiteral("@raw:x"));
    // Covers the five memberships: those who joined, were invited or knocked are listed, while
    // those who left or were banned are not.
    const auto first = synced_.sync("!a:x", roomWith(Json::array({
                                                 member("$1", "@me:x", "join", "Me"),
                                                 member("$2", "@ann:x", "join", "Ann Trần", "mxc://x/ann"),
                                                 member("$3", "@raw:x", "join", "@raw:x"),
                                                 member("$4", "@bob:x", "join"),
                                                 member("$5", kGeneratedId, "join"),
                                                 member("$6", "@inv:x", "invite", "Invitee"),
                                                 member("$7", "@knock:x", "knock", "Knocker"),
                                                 member("$8", "@left:x", "leave", "Left"),
                                                 member("$9", "@ban:x", "ban", "Banned"),
                                             })));
    // @ann:x is here again under another name, which must neither add a second entry nor replace
    // the first room's name.
    const auto second = synced_.sync("!b:x", roomWith(Json::array({
                                                  member("$10", "@ann:x", "join", "Ann Elsewhere"),
                                                  member("$11", "@zed:x", "join", "Zed"),
                                              })));

    const QList<MatrixProfile> directory = buildCompanyDirectory(QStringLiteral("@me:x"), {first, second});

    struct Expected {
        const char* userId;
        const char* name;
        std::optional<QString> avatar;
        // What the identity store holds for him afterwards.
        std::optional<QString> remembered;
    };
    const Expected expected[] = {
        {"@ann:x", "Ann Trần", QStringLiteral("mxc://x/ann"), QStringLiteral("Ann Trần")},
        {"@raw:x", "Đã Nhớ", QStringLiteral("mxc://x/kept"), QStringLiteral("Đã Nhớ")},
        {"@bob:x", "bob", std::nullopt, std::nullopt},
        {kGeneratedId, "Thành viên", std::nullopt, std::nullopt},
        {"@inv:x", "Invitee", std::nullopt, QStringLiteral("Invitee")},
        {"@knock:x", "Knocker", std::nullopt, QStringLiteral("Knocker")},
        {"@zed:x", "Zed", std::nullopt, QStringLiteral("Zed")},
    };
    // Together with the lookups below this proves the exact set: seven entries, and seven
    // different ids that are each found, leave no room for a duplicate or an extra person.
    ASSERT_EQ(directory.size(), std::size(expected)) << "own user, leavers and banned users are not listed";
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.userId);
        const auto it = std::find_if(directory.begin(), directory.end(),
                                     [&](const MatrixProfile& p) { return p.userId == QString::fromLatin1(e.userId); });
        // Must stop the test here, because the end iterator may not be dereferenced below.
        ASSERT_NE(it, directory.end());
        EXPECT_EQ(it->displayName, QString::fromUtf8(e.name));
        EXPECT_EQ(it->avatarUrl, e.avatar);
        EXPECT_EQ(it->availability, PeerAvailabilityStatus::active);
        const auto identity = identities().get(QString::fromLatin1(e.userId));
        // An identity that is absent compares as nullopt, which keeps it apart from one stored
        // with an empty name.
        EXPECT_EQ(identity ? std::optional(identity->displayName) : std::nullopt, e.remembered);
    }
    EXPECT_EQ(directory.last().userId, QStringLiteral("@zed:x")) << "the second room's people come after the first's";
}

TEST_F(CompanyDirectoryTest, ContactRowsKeepTheOrderAndCleanAndFoldTheNames)
{
    // @b:x comes before @a:x on purpose, so sorting by id or by name would show up as a failure.
    const QList<MatrixProfile> profiles{
        {QStringLiteral("@b:x"), QStringLiteral("Đặng Bình"), QStringLiteral("mxc://x/b"), PeerAvailabilityStatus::active},
        {QStringLiteral("@a:x"), QStringLiteral("An"), std::nullopt, PeerAvailabilityStatus::unavailable},
    };
    const QList<ContactEntry> rows = buildKnownContacts(profiles);
    ASSERT_EQ(rows.size(), 2);
    // The last field is the name in lower case without Vietnamese marks. Unicode decomposition
    // does not split "Đ" into a letter and a mark, so stripping marks alone would not give the "d"
    // of "dang".
    EXPECT_EQ(rows[0], (ContactEntry{QStringLiteral("@b:x"), QStringLiteral("Đặng Bình"), QStringLiteral("mxc://x/b"),
                                     false, QStringLiteral("dang binh")}));
    EXPECT_EQ(rows[1].userId, QStringLiteral("@a:x"));
    EXPECT_TRUE(rows[1].isInactive);
}

TEST(ActivityStatusSelectionTest, OnlyTheExactBusyMessageMakesOnlineBusy)
{
    struct Case {
        MatrixOwnPresence presence;
        std::optional<QString> message;
        ActivityStatusKind kind;
    };
    // The message is compared exactly, case included, and counts only while online: unavailable
    // with "Bận" is still away.
    const Case cases[] = {
        {MatrixOwnPresence::online, QStringLiteral("Bận"), ActivityStatusKind::busy},
        {MatrixOwnPresence::online, QStringLiteral("bận"), ActivityStatusKind::online},
        {MatrixOwnPresence::online, QStringLiteral("Đi họp"), ActivityStatusKind::online},
        {MatrixOwnPresence::online, std::nullopt, ActivityStatusKind::online},
        {MatrixOwnPresence::unavailable, QStringLiteral("Bận"), ActivityStatusKind::away},
        {MatrixOwnPresence::offline, std::nullopt, ActivityStatusKind::hidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wireName(c.presence));
        const auto selection = ActivityStatusSelection::fromMatrix(c.presence, c.message);
        EXPECT_EQ(selection.kind, c.kind);
        // For the first row this means that busy is sent as online with the message "Bận", the one
        // combination here that reads back as busy.
        EXPECT_EQ(ActivityStatusSelection::fromMatrix(selection.presence(), selection.statusMessage()), selection)
            << "what is sent reads back as the same selection";
    }
}

TEST(MatrixUserProviderTest, WithoutAClientEveryCallFails)
{
    MatrixUserProvider users;
    // Generic because the calls may return tasks of different types. The failure line is reached
    // only if the task ends without throwing, and an exception of another type leaves the lambda
    // and fails the test.
    const auto expectNoClient = [](auto task) {
        try {
            testing::awaitTask(std::move(task));
            ADD_FAILURE() << "no error";
        } catch (const MatrixServiceError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Matrix client not initialized"));
        }
    };
    expectNoClient(users.blockUser(QStringLiteral("@a:x")));
    expectNoClient(users.unblockUser(QStringLiteral("@a:x")));
    expectNoClient(users.getBlockedUsers());
}

} // namespace
} // namespace tessaly::core

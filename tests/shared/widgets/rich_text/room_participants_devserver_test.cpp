/*
 * Reads the members of a room through a real Matrix client that is logged in to a devserver
 * process. The fixture signs in and waits for the demo room, and the tests then compare the member
 * list, a pill made from it, and an avatar changed on the server. The session and the secure store
 * are shared by the whole process, so TearDown disposes of the client and removes the store.
 * Changes on the server reach the client through a sync, so tests wait for the state they need.
 */
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "shared/widgets/rich_text/room_participants.h"
#include "shared/widgets/rich_text/veska_mention_text_state.h"
#include "tests/core/temporary_preferences.h"
#include "tests/platform/matrix/devserver_process.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/next_signal.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace tessaly::widgets;
using tessaly::core::MatrixRoomService;
using tessaly::core::MatrixService;
using tessaly::platform::matrix::MatrixClient;
using tessaly::testing::awaitTask;

// The demo account "an" signed in on a devserver with the demo rooms, and
// the room service in place.
class RoomParticipantsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        // The data directory and the secure store have to be in place before initialize(), so that
        // the session starts with the temporary ones.
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        tessaly::core::MatrixSecureStore::setSharedForTesting(
            std::make_unique<tessaly::core::MatrixSecureStore>(storage_));
        awaitTask(session().initialize());
        awaitTask(session().loginWithPassword(server_.url().toString(), QStringLiteral("an"),
                                              QStringLiteral("demo-password")));
        ASSERT_TRUE(session().isLoggedIn());
        MatrixRoomService::instance(session());
        // Being logged in does not mean that the rooms are known yet. After this wait the tests
        // can rely on salesRoom() giving an id.
        ASSERT_TRUE(syncUntil([] { return !salesRoom().isEmpty(); }));
    }

    void TearDown() override
    {
        // The client goes first, while the server and the storage still exist. The fixture's
        // members are destroyed only after this method.
        awaitTask(session()._disposeCurrentClient());
        tessaly::core::MatrixSecureStore::setSharedForTesting(nullptr);
    }

    static MatrixService& session() { return MatrixService::instance(); }

    // The room is found by its name. The result is empty until a sync has brought the room, which
    // is what SetUp waits on.
    static QString salesRoom()
    {
        for (const auto& room : session().client().rooms()) {
            if (room.name() == "Phòng Kinh doanh")
                return QString::fromStdString(room.id());
        }
        return {};
    }

    // A demo user's id on this server.
    static QString idOf(const char* localpart)
    {
        // Takes everything after the first colon, so a port is kept: from @an:localhost:8080 it
        // takes localhost:8080. The user id is dereferenced, so this needs a session that is
        // logged in.
        return QStringLiteral("@%1:%2").arg(QLatin1String(localpart), session().userId()->section(u':', 1));
    }

    // Waits through syncs until `done` holds.
    static bool syncUntil(const std::function<bool()>& done)
    {
        return tessaly::testing::waitUntil(&session().client(), &MatrixClient::synced, done);
    }

    // Members are destroyed in reverse order, so the server, declared first, is the last to go.
    tessaly::testing::DevserverProcess server_{{QStringLiteral("--demo")}};
    QTemporaryDir data_;
    tessaly::testing::TemporaryPreferences preferences_;
    tessaly::testing::InMemorySecureStorage storage_;
};

TEST_F(RoomParticipantsTest, AreTheRoomsMembersWithTheirNames)
{
    const Participants members = roomParticipants(salesRoom());
    ASSERT_EQ(members.size(), 3u);
    QStringList names;
    for (const Participant& member : members)
        names << member.displayName;
    // Sorted because the order of the members is not part of what is checked.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Lê Minh Chi"), QStringLiteral("Nguyễn Văn An"),
                                  QStringLiteral("Trần Thị Bình")}));
    EXPECT_TRUE(roomParticipants(QStringLiteral("!unknown:example.org")).empty());
    EXPECT_TRUE(roomParticipants(QString()).empty());
}

TEST_F(RoomParticipantsTest, AMessageOfTheRoomShowsAMemberAsAPill)
{
    // The calls follow the order in which QML creates an object: classBegin, then the properties,
    // then componentComplete. The content is read after that.
    VeskaMentionTextState state;
    state.classBegin();
    state.setRoomId(salesRoom());
    state.setText(QStringLiteral("hỏi @Trần Thị Bình nhé"));
    state.componentComplete();
    const auto& spans = state.content().root()->children;
    // The text before the mention, the pill and the text after it.
    ASSERT_EQ(spans.size(), 3u);
    const auto& pill = std::get<MentionPill>(*spans[1].embed);
    EXPECT_EQ(pill.label, QStringLiteral("Trần Thị Bình"));
    EXPECT_EQ(pill.userId, idOf("binh"));
    EXPECT_EQ(pill.leading, MentionPill::Leading::atSign);
}

TEST_F(RoomParticipantsTest, AMembersAvatarComesFromTheirMemberEvent)
{
    const std::string room = salesRoom().toStdString();
    const std::string self = session().userId()->toStdString();
    // A state event replaces the earlier content as a whole, so the membership and the name are
    // sent again along with the new avatar.
    awaitTask(session().client().api()->sendStateEvent(
        room, "m.room.member", self,
        {{"membership", "join"}, {"displayname", "Nguyễn Văn An"}, {"avatar_url", "mxc://example.org/an"}}));
    // Fetches the member list anew at each call, since a list kept from before the sync would
    // never show the change.
    const auto avatarOfAn = [&] {
        for (const Participant& member : roomParticipants(salesRoom()))
            if (member.userId == QString::fromStdString(self))
                return member.avatarUrl.value_or(QString());
        return QString();
    };
    ASSERT_TRUE(syncUntil([&] { return !avatarOfAn().isEmpty(); }));
    EXPECT_EQ(avatarOfAn(), QStringLiteral("mxc://example.org/an"));
}

} // namespace

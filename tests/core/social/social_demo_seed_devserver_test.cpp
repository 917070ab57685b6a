/*
 * Signs in to a homeserver started with its demo data and checks that the app's own services read
 * that data as a working social network. The test changes nothing in the social data: it looks up
 * an's rooms, waits until binh's wall is joined, syncs the timeline once, and compares posts,
 * story, friend and pending invitation with fixed expectations. The rooms found in the first steps
 * are what the later checks compare against, so the order matters.
 */
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/core/social/social_timeline_reads.h"

#include "core/social/matrix_social_service.h"

#include <algorithm>

namespace tessaly::core {
namespace {

const QString kAn = QStringLiteral("@an:localhost");
const QString kBinh = QStringLiteral("@binh:localhost");
const QString kDung = QStringLiteral("@dung:localhost");

// The demo seed's social network as the app reads it, signed in as an.
class SocialDemoSeedTest : public ::testing::Test {
protected:
    // A server that cannot run here skips the test, while one that should have started but has no
    // address fails it with the server's error. The account comes with the demo data, so this logs
    // in where other fixtures register a new user.
    void SetUp() override
    {
        if (server_.skipReason())
            GTEST_SKIP() << *server_.skipReason();
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        RoomSessions::install(session());
        awaitTask(session().initialize());
        awaitTask(session().loginWithPassword(server_.url().toString(), QStringLiteral("an"),
                                              QStringLiteral("demo-password")));
        ASSERT_TRUE(session().isLoggedIn());
        social().resetForNewAccount();
    }
    // GoogleTest runs this even when SetUp skipped or failed, so there may be no session to log
    // out of.
    void TearDown() override
    {
        if (session().isLoggedIn())
            awaitTask(session().logout());
        platform::AppLifecycle::instance().forgetForTesting();
    }

    static MatrixService& session() { return MatrixService::instance(); }
    static MatrixRoomService& rooms() { return MatrixRoomService::instance(session()); }
    static platform::matrix::MatrixClient& client() { return session().client(); }
    static MatrixSocialService& social() { return MatrixSocialService::instance(); }

    // Declared before the sandbox, so the server is started first and destroyed last. It is still
    // there when TearDown logs out.
    testing::TestHomeserver server_{{QStringLiteral("--demo")}};
    testing::SessionSandbox sandbox_;
};

TEST_F(SocialDemoSeedTest, AnSeesTheFeedAColleaguesWallAStoryAFriendAndARequest)
{
    // The rooms are the app's own: found, not made again.
    std::map<QString, std::string> own;
    for (const char* partition : {"public", "story", "friends"}) {
        // The false forbids creating the room. A partition missing from the demo data then fails
        // the assertion below instead of being quietly made by the test.
        const auto roomId = awaitTask(social().ensureMySocialRoom(false, QString::fromLatin1(partition)));
        ASSERT_TRUE(roomId && !roomId->empty()) << partition;
        own[QString::fromLatin1(partition)] = *roomId;
    }
    ASSERT_TRUE(MatrixSocialService::isFollowingUser(kBinh));
    // A missing entry or field turns into an empty string along this chain, which the next
    // assertion catches.
    const std::string binhWall =
        MatrixSocialService::getFollowingMap()[kBinh].value(QStringLiteral("public_room_id")).toString().toStdString();
    ASSERT_FALSE(binhWall.empty());
    // The join may reach the client only with a later sync, so the condition is tried again as
    // syncs come in. Reading the timeline before that could miss binh's posts.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        const auto wall = client().getRoomById(binhWall);
        return wall && wall->membership() == "join";
    }));

    const MatrixSocialTimelineData data = awaitTask(social().syncTimeline(true));
    struct Expected {
        const char* text;
        const QString& author;
        std::string room;
        qsizetype pictures;
    };
    const Expected posts[] = {
        {"Tuần này phòng Kinh doanh đã vượt chỉ tiêu quý. Cảm ơn cả nhóm!", kAn, own[QStringLiteral("public")], 0},
        {"Chào mọi người, đây là bức tường của mình trên mạng nội bộ.", kBinh, binhWall, 0},
        {"Ảnh buổi họp tổng kết chiều nay.", kBinh, binhWall, 1},
    };
    for (const Expected& expected : posts) {
        // Posts are found by their text, because their event ids are not known beforehand. Their
        // order in the timeline does not matter.
        const auto found = std::find_if(data.posts.begin(), data.posts.end(), [&](const PostDto& post) {
            return post.content() == QString::fromUtf8(expected.text);
        });
        ASSERT_NE(found, data.posts.end()) << expected.text;
        EXPECT_EQ(found->author().id(), expected.author) << expected.text;
        EXPECT_EQ(found->roomId().value_or(QString()).toStdString(), expected.room) << expected.text;
        // A fatal check, so the loop below sees exactly the expected number of addresses, and none
        // for the posts without pictures.
        ASSERT_EQ(found->mediaUrls().size(), expected.pictures) << expected.text;
        // Binh's upload on the homeserver, as the app addresses it.
        for (const QString& url : found->mediaUrls())
            EXPECT_TRUE(url.contains(QLatin1String("/download/localhost/"))) << url.toStdString();
    }
    // The search above stops at the first match, so it would not notice a post shown twice.
    // Counting the wall's posts does: the table has two rows for it, and any further one fails.
    const qsizetype onBinhsWall = std::count_if(data.posts.begin(), data.posts.end(), [&](const PostDto& post) {
        return post.roomId() == QString::fromStdString(binhWall);
    });
    EXPECT_EQ(onBinhsWall, 2);

    // front() needs a list that is not empty, so the size has to stop the test when it is wrong.
    ASSERT_EQ(data.stories.size(), 1);
    EXPECT_EQ(data.stories.front().authorId, kBinh);
    EXPECT_EQ(data.stories.front().caption, QStringLiteral("Chúc cả nhà một ngày làm việc vui vẻ!"));

    // The friend is accepted and reads an's friends timeline.
    EXPECT_EQ(MatrixSocialService::getConnectedFriendIds(), QStringList{kBinh});
    const auto friendsRoom = client().getRoomById(own[QStringLiteral("friends")]);
    ASSERT_TRUE(friendsRoom);
    // Reads the membership from the room itself, apart from the service's list of friends, so the
    // two have to agree that binh has joined.
    const auto member = friendsRoom->memberState(kBinh.toStdString());
    ASSERT_TRUE(member);
    EXPECT_EQ(member->content.value("membership", ""), "join");

    // The request: a one-to-one invitation from dung, not yet answered.
    std::vector<QString> inviters;
    // Gathers every direct invitation, not just dung's. An inviter that cannot be determined goes
    // in as an empty string, so it fails the comparison instead of disappearing.
    for (const platform::matrix::Room& room : client().rooms()) {
        if (room.membership() == "invite" && rooms().isDirectChat(room))
            inviters.push_back(rooms().otherUserIdInRoom(room, kAn).value_or(QString()));
    }
    EXPECT_EQ(inviters, std::vector<QString>{kDung});
}

} // namespace
} // namespace tessaly::core

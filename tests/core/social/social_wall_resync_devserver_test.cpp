/*
 * Checks, against a running development homeserver, that the account's own public posts reach its
 * public timeline once, and that deleted or unsuitable ones are not sent again. Helpers put posts
 * straight into the room or the account data, the social service then runs, and the wall is read
 * back from the server. Time comes from a clock the tests set on the service, and progress is
 * counted in finished syncs, since those start the automatic runs. The test that re-sends by hand
 * first quiets those runs. The last test measures how far back the scan for own posts reaches.
 */
#include "tests/core/social/social_devserver_fixture.h"

#include <QUrl>


namespace tessaly::core {
namespace {

class SocialWallResyncDevserverTest : public SocialDevserverTest {
protected:
    void TearDown() override
    {
        // One test installs a clock that reads a local of its body by reference, and that local is
        // gone once the body has returned. The real clock therefore goes back in before the base
        // teardown, during which the service may still ask for the time.
        social().setClock([] { return QDateTime::currentDateTimeUtc(); });
        SocialDevserverTest::TearDown();
    }

    // Goes up with each finishSync, so that every poke writes a new value and the echo of an
    // earlier one cannot end the wait.
    int pokes_ = 0;

    // With the default arguments this is a post that belongs on the wall: our own, public and in
    // no group. Tests change one of these at a time to get a post that must stay off it.
    static PostDto ownPost(const QString& id, const QString& text, std::optional<QString> groupId = std::nullopt,
                           PostVisibility visibility = PostVisibility::PUBLIC)
    {
        const QDateTime at = QDateTime::currentDateTime();
        return PostDto({.id = id, .groupId = std::move(groupId), .content = text, .visibility = visibility,
                        .createdAt = at, .updatedAt = at,
                        .author = PostAuthorDto({.matrixId = QString::fromStdString(ownId()), .displayName = QStringLiteral("An")})});
    }

    // The texts of our post events on the public timeline, as nio reads them from the server.
    QStringList wallTexts(const std::string& roomId) const
    {
        // The room id is percent-encoded because it stands inside the path. Reading backwards
        // gives the newest event first, so a caller that expects several texts sorts them before
        // comparing.
        const Json page = nioAsMe({"request", "GET",
                                   QStringLiteral("rooms/%1/messages?dir=b&limit=500")
                                                             .arg(QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(roomId))))});
        QStringList texts;
        for (const Json& event : page.value("chunk", Json::array())) {
            // A redacted event stays in the timeline with its content stripped. Without this check
            // a deleted post would add an empty string to the list.
            const bool redacted = event.value("unsigned", Json::object()).contains("redacted_because");
            if (event.value("type", "") == "app.social.post" && event.value("sender", "") == ownId() && !redacted)
                texts << QString::fromStdString(event["content"].value("body", ""));
        }
        return texts;
    }

    std::string sendPost(const std::string& roomId, const QString& text)
    {
        PostContentInput input;
        input.authorId = QString::fromStdString(ownId());
        input.authorName = QStringLiteral("An");
        input.content = text;
        input.createdAt = QDateTime::currentDateTime();
        // Goes through the client API and not the social service, so the post is on the server
        // without the service having sent it. The fresh transaction id keeps the server from
        // treating a second send as a repeat of the first.
        return awaitTask(client().api()->sendMessageEvent(roomId, "app.social.post", testing::uniqueLocalpart("txn"),
                                                          MatrixSocialService::buildPurePostContent(input)));
    }

    // Writes a harmless account-data value and waits for the sync that brings it back.
    void finishSync()
    {
        // Copied into a local so that the wait compares with this call's value. A failed ASSERT
        // below leaves only this helper, not the test that called it.
        const int poke = ++pokes_;
        awaitTask(client().api()->setAccountData(ownId(), "app.test.sync_poke", {{"n", poke}}));
        ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
            const auto data = client().database().accountData("app.test.sync_poke");
            return data && data->value("n", 0) == poke;
        }));
    }

    // Finished syncs one after another until it holds, twenty at the most.
    bool syncUntil(const std::function<bool()>& holds)
    {
        // The condition is tested before each sync, so none is spent when it holds already, and
        // once more on return, so the effect of the twentieth still counts. It can be evaluated
        // twice in a row and must not change anything.
        for (int sync = 0; sync < 20 && !holds(); ++sync)
            finishSync();
        return holds();
    }

    // Lets one automatic run happen at a frozen time past the session's own runs, so the throttle
    // holds off the next ones and a feed-started run finds the busy flag down.
    void quietAutomaticRuns()
    {
        // Captured by value in the clock, which outlives this function. As the time stands still,
        // lastAutoSyncAt can be compared for equality, which tells a run under this clock from an
        // earlier one.
        const QDateTime frozen = QDateTime::currentDateTimeUtc().addSecs(3600);
        social().setClock([frozen] { return frozen; });
        ASSERT_TRUE(syncUntil([&] { return social().lastAutoSyncAt() == frozen; }));
        awaitTask(social()._autoSyncMyPublicWallIfNeeded({}));
        finishSync();
    }

    // Replaces the whole stored list, then waits until the client's synced copy has the same
    // number of posts. Only the sizes are compared, so the wait means something only when the new
    // list differs in length from the old.
    void storePersonal(const std::vector<PostDto>& posts)
    {
        Json list = Json::array();
        for (const PostDto& post : posts)
            list.push_back(post.toJson());
        awaitTask(client().api()->setAccountData(ownId(), "im.veska.social.my_posts", {{"posts", list}}));
        ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                       [&] { return MatrixSocialService::loadPersonalPostsFromAccountData().size() == posts.size(); }));
    }
};

TEST_F(SocialWallResyncDevserverTest, FinishedSyncsStartARunAtMostEveryTenMinutesAndAMissingPostIsSentOnce)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'900'000'000, Qt::UTC);
    QDateTime now = start;
    storePersonal({ownPost(QStringLiteral("local_1"), QStringLiteral("Bài viết lúc mất mạng"))});
    // Read by reference: assigning to now moves the service's time without setting the clock
    // again.
    social().setClock([&now] { return now; });

    // A run the session started before the clock was set may still hold the busy flag for a sync or two.
    ASSERT_TRUE(syncUntil([&] { return social().lastAutoSyncAt() == start; }));
    ASSERT_TRUE(askedUntil([&] { return !recorded("public_room_id").empty(); })) << "the run made the public timeline";
    const std::string wall = recorded("public_room_id");
    // Comparing the whole list also rules out a second copy of the post.
    EXPECT_TRUE(askedUntil([&] { return wallTexts(wall) == QStringList{QStringLiteral("Bài viết lúc mất mạng")}; }));

    // Five minutes is inside the ten-minute limit. An unchanged lastAutoSyncAt after two syncs
    // shows that neither started a run.
    now = start.addSecs(5 * 60);
    finishSync();
    finishSync();
    EXPECT_EQ(social().lastAutoSyncAt(), start) << "two finished syncs five minutes after the first run: no run";

    now = start.addSecs(11 * 60);
    EXPECT_TRUE(syncUntil([&] { return social().lastAutoSyncAt() == start.addSecs(11 * 60); }))
        << "eleven minutes after the first: a run";
    awaitTask(social()._autoSyncMyPublicWallIfNeeded({}));
    EXPECT_EQ(wallTexts(wall).size(), 1) << "the post is on the wall now: not sent again";
}

TEST_F(SocialWallResyncDevserverTest, FeedPostsAreCheckedAgainstTheWallAndDeletedOnesStayDeleted)
{
    const std::string wall = ensureRoom("public");
    ASSERT_FALSE(wall.empty());
    // Must come before the posts are sent: from here on the explicit call below should be what
    // changes the wall, not a run that a sync happened to start.
    quietAutomaticRuns();
    const std::string present = sendPost(wall, QStringLiteral("Đã có trên tường"));
    const std::string deleted = sendPost(wall, QStringLiteral("Đã xóa trên máy khác"));
    awaitTask(client().api()->redact(wall, deleted, testing::uniqueLocalpart("txn"), "deleted_by_author"));
    // The deletion has to reach the local database first, because a re-send started earlier could
    // not know of it from there.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        const auto event = client().database().event(wall, deleted);
        return event && event->unsignedData.contains("redacted_because");
    }));

    // This post and the two after it each have one property that keeps them off the wall: a group,
    // a narrower audience, another author.
    const PostDto grouped = ownPost(QStringLiteral("local_group"), QStringLiteral("Bài trong nhóm"), QStringLiteral("!g:x"));
    const PostDto friendsOnly = ownPost(QStringLiteral("local_friends"), QStringLiteral("Chỉ bạn bè"), std::nullopt,
                                        PostVisibility::CLOSE_FRIENDS);
    const PostDto someoneElse = PostDto({.id = QStringLiteral("local_other"), .content = QStringLiteral("Của người khác"),
                                   .createdAt = QDateTime::currentDateTime(), .updatedAt = QDateTime::currentDateTime(),
                                   .author = PostAuthorDto({.matrixId = QStringLiteral("@other:localhost")})});
    // Just published there, not yet synced back.
    const PostDto justSent = PostDto({.id = QStringLiteral("$vua_dang"), .roomId = QString::fromStdString(wall),
                                      .content = QStringLiteral("Vừa đăng"), .createdAt = QDateTime::currentDateTime(),
                                      .updatedAt = QDateTime::currentDateTime(),
                                      .author = PostAuthorDto({.matrixId = QString::fromStdString(ownId())})});
    // Eight posts go in and one event comes out. The padded text still counts as the post already
    // there, the deleted one is not revived, and local_new and local_twin share a text, so one
    // send serves both.
    awaitTask(social().syncMyCachedPublicPosts({
        justSent,
        ownPost(QString::fromStdString(present), QStringLiteral("  Đã có trên tường ")),
        ownPost(QString::fromStdString(deleted), QStringLiteral("Đã xóa trên máy khác")),
        ownPost(QStringLiteral("local_new"), QStringLiteral("Chỉ có trong bộ nhớ feed")),
        ownPost(QStringLiteral("local_twin"), QStringLiteral("Chỉ có trong bộ nhớ feed")),
        grouped,
        friendsOnly,
        someoneElse,
    }));
    QStringList texts = wallTexts(wall);
    // Sorted so that the comparison does not depend on the order of the timeline.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Chỉ có trong bộ nhớ feed"), QStringLiteral("Đã có trên tường")}))
        << "one copy of the new post; the deleted, just sent, grouped, friends-only and foreign ones never";
    ASSERT_TRUE(askedUntil([&] {
        const Json posts = serverAccountData("im.veska.social.my_posts").value("posts", Json::array());
        return std::any_of(posts.begin(), posts.end(), [](const Json& post) { return post.value("id", "") == "local_new"; });
    })) << "kept in the account's own posts too";
}

TEST_F(SocialWallResyncDevserverTest, TheScanLoadsAtMostEightPagesOfFifty)
{
    const std::string wall = ensureRoom("public");
    ASSERT_FALSE(wall.empty());
    // Plain messages count towards the pages of a scan without being posts, so they push the real
    // posts back by a known distance.
    const auto fill = [&](int count) {
        for (int i = 0; i < count; ++i)
            awaitTask(client().api()->sendMessageEvent(wall, "m.room.message", testing::uniqueLocalpart("txn"),
                                                       {{"msgtype", "m.text"}, {"body", "lấp chỗ"}}));
    };
    // Counted back from the last message, the near post is the 301st event and this one the 802nd
    // (300 + 1 + 500 come after it). The bound of 8 × 50 = 400 falls between them.
    const std::string deep = sendPost(wall, QStringLiteral("Sâu trong lịch sử"));
    fill(500);
    const std::string near = sendPost(wall, QStringLiteral("Gần đây"));
    fill(300);
    // Emptiness is tested first because back() on an empty list is undefined.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return !client().getRoomById(wall)->latestEvents(1).empty() &&
                                                client().getRoomById(wall)->latestEvents(1).back().type == "m.room.message"; }));
    const QString own = QString::fromStdString(ownId());

    // Since the epoch means no event is too old, so only the page limit can stop this scan.
    const auto scan = awaitTask(social()._scanMyPostsInRoom(wall, own, QDateTime::fromSecsSinceEpoch(0, Qt::UTC)));
    ASSERT_TRUE(scan);
    EXPECT_TRUE(scan->postIds.contains(QString::fromStdString(near))) << "300 events back is within 8 × 50";
    EXPECT_FALSE(scan->postIds.contains(QString::fromStdString(deep))) << "800 events back is beyond the bound";
    EXPECT_FALSE(scan->reachedStart);
    ASSERT_TRUE(scan->oldestSeenAt);
    EXPECT_TRUE(scan->contents.contains(QStringLiteral("Gần đây")));

    // With since an hour ahead, whatever the client has loaded is already older, so no further
    // page is needed. The near post, 300 messages back, then stays unseen although the first scan
    // found it.
    const auto shallow = awaitTask(social()._scanMyPostsInRoom(wall, own, QDateTime::currentDateTimeUtc().addSecs(3600)));
    ASSERT_TRUE(shallow);
    EXPECT_FALSE(shallow->postIds.contains(QString::fromStdString(near))) << "what is loaded already reaches back to since";
}

} // namespace
} // namespace tessaly::core

/*
 * Publishes and deletes stories through the social service against a development homeserver, then
 * reads the rooms back with nio, a separate client, to see what the server really holds.
 * Publishing makes the story room when it is needed, and its id is then found under story_room_id.
 * The tests cover the exact event content, the refusals for banned and signed-out users, and who
 * may delete which story. The last test runs in a shared room, once in clear and once encrypted.
 */
#include "core/social/rooms/matrix_social_room_send.h"
#include "tests/core/social/social_devserver_fixture.h"
#include "tests/core/social/social_bans.h"
#include "tests/core/social/social_reaction_room.h"

namespace tessaly::core {
namespace {

using SocialStoriesTest = SocialDevserverTest;

// Gives local time with milliseconds and no offset, so the expected text holds only in the time
// zone of the process that published the story.
QString localIso(long long ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// The room's timeline as the server gives it to our account, through nio.
class StoryRoomReader {
public:
    explicit StoryRoomReader(Json events) : events_(std::move(events)) {}
    // The reference points into the reader, or to a shared null value for an unknown id. With a
    // temporary reader, copy what is needed within the same statement.
    const Json& event(const std::string& id) const
    {
        static const Json none;
        for (const Json& event : events_)
            if (event.value("event_id", "") == id)
                return event;
        return none;
    }
    // Returns copies in the order of the dump, so they outlive the reader.
    std::vector<Json> ofType(const char* type) const
    {
        std::vector<Json> found;
        for (const Json& event : events_)
            if (event.value("type", "") == type)
                found.push_back(event);
        return found;
    }

private:
    Json events_;
};

TEST_F(SocialStoriesTest, AStoryIsSeenForTwentyFourHoursAndKeepsItsKeysInOrder)
{
    struct Case {
        std::optional<QString> caption;
        QString mediaUrl;
        const char* mediaType;
    };
    // The media type is told from the address: an ending in capitals still makes a video, a
    // gradient makes a text story, and an mxc address without an ending counts as an image. A
    // missing and an empty caption are separate cases because they must publish the same content.
    const Case cases[] = {
        {QStringLiteral("Chào buổi sáng"), QStringLiteral("mxc://localhost/Clip.MOV"), "m.video"},
        {std::nullopt, QStringLiteral("gradient:#FF512F,#DD2476"), "m.text"},
        {QString(), QStringLiteral("mxc://localhost/anh"), "m.image"},
    };
    std::vector<std::pair<std::string, long long>> published; // id, ms before publishing
    for (const Case& c : cases) {
        // Taken before publishing starts, so it is a lower bound for the created_at that the
        // service stamps.
        const long long before = QDateTime::currentMSecsSinceEpoch();
        published.emplace_back(awaitTask(social().publishStory(c.caption, c.mediaUrl)).toStdString(), before);
        EXPECT_TRUE(published.back().first.starts_with('$'));
    }
    const std::string storyRoom = recorded("story_room_id");
    ASSERT_FALSE(storyRoom.empty());
    const StoryRoomReader reader(nioAsMe({"dump", QString::fromStdString(storyRoom)}));
    const std::string me = ownId();
    // Without a display name the localpart stands in: for "@lan:host" the colon is at 4, so three
    // characters from index 1 give "lan".
    const std::string name = me.substr(1, me.find(':') - 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Json& event = reader.event(published[i].first);
        ASSERT_EQ(event.value("type", ""), "app.social.story") << i;
        const Json& content = event["content"];
        const long long created = content.value("created_at", 0LL);
        EXPECT_GE(created, published[i].second);
        EXPECT_EQ(content.value("expires_at", 0LL) - created, 86'400'000LL);
        const std::string caption = c.caption.value_or(QString()).toStdString();
        // The created_at read from the event is used to work out the other times, as the exact
        // moment can't be known beforehand. The outer times are milliseconds and the inner ones
        // text. A missing caption is an empty string outside but null inside, and a missing avatar
        // has no key outside but is null inside.
        const Json expected = {
            {"msgtype", "m.text"},
            {"body", "[Story 24h] " + caption},
            {"media_type", c.mediaType},
            {"url", c.mediaUrl.toStdString()},
            {"media_url", c.mediaUrl.toStdString()},
            {"caption", caption},
            {"background_color", "#1E1E2E"},
            {"author_id", me},
            {"author_name", name},
            {"created_at", created},
            {"expires_at", created + 86'400'000LL},
            {"expires_at_iso", localIso(created + 86'400'000LL).toStdString()},
            {"im.veska.story",
             {{"media_url", c.mediaUrl.toStdString()},
              {"caption", caption.empty() ? Json() : Json(caption)},
              {"author_id", me},
              {"author_name", name},
              {"author_avatar", nullptr},
              {"created_at", localIso(created).toStdString()},
              {"expires_at", localIso(created + 86'400'000LL).toStdString()}}},
        };
        // Comparing the dumps as text makes the order of the keys count as well as their values.
        EXPECT_EQ(content.dump(), expected.dump()) << "case " << i;
    }
}

TEST_F(SocialStoriesTest, AnAvatarAndADisplayNameGoWithTheStory)
{
    awaitTask(client().setDisplayName("Lan Phạm"));
    awaitTask(client().setAvatarUrl("mxc://localhost/lan"));
    const std::string id = awaitTask(social().publishStory(QStringLiteral("Hi"), QStringLiteral("mxc://localhost/a"))).toStdString();
    const Json content = StoryRoomReader(nioAsMe({"dump", QString::fromStdString(recorded("story_room_id"))}))
                             .event(id)["content"];
    EXPECT_EQ(content.value("author_name", ""), "Lan Phạm");
    // As the own profile gives it: the homeserver's download address.
    const std::string avatar = session().mxcToHttpUrl(QStringLiteral("mxc://localhost/lan")).toStdString();
    EXPECT_EQ(content.value("author_avatar", ""), avatar);
    EXPECT_EQ(content["im.veska.story"].value("author_avatar", ""), avatar);
    std::vector<std::string> keys;
    for (const auto& [key, value] : content.items())
        keys.push_back(key);
    // The keys from msgtype to author_name take indexes 0 to 8, so the avatar, when there is one,
    // goes to 9 and moves created_at to 10.
    EXPECT_EQ(keys[9], "author_avatar");
    EXPECT_EQ(keys[10], "created_at");
}

TEST_F(SocialStoriesTest, ABannedUserIsRefusedBeforeTheRoomAndAgainBeforeSending)
{
    const QString me = QString::fromStdString(ownId());
    const char* banned =
        "Tài khoản của bạn hiện đang bị hạn chế quyền đăng Tin 24h trên Mạng xã hội nội bộ bởi Quản trị viên Hệ thống.";
    // Runs the task to its end and hands back the refusal, or nothing if it succeeded. An
    // exception of another type passes through and fails the test.
    const auto refusal = [](QCoro::Task<QString> task) -> std::optional<SocialDeletionException> {
        try {
            awaitTask(std::move(task));
        } catch (const SocialDeletionException& error) {
            return error;
        }
        return std::nullopt;
    };

    testing::setSocialBan(me, true);
    const auto early = refusal(social().publishStory(QStringLiteral("Ảnh"), QStringLiteral("mxc://localhost/a")));
    ASSERT_TRUE(early);
    EXPECT_EQ(early->code(), SocialDeletionErrorCode::forbidden);
    EXPECT_EQ(early->message(), QString::fromUtf8(banned));
    EXPECT_EQ(nioAsMe({"request", "GET", "joined_rooms"})["joined_rooms"], Json::array())
        << "refused before any room was made";

    // The ban comes while the room is being made: the task has passed the first check by now.
    testing::setSocialBan(me, false);
    // A QCoro task runs from the call itself up to its first suspension, not from the await. That
    // is why a ban set on the next line falls between the two checks.
    QCoro::Task<QString> publishing = social().publishStory(QStringLiteral("Ảnh"), QStringLiteral("mxc://localhost/a"));
    testing::setSocialBan(me, true);
    const auto late = refusal(std::move(publishing));
    ASSERT_TRUE(late);
    EXPECT_EQ(late->message(), QString::fromUtf8(banned));
    const std::string storyRoom = recorded("story_room_id");
    ASSERT_FALSE(storyRoom.empty()) << "the second check comes after the room exists";
    EXPECT_TRUE(StoryRoomReader(nioAsMe({"dump", QString::fromStdString(storyRoom)})).ofType("app.social.story").empty());

    // The ban is lifted first, so that the refusal below can come only from the missing sign-in.
    testing::setSocialBan(me, false);
    awaitTask(session().logout());
    const auto signedOut = refusal(social().publishStory(std::nullopt, QStringLiteral("mxc://localhost/a")));
    ASSERT_TRUE(signedOut);
    EXPECT_EQ(signedOut->code(), SocialDeletionErrorCode::unauthenticated);
    EXPECT_EQ(signedOut->message(), QStringLiteral("Người dùng chưa đăng nhập Matrix."));
}

TEST_F(SocialStoriesTest, OnlyTheUsersOwnStoriesAreDeletedWhateverAuthorTheCallerNames)
{
    const QString own = QString::fromStdString(ownId());
    const QString mine = awaitTask(social().publishStory(QStringLiteral("Của tôi"), QStringLiteral("mxc://localhost/a")));
    const std::string storyRoom = recorded("story_room_id");
    // A colleague posts a story into a group we share.
    const std::string group = awaitTask(client().api()->createRoom({{"name", "Nhóm"}, {"preset", "public_chat"}}));
    // A fresh localpart keeps the registration from clashing with accounts already on the server.
    const QString peerLocalpart = QString::fromStdString(testing::uniqueLocalpart("lan"));
    ASSERT_FALSE(testing::registerPeerAccount(server_.url().toString(), peerLocalpart, QStringLiteral("pw-lan")).isEmpty());
    ASSERT_TRUE(testing::nioPeerSucceeded(nio(peerLocalpart, QStringLiteral("pw-lan"), {"join", QString::fromStdString(group)})));
    const testing::ProcessResult sent = nio(peerLocalpart, QStringLiteral("pw-lan"),
                                            {"send", QString::fromStdString(group), "app.social.story",
                                             R"({"body": "[Story 24h] Của Lan", "media_url": "mxc://localhost/b"})"});
    ASSERT_TRUE(testing::nioPeerSucceeded(sent));
    const QString theirs = QString::fromUtf8(sent.standardOutput).trimmed();
    // The story must have reached the local database before deletion is tried, so that the refusal
    // rests on an event whose sender is known.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        return client().database().event(group, theirs.toStdString()).has_value();
    }));

    struct Refused {
        std::optional<QString> author;
        QString story;
    };
    // Naming no author, or naming oneself, doesn't help with a colleague's story. The last row
    // shows that the named author counts too: even one's own story is refused when another user is
    // named.
    const Refused refused[] = {
        {std::nullopt, theirs},
        {own, theirs},
        {QStringLiteral("@lan:localhost"), mine},
    };
    for (const Refused& r : refused) {
        try {
            awaitTask(social().deleteStory(r.author, r.story));
            ADD_FAILURE() << "deleted " << r.story.toStdString();
        } catch (const SocialDeletionException& error) {
            EXPECT_EQ(error.code(), SocialDeletionErrorCode::forbidden);
            EXPECT_EQ(error.message(), QStringLiteral("Bạn chỉ có thể xóa Tin 24h của chính mình."));
        }
    }
    awaitTask(social().deleteStory(own, mine));
    // A story kept only on this device is only marked deleted.
    awaitTask(social().deleteStory(std::nullopt, QStringLiteral("story_local_1")));

    const StoryRoomReader reader(nioAsMe({"dump", QString::fromStdString(storyRoom)}));
    const std::vector<Json> redactions = reader.ofType("m.room.redaction");
    // One redaction in all: neither the refused attempts nor the story with a local id may send
    // one.
    ASSERT_EQ(redactions.size(), 1u);
    const Json& redaction = redactions.front();
    // Depending on the room version, the redacted id stands on the event itself or inside its
    // content, so both places are read.
    EXPECT_EQ(redaction.value("redacts", redaction["content"].value("redacts", "")), mine.toStdString());
    EXPECT_EQ(redaction["content"].value("reason", ""), "story_deleted_by_author");
    const std::vector<Json> groupRedactions =
        StoryRoomReader(nioAsMe({"dump", QString::fromStdString(group)})).ofType("m.room.redaction");
    EXPECT_TRUE(groupRedactions.empty()) << "the colleague's story stays";
    const Json deleted = serverAccountData("im.veska.social.comments_index")["deleted_ids"];
    // The latest deletion comes first, and the local story was deleted after the published one.
    EXPECT_EQ(deleted, Json::array({"story_local_1", mine.toStdString()}));
}

using SocialStoryRoomTest = SocialReactionRoomTest;

// A story in a shared room, as a copy of it would be: the sender is read from the event, also when encrypted.
TEST_P(SocialStoryRoomTest, AStoryInASharedRoomIsDeletedOnlyByItsSender)
{
    const QString theirs = peerSends("app.social.story", {{"body", "[Story 24h] Của Lan"}});
    // Sent through the app's own client, as deletion must also recognise the sender of an event
    // this account encrypted itself.
    const QString mine = QString::fromStdString(awaitTask(sendSocialRoomEvent(
        &client(), room_, "app.social.story", {{"body", "[Story 24h] Của tôi"}, {"author_id", own_}})));
    try {
        awaitTask(social().deleteStory(std::nullopt, theirs));
        ADD_FAILURE() << "deleted the colleague's story";
    } catch (const SocialDeletionException& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Bạn chỉ có thể xóa Tin 24h của chính mình."));
    }
    // No author is named, so the sender of the event alone has to allow the deletion.
    awaitTask(social().deleteStory(std::nullopt, mine));
    const Json redactions = ownEventsReadByPeer("m.room.redaction", 1);
    ASSERT_EQ(redactions.size(), 1u);
    EXPECT_EQ(redactions[0].value("redacts", ""), mine.toStdString());
    EXPECT_EQ(redactions[0]["content"].value("reason", ""), "story_deleted_by_author");
}

// Both values of the parameter run, and the names end in "clear" or "encrypted" instead of a bare
// index.
INSTANTIATE_TEST_SUITE_P(ClearAndEncrypted, SocialStoryRoomTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "encrypted" : "clear"; });

} // namespace
} // namespace tessaly::core

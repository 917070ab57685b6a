/*
 * Feeds hand-made room events to the social timeline and checks the posts, comments and stories
 * that come out. A test makes rooms with wall() or room(), passes events to read(), and looks at
 * run_.result. Results gather in run_ over several reads, which the tests on copies rely on; table
 * tests call restart() before each row so that no row sees the one before. Event times are given
 * in seconds from kBaseTs, while times inside the content are milliseconds or ISO text.
 */
#include "social_timeline_fixture.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// Adds to the timeline fixture what assembling needs: story events, a fresh run within one test,
// and expected media addresses.
class SocialAssembly : public SocialTimelineFixture {
protected:
    // The given fields go into the im.veska.story block, while the outer content holds just a
    // body.
    static SocialRoomEvent story(const std::string& id, const std::string& sender, long long at, Json fields)
    {
        return event(id, "app.social.story", sender, at, {{"body", "story"}, {"im.veska.story", fields}});
    }

    // googletest calls SetUp once per test, not once per table row, so it is called again here to
    // prepare the new run. Rooms made earlier in the test stay usable.
    void restart()
    {
        run_ = SocialTimelineRun{};
        SetUp();
    }

    // Dereferences the result unchecked, so the path must make a valid mxc address.
    static QString media(const char* path) { return *MatrixSocialService::socialMediaUrl(QStringLiteral("mxc://example.org/") + QLatin1String(path)); }
};

TEST_F(SocialAssembly, StoriesLastUntilTheirExpiryOrADayAfterSending)
{
    const auto storyRoom = wall("!story:example.org", "story");
    // run_.now is one hour after the base time.
    const long long hour = 3600;
    // With the run's clock at one hour after the base, this lies an hour ahead. The next one is
    // hour * 500 = 1,800,000 ms after the base, so half an hour gone.
    const QString later = QDateTime::fromMSecsSinceEpoch(kBaseTs + 2 * hour * 1000).toString(Qt::ISODateWithMs);
    const QString earlier = QDateTime::fromMSecsSinceEpoch(kBaseTs + hour * 500).toString(Qt::ISODateWithMs);
    // "ms gone" expires exactly at the run's clock, which shows that a story is no longer shown at
    // the very moment it ends. Without a readable expiry the sending time counts: sent at -22
    // hours and seen at +1 it is 23 hours old and still shown, sent at -24 it is 25 hours old and
    // gone.
    const std::vector<std::tuple<const char*, long long, Json, bool>> cases = {
        {"ms ahead", 0, {{"expires_at", kBaseTs + 2 * hour * 1000}}, true},
        {"ms gone", 0, {{"expires_at", kBaseTs + hour * 1000}}, false},
        {"iso ahead", 0, {{"expires_at", later.toStdString()}}, true},
        {"iso gone", 0, {{"expires_at", earlier.toStdString()}}, false},
        {"unreadable text, sent an hour ago", 0, {{"expires_at", "soon"}}, true},
        {"none, sent 23 hours before", -22 * hour, Json::object(), true},
        {"none, sent 25 hours before", -24 * hour, Json::object(), false},
    };
    for (const auto& [label, sentAt, fields, shown] : cases) {
        restart();
        Json data = fields;
        // Each story gets the same picture, so that the rows differ only in their times.
        data["url"] = "mxc://example.org/pic";
        read(storyRoom, {story("$s", kOwner, sentAt, data)});
        EXPECT_EQ(run_.result.stories.size(), shown ? 1 : 0) << label;
    }
}

TEST_F(SocialAssembly, CopiesCollapseWithinTheirWindowsAndNoFurther)
{
    const auto first = wall("!wall:example.org");
    const auto second = room("!group:example.org");
    const auto storyRoom = wall("!story:example.org", "story");
    const Json picture{{"url", "mxc://example.org/pic"}, {"caption", "Biển"}};
    const Json words{{"content", "cùng một câu"}};
    // The window includes its last second: copies 60 seconds apart collapse into one, and at 61
    // both stay. Comments do the same at 5 and 6 seconds, posts at 30 and 31.
    const std::vector<std::tuple<const char*, long long, size_t>> stories = {{"60 s", 60, 1}, {"61 s", 61, 2}};
    for (const auto& [label, apart, count] : stories) {
        restart();
        read(storyRoom, {story("$s1", kOwner, 0, picture), story("$s2", kOwner, apart, picture)});
        EXPECT_EQ(run_.result.stories.size(), count) << "story " << label;
    }
    const std::vector<std::tuple<const char*, long long, size_t>> comments = {{"5 s", 5, 1}, {"6 s", 6, 2}};
    for (const auto& [label, apart, count] : comments) {
        restart();
        const auto reply = [&words](const std::string& id, long long at) {
            return event(id, "app.social.comment", kPeer, at,
                         {{"body", "x"}, {"m.relates_to", {{"event_id", "$p"}}}, {"im.veska.comment", words}});
        };
        // The post and both comments go in with one read; the comments come at 10 and at 15 or 16
        // seconds, so only their distance changes.
        read(first, {post("$p", kOwner, 0), reply("$c1", 10), reply("$c2", 10 + apart)});
        EXPECT_EQ(run_.result.commentsByPost.value(QStringLiteral("$p")).size(), count) << "comment " << label;
    }
    // A post copied to a group room without an origin: the same author, text and (no) group.
    const std::vector<std::tuple<const char*, long long, size_t>> posts = {{"30 s", 30, 1}, {"31 s", 31, 2}};
    for (const auto& [label, apart, count] : posts) {
        restart();
        // The two rooms are read one after the other within the same run, so the second read has
        // to find the copy among the posts already gathered.
        read(first, {post("$a", kOwner, 0, words)});
        read(second, {post("$b", kOwner, apart, {{"content", "cùng một câu"}, {"group_id", "!wall:example.org"}})});
        EXPECT_EQ(run_.result.posts.size(), count) << "post " << label;
    }
}

TEST_F(SocialAssembly, AConfirmedCopyReplacesALocalOneAndMoreLikesWin)
{
    const auto first = wall("!wall:example.org");
    const auto second = wall("!other:example.org");
    // The origin_post_id becomes the id of the post, which marks it as one known only locally so
    // far.
    read(first, {post("$local", kOwner, 0, {{"origin_post_id", "post_17"}, {"content", "bài"}})});
    ASSERT_EQ(postIds(), QStringList{QStringLiteral("post_17")});
    // The same author and text ten seconds later, but under a real event id: this copy takes the
    // place of the local one instead of being dropped as the later of two.
    read(second, {post("$confirmed", kOwner, 10, {{"content", "bài"}})});
    EXPECT_EQ(postIds(), QStringList{QStringLiteral("$confirmed")});
    // This copy also lies within 30 seconds of the others. Its reaction comes in the same read, so
    // it has one like against none and replaces a post that was already confirmed.
    read(first, {post("$liked", kOwner, 20, {{"content", "bài"}}), reaction("$r", kPeer, 21, "$liked", "👍")});
    EXPECT_EQ(postIds(), QStringList{QStringLiteral("$liked")});
}

TEST_F(SocialAssembly, DocumentsBecomeFilesAndOnlyHomeserverMediaIsShown)
{
    // The local variable hides the fixture's method of the same name, hence the explicit this.
    const auto wall = this->wall("!wall:example.org");
    // Types belong to addresses by position, and the fifth address has none. Leaving out the
    // foreign picture in third place must not shift them: the clip still has to get "video/mp4".
    // The attached document is named in both lists and must appear once, as a file.
    read(wall, {post("$p", kOwner, 0,
                     {{"media_urls", {"mxc://example.org/pic", "mxc://example.org/report", "https://elsewhere.example/x.png",
                                      "mxc://example.org/clip", "mxc://example.org/attached"}},
                      {"media_types", {"image", "application/pdf", "image", "video/mp4"}},
                      {"file_attachments", {{{"url", "mxc://example.org/attached"}, {"name", "hợp đồng.docx"}},
                                            {{"url", "https://elsewhere.example/y.pdf"}, {"name", "y.pdf"}}}}})});
    const PostDto* p = postById(QStringLiteral("$p"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->mediaUrls(), (QStringList{media("pic"), media("clip")}));
    EXPECT_EQ(p->mediaTypes(), (QStringList{QStringLiteral("image"), QStringLiteral("video")}));
    QStringList files;
    for (const SocialFileAttachment& file : p->fileAttachments())
        files << file.name() + u'@' + file.url();
    // Files declared as attachments come first, then documents found among the media. The report
    // has no name of its own and takes the last part of its address; the attachment on a foreign
    // host is left out.
    EXPECT_EQ(files, (QStringList{QStringLiteral("hợp đồng.docx@") + media("attached"), QStringLiteral("report@") + media("report")}));
}

TEST_F(SocialAssembly, GroupsComeFromTheRoomAndVisibilityFromItsPartition)
{
    const auto group = room("!group:example.org", {stateEvent("m.room.name", {{"name", "Phòng kế toán"}})});
    const auto page = room("!page:example.org", {stateEvent("m.room.create", {{"creator", kOwner}, {"type", "app.social.page"}}),
                                                 stateEvent("m.room.name", {{"name", "Trang tin"}})});
    const auto personal = wall("!wall:example.org");
    const auto friends = wall("!friends:example.org", "friends");
    const std::optional<QString> none;
    // The columns are the room, the flag handed to read(), the post's own fields, then the
    // expected group id, group name and visibility. The rooms are held by pointer, so they must
    // outlive the table.
    const std::vector<std::tuple<const platform::matrix::Room*, bool, Json, std::optional<QString>, std::optional<QString>,
                                 PostVisibility>>
        cases = {
            {&group, false, Json::object(), QStringLiteral("!group:example.org"), QStringLiteral("Phòng kế toán"), PostVisibility::PUBLIC},
            {&group, false, {{"group_id", "!elsewhere:example.org"}, {"group_name", "Khác"}}, QStringLiteral("!group:example.org"),
             QStringLiteral("Khác"), PostVisibility::PUBLIC},
            {&page, true, Json::object(), QStringLiteral("!page:example.org"), QStringLiteral("Trang tin"), PostVisibility::PUBLIC},
            {&personal, true, {{"group_id", "!group:example.org"}}, none, none, PostVisibility::PUBLIC},
            {&friends, true, Json::object(), none, none, PostVisibility::CLOSE_FRIENDS},
            {&friends, true, {{"visibility", "public"}}, none, none, PostVisibility::PUBLIC},
        };
    for (const auto& [target, social, fields, groupId, groupName, visibility] : cases) {
        restart();
        read(*target, {post("$p", kOwner, 0, fields)}, social);
        // Stops here when the post is missing, since the next line takes it by index.
        ASSERT_EQ(run_.result.posts.size(), 1) << target->id();
        const PostDto& p = run_.result.posts.at(0);
        EXPECT_EQ(p.groupId(), groupId) << target->id() << fields.dump();
        EXPECT_EQ(p.groupName(), groupName) << target->id() << fields.dump();
        EXPECT_EQ(p.visibility(), visibility) << target->id() << fields.dump();
    }
}

TEST_F(SocialAssembly, CreationTimesAreMillisecondsOrIsoTextElseTheServerTime)
{
    const auto wall = this->wall("!wall:example.org");
    const QDateTime sent = QDateTime::fromMSecsSinceEpoch(kBaseTs);
    const QDateTime claimed = QDateTime::fromMSecsSinceEpoch(kBaseTs - 3'600'000);
    // The claimed time is an hour before the server's, so the two can't be mistaken for each
    // other. Milliseconds are accepted as a number or as digits in a string; zero and unreadable
    // text fall back to the server's time.
    const std::vector<std::pair<Json, QDateTime>> cases = {
        {{{"created_at", kBaseTs - 3'600'000}}, claimed},
        {{{"created_at", std::to_string(kBaseTs - 3'600'000)}}, claimed},
        {{{"created_at", claimed.toString(Qt::ISODateWithMs).toStdString()}}, claimed},
        {{{"created_at", 0}}, sent},
        {{{"created_at", "hôm qua"}}, sent},
    };
    for (const auto& [fields, expected] : cases) {
        restart();
        read(wall, {post("$p", kOwner, 0, fields)});
        EXPECT_EQ(run_.result.posts.at(0).createdAt().dateTime(), expected) << fields.dump();
    }
}

TEST_F(SocialAssembly, AuthorsWithoutUsableNamesShowTheirLocalpartAndAtMostFiveAreFetched)
{
    const auto group = room("!group:example.org");
    std::vector<SocialRoomEvent> events;
    for (int i = 0; i < 8; ++i) {
        const std::string sender = "@nobody" + std::to_string(i) + ":example.org";
        // "Tôi" is sent as the name by all eight, and it is not usable as one: the localpart has
        // to appear in its place.
        events.push_back(post("$p" + std::to_string(i), sender, i, {{"author_name", "Tôi"}}));
    }
    events.push_back(post("$named", "@named:example.org", 20,
                          {{"author_name", "Chị Lan"}, {"author_avatar", "mxc://example.org/face"}}));
    read(group, events, false);

    // Eight authors lack a usable name, yet a single read starts no more than five profile
    // fetches. Those left out still have a name to show, their localpart.
    EXPECT_EQ(run_.profileFetches.size(), 5);
    EXPECT_EQ(postById(QStringLiteral("$p3"))->author().displayName(), QStringLiteral("nobody3"));
    EXPECT_EQ(postById(QStringLiteral("$named"))->author().displayName(), QStringLiteral("Chị Lan"));
    EXPECT_EQ(postById(QStringLiteral("$named"))->author().avatarUrl(), media("face"));
}

TEST_F(SocialAssembly, AuthorsAreWhoSentTheEventWhateverTheContentNames)
{
    // A member event is about the user who sent it, so the same id is passed twice.
    const auto member = [](const std::string& user, Json profile) {
        profile["membership"] = "join";
        return stateEvent("m.room.member", profile, user, user);
    };
    // Senders of this test alone: the service keeps the profiles it fetched for others.
    const char* lan = "@lan:example.org";
    const auto group = room("!group:example.org", {member(lan, {{"displayname", "Lan Phạm"}, {"avatar_url", "mxc://example.org/lan"}}),
                                                   member("@bare:example.org", Json::object()),
                                                   member(kMe, {{"displayname", "An Thật"}})});
    // A name and picture that belong to neither of the senders they are used for.
    const Json forged{{"author_name", "Nguyễn Văn An"}, {"author_avatar", "mxc://example.org/an"}};
    struct Case {
        const char* sender;
        Json fields;
        QString name;
        std::optional<QString> avatar;
        bool verified;
    };
    // The unverified mark goes with a name taken from the content of a sender without a member
    // event. @odd has no member event either, but his name and avatar aren't strings, so his
    // localpart is shown and nothing unproven is claimed. The user's own content wins over his
    // member event: "An", not "An Thật".
    const std::vector<Case> cases = {
        // A member is shown as his member event says, with or without a name of his own.
        {lan, forged, QStringLiteral("Lan Phạm"), media("lan"), true},
        {"@bare:example.org", forged, QStringLiteral("bare"), std::nullopt, true},
        // Someone the room holds no member event of: his content is all there is, and vouches for nothing.
        {"@stranger:example.org", {{"author_name", "Chị Lan"}, {"author_avatar", "mxc://example.org/face"}},
         QStringLiteral("Chị Lan"), media("face"), false},
        {"@odd:example.org", {{"author_name", 42}, {"author_avatar", {{"url", "mxc://example.org/face"}}}},
         QStringLiteral("odd"), std::nullopt, true},
        // The user's own events carry the name and picture he chose.
        {kMe, {{"author_name", "An"}, {"author_avatar", "mxc://example.org/me"}}, QStringLiteral("An"), media("me"), true},
    };
    for (const Case& c : cases) {
        restart();
        Json story = c.fields;
        story["url"] = "mxc://example.org/pic";
        // The same sender and fields go into a post, a comment on it and a story, because all
        // three must settle on the same author.
        read(group, {post("$p", c.sender, 0, c.fields),
                     event("$c", "app.social.comment", c.sender, 1,
                           {{"body", "x"}, {"m.relates_to", {{"event_id", "$p"}}}, {"im.veska.comment", c.fields}}),
                     this->story("$s", c.sender, 2, story)},
             false);
        const PostDto* p = postById(QStringLiteral("$p"));
        ASSERT_NE(p, nullptr) << c.sender;
        EXPECT_EQ(p->author().displayName(), c.name) << c.sender;
        EXPECT_EQ(p->author().avatarUrl(), c.avatar) << c.sender;
        EXPECT_EQ(p->author().isVerified(), c.verified) << c.sender;
        const QList<PostComment> comments = run_.result.commentsByPost.value(QStringLiteral("$p"));
        ASSERT_EQ(comments.size(), 1) << c.sender;
        EXPECT_EQ(comments.at(0).authorName(), c.name) << c.sender;
        EXPECT_EQ(comments.at(0).authorAvatar(), c.avatar) << c.sender;
        ASSERT_EQ(run_.result.stories.size(), 1) << c.sender;
        EXPECT_EQ(run_.result.stories.at(0).authorId, QString::fromLatin1(c.sender));
        EXPECT_EQ(run_.result.stories.at(0).authorName, c.name) << c.sender;
        EXPECT_EQ(run_.result.stories.at(0).authorAvatar, c.avatar) << c.sender;
    }
}

TEST_F(SocialAssembly, TextsAndNamesThatAreNoStringsCountAsAbsent)
{
    const auto group = room("!group:example.org", {stateEvent("m.room.name", {{"name", "Phòng kế toán"}})});
    // Each field holds an object, a number or a list where text is expected. Such a value must
    // neither throw nor be shown as JSON text, but give way to the next source, as if the key were
    // missing.
    read(group, {post("$p", kMe, 0, {{"content", {{"text", "giả"}}}, {"group_name", 7}, {"location", {"Hà Nội"}},
                                       {"author_name", {{"n", 1}}}}),
                 event("$c", "app.social.comment", kPeer, 1,
                       {{"body", "Bình luận thật"},
                        {"m.relates_to", {{"event_id", "$p"}}},
                        {"im.veska.comment", {{"content", {1, 2}}, {"reply_to_author_name", 5}}}}),
                 story("$s", kPeer, 2, {{"url", "mxc://example.org/pic"}, {"caption", {{"x", 1}}}})},
         false);
    const PostDto* p = postById(QStringLiteral("$p"));
    ASSERT_NE(p, nullptr);
    // With the content unusable, the text comes from the event's body; the comment below falls
    // back in the same way.
    EXPECT_EQ(p->content(), QStringLiteral("post $p"));
    // The number given as group_name is passed over for the name the room itself has.
    EXPECT_EQ(p->groupName(), QStringLiteral("Phòng kế toán"));
    EXPECT_EQ(p->location(), std::nullopt);
    // The user's own events normally show the name they carry; without a usable one his localpart
    // is left.
    EXPECT_EQ(p->author().displayName(), QStringLiteral("me"));
    const QList<PostComment> comments = run_.result.commentsByPost.value(QStringLiteral("$p"));
    ASSERT_EQ(comments.size(), 1);
    EXPECT_EQ(comments.at(0).content(), QStringLiteral("Bình luận thật"));
    EXPECT_EQ(comments.at(0).replyToAuthorName(), std::nullopt);
    ASSERT_EQ(run_.result.stories.size(), 1);
    // The story itself stays, as its picture is still valid; it just has no caption.
    EXPECT_EQ(run_.result.stories.at(0).caption, std::nullopt);
}

} // namespace
} // namespace tessaly::core

/*
 * Publishes and edits social posts against a homeserver and checks each outcome from several
 * sides: the returned post, the `app.social.post` event in the room's timeline, and the list of
 * personal posts kept in account data. A post without a target goes to the own wall or, when it is
 * ONLY_ME, into that list alone; a post with a target goes to that room and is not kept. Refusals
 * are compared by error code and by the full text. The peer joins the own wall before its timeline
 * is read.
 */
#include "platform/matrix/matrix_error.h"
#include "tests/core/social/social_actions_fixture.h"

#include <QRegularExpression>

namespace tessaly::core {
namespace {

using Code = SocialDeletionErrorCode;

const QString kBanned = QStringLiteral(
    "Tài khoản của bạn hiện đang bị hạn chế quyền đăng bài trên Mạng xã hội nội bộ bởi Quản trị viên Hệ thống.");
// A page where the user's level is too low and a page the user is only invited to are both refused
// with this text.
const QString kAnnouncementOnly = QStringLiteral("Trang / Tường nhóm này đang ở chế độ Kênh thông báo: Chỉ Quản trị "
                                                 "viên hoặc Biên tập viên mới có quyền đăng bài.");

PostPublication publication(const char* text, PostVisibility visibility = PostVisibility::PUBLIC,
                            std::optional<QString> target = std::nullopt)
{
    return {.content = QString::fromUtf8(text), .targetGroupRoomId = std::move(target), .visibility = visibility};
}

// Keeps the stored order, which the tests compare. An entry without an ID counts as an empty
// string, so the size is still the number of posts.
Json storedPostIds(const Json& myPosts)
{
    Json ids = Json::array();
    for (const Json& post : myPosts.value("posts", Json::array()))
        ids.push_back(post.value("id", ""));
    return ids;
}

using SocialPublishDevserverTest = SocialActionsDevserverTest;

TEST_F(SocialPublishDevserverTest, PostsGoWhereTheirTargetSaysAndOnlyPersonalOnesAreKept)
{
    // Forty kept posts: the next one pushes the oldest out. Private ones, which the wall re-sync leaves alone.
    const Json author = {{"id", own.toStdString()}, {"matrixId", own.toStdString()}, {"isVerified", true}};
    Json kept = Json::array();
    for (int i = 0; i < 40; ++i)
        kept.push_back({{"id", "old_" + std::to_string(i)}, {"content", "cũ"}, {"visibility", "ONLY_ME"}, {"author", author}});
    awaitTask(client().api()->setAccountData(own.toStdString(), "im.veska.social.my_posts", {{"posts", kept}}));
    // The forty have to reach the client before the first publication, so that it starts from a
    // full list.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [] { return MatrixSocialService::loadPersonalPostsFromAccountData().size() == 40; }));

    PostPublication open = publication("Chào buổi sáng #sang");
    open.hashtags = {QStringLiteral("#sang")};
    open.mediaUrls = {QStringLiteral("mxc://localhost/p1")};
    open.mentions = {peerId};
    const PostDto published = awaitTask(social().publishPost(open));
    const PostDto onlyMe = awaitTask(social().publishPost(publication("Chỉ mình tôi", PostVisibility::ONLY_ME)));
    // A target of nothing but spaces counts as no target, so this one is to land on the own wall
    // as well.
    const PostDto blankTarget = awaitTask(social().publishPost(publication("Không đích", PostVisibility::PUBLIC, QStringLiteral("   "))));

    const QString wall = QString::fromStdString(awaitTask(social().ensureMySocialRoom(false, QStringLiteral("public"))).value_or(""));
    ASSERT_FALSE(wall.isEmpty());
    EXPECT_TRUE(published.id().startsWith(u'$'));
    EXPECT_EQ(published.roomId(), wall);
    EXPECT_EQ(blankTarget.roomId(), wall);
    EXPECT_FALSE(published.groupId());
    // Only an mxc URL without a file extension was given; the media type is then taken to be an
    // image.
    EXPECT_EQ(published.mediaTypes(), QStringList{QStringLiteral("image")});
    EXPECT_EQ(published.viewsCount(), 1);
    EXPECT_TRUE(published.author().isVerified());
    EXPECT_EQ(published.author().matrixId(), own);
    // A post kept private never becomes a Matrix event, so it gets a local ID of this form instead
    // of one starting with $.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^post_\\d+_\\d+$")).match(onlyMe.id()).hasMatch()) << onlyMe.id().toStdString();
    EXPECT_FALSE(onlyMe.roomId());

    peerJoins(wall);
    const Json events = timeline(wall);
    EXPECT_EQ(eventsOfType(events, "app.social.post").size(), 2u) << "the private post never leaves the device";
    const Json sent = eventById(events, published.id());
    ASSERT_TRUE(sent.is_object()) << events.dump();
    const Json& content = sent["content"];
    // The whole key list is compared, so a key added to the event or dropped from it fails here.
    EXPECT_EQ(keysOf(content), (std::vector<std::string>{"msgtype", "body", "formatted_body", "format", "attachments",
                                                         "media_urls", "visibility", "tags", "hashtags", "mentions",
                                                         "author_id", "author_name", "created_at", "created_at_iso",
                                                         "m.mentions", "im.veska.post"}));
    // The nested payload holds location and feeling even though this post sets neither. Its
    // visibility is spelt in capitals, the outer one in small letters.
    EXPECT_EQ(keysOf(content["im.veska.post"]),
              (std::vector<std::string>{"content", "media_urls", "media_types", "location", "feeling", "hashtags", "mentions",
                                        "author_id", "author_name", "author_avatar", "visibility", "created_at"}));
    EXPECT_EQ(content["body"], "Chào buổi sáng #sang");
    EXPECT_EQ(content["visibility"], "public");
    EXPECT_EQ(content["im.veska.post"]["visibility"], "PUBLIC");
    EXPECT_EQ(content["author_id"], own.toStdString());
    EXPECT_EQ(content["author_name"], published.author().displayName().value_or(QString()).toStdString());
    EXPECT_EQ(content["m.mentions"], (Json{{"user_ids", {peerId.toStdString()}}}));
    EXPECT_EQ(content["created_at"], published.createdAt().dateTime().toMSecsSinceEpoch());

    const Json stored = accountDataOnServer("im.veska.social.my_posts");
    const Json ids = storedPostIds(stored);
    ASSERT_EQ(ids.size(), 40u);
    // The newest comes first: 40 kept and 3 new make 43, and the cap of 40 cuts old_37, old_38 and
    // old_39, leaving old_0 to old_36 behind the new ones.
    EXPECT_EQ(Json(ids.begin(), ids.begin() + 3),
              (Json{blankTarget.id().toStdString(), onlyMe.id().toStdString(), published.id().toStdString()}));
    EXPECT_EQ(ids.back(), "old_36") << "the three oldest fell out";
    EXPECT_TRUE(stored["updated_at"].is_string());
}

TEST_F(SocialPublishDevserverTest, AWallPostIsPublicAndNamesItsGroupWhateverTheVisibility)
{
    const QString page = peerPage(0, {{"posting_mode", "ALL_MEMBERS"}});
    // The target is padded with a space on each side and still has to be found, so the padding
    // must not reach the room lookup.
    const PostDto onWall =
        awaitTask(social().publishPost(publication("Lịch họp", PostVisibility::FOLLOWERS, u' ' + page + u' ')));
    EXPECT_EQ(onWall.roomId(), page);
    EXPECT_EQ(onWall.groupId(), page);
    EXPECT_EQ(onWall.groupName(), QStringLiteral("Trang Kế toán"));
    // The returned post keeps the visibility that was asked for, while the event on the wall says
    // public; the two can't stand in for each other.
    EXPECT_EQ(onWall.visibility(), PostVisibility::FOLLOWERS);

    const Json content = eventById(timeline(page), onWall.id())["content"];
    EXPECT_EQ(content["visibility"], "public");
    EXPECT_EQ(content["group_id"], page.toStdString());
    EXPECT_EQ(content["group_name"], "Trang Kế toán");
    EXPECT_EQ(content["im.veska.post"]["visibility"], "PUBLIC");
    EXPECT_EQ(content["im.veska.post"]["group_id"], page.toStdString());
    EXPECT_THROW(accountDataOnServer("im.veska.social.my_posts"), platform::matrix::MatrixError) << "a wall post is not kept";
}

TEST_F(SocialPublishDevserverTest, PostingIsRefusedWithTheTextTheUserReads)
{
    // 49 is one short: the same page takes a post further down, once the level is 50.
    const QString announcements = peerPage(49, {{"posting_mode", "ADMINS_ONLY"}});
    // $0 stands for the room made by the plan's first step, so the config lands in it. The mode
    // lets all members post, which leaves the missing membership as the reason to refuse.
    const Json invitePlan = Json::array({{{"create", "Trang mời"}, {"invite", own.toStdString()}, {"creation_type", "app.social.page"}},
                                         {{"room", "$0"}, {"type", "app.social.page.config"}, {"state_key", ""},
                                          {"content", {{"posting_mode", "ALL_MEMBERS"}}}}});
    const QString invitedOnly = peerPlays({}, invitePlan).value(0);
    // The invitation has to reach the client first, or the page would be an unknown room and be
    // refused with roomNotFound.
    ASSERT_TRUE(clientSees(invitedOnly, [](const platform::matrix::Room& room) { return room.membership() == "invite"; }));

    using Publish = std::function<QCoro::Task<PostDto>()>;
    // Wraps the call so that filling the table publishes nothing; each case starts when the loop
    // calls it. The room is captured by value because the callable outlives the argument.
    const auto to = [](const QString& room) -> Publish {
        return [room] { return social().publishPost(publication("Thông báo", PostVisibility::PUBLIC, room)); };
    };
    const std::vector<std::tuple<const char*, Publish, Code, QString>> refusals = {
        {"announcement page at 49", to(announcements), Code::forbidden, kAnnouncementOnly},
        {"page only invited to", to(invitedOnly), Code::forbidden, kAnnouncementOnly},
        {"room unknown", to(QStringLiteral("!nowhere:localhost")), Code::roomNotFound,
         QStringLiteral("Không tìm thấy phòng nhóm hoặc Trang Matrix để đăng bài.")},
    };
    for (const auto& [situation, publish, code, message] : refusals) {
        EXPECT_EQ(refusalOf(publish()), std::make_pair(code, message)) << situation;
    }
    // For a room the client doesn't know this check answers yes, though publishing there was just
    // refused; a yes alone doesn't mean that the post will go out.
    EXPECT_TRUE(MatrixSocialService::canUserPostToSocialWall(QStringLiteral("!nowhere:localhost")));

    setLevel(announcements, 50);
    EXPECT_TRUE(awaitTask(to(announcements)()).id().startsWith(u'$'));
    EXPECT_EQ(eventsOfType(timeline(announcements), "app.social.post").size(), 1u);

    // The ban comes last because it refuses the posts and edits after it. The edit names a made-up
    // event ID and still gets the ban text, so the ban takes precedence over anything wrong with
    // the post.
    testing::setSocialBan(own, true);
    EXPECT_EQ(refusalOf(social().publishPost(publication("Bị cấm"))), std::make_pair(Code::forbidden, kBanned));
    EXPECT_EQ(refusalOf(social().editPublicPost(QStringLiteral("$x"), announcements, PostDto({.id = QStringLiteral("$x"), .author = PostAuthorDto({})}))),
              std::make_pair(Code::forbidden, kBanned));
}

TEST_F(SocialPublishDevserverTest, AnEditReplacesTheOwnPostAndKeepsItsOldLegacyKeys)
{
    PostPublication first = publication("Bản đầu");
    first.feeling = QStringLiteral("vui");
    first.location = QStringLiteral("Hà Nội");
    const PostDto post = awaitTask(social().publishPost(first));
    const QString wall = *post.roomId();
    PostDto changed = post.copyWith({.content = QStringLiteral("Bản sửa"), .hashtags = QStringList{QStringLiteral("#moi")}, .isEdited = true});
    awaitTask(social().editPublicPost(post.id(), wall, changed));
    // An edit of a post whose event cannot be read is still sent, its legacy payload built from the post alone.
    awaitTask(social().editPublicPost(QStringLiteral("$unreadable"), wall, changed));

    peerJoins(wall);
    const Json events = timeline(wall);
    Json edits = Json::array();
    for (const Json& event : eventsOfType(events, "app.social.post")) {
        if (event["content"].contains("m.new_content"))
            edits.push_back(event["content"]);
    }
    ASSERT_EQ(edits.size(), 2u) << events.dump();
    const Json& edit = edits[0];
    // The starred body is for clients that don't know edits; the real text is in m.new_content.
    EXPECT_EQ(edit["body"], "* Bản sửa");
    EXPECT_EQ(edit["m.relates_to"], (Json{{"rel_type", "m.replace"}, {"event_id", post.id().toStdString()}}));
    EXPECT_EQ(edit["m.new_content"]["body"], "Bản sửa");
    EXPECT_TRUE(edit["m.new_content"]["updated_at"].is_string());
    EXPECT_FALSE(edit["m.new_content"].contains("m.relates_to"));
    const Json& legacy = edit["im.veska.post"];
    EXPECT_EQ(legacy["content"], "Bản sửa");
    EXPECT_EQ(legacy["hashtags"], (Json{"#moi"}));
    EXPECT_EQ(legacy["feeling"], "vui") << "a key the edit does not set stays";
    EXPECT_EQ(legacy["file_attachments"], Json::array());
    EXPECT_TRUE(legacy["updated_at"].is_string());
    // Both calls passed the same post, so the feeling in the first edit came from the original
    // event's payload, which the second had no way to read.
    EXPECT_FALSE(edits[1]["im.veska.post"].contains("feeling"));
    EXPECT_EQ(edits[1]["im.veska.post"]["content"], "Bản sửa");

    EXPECT_TRUE(awaitTask(social().updatePersonalPostInAccountData(changed)));
    const Json stored = accountDataOnServer("im.veska.social.my_posts");
    EXPECT_EQ(stored["posts"][0]["content"], "Bản sửa");
    EXPECT_FALSE(awaitTask(social().updatePersonalPostInAccountData(PostDto({.id = QStringLiteral("post_gone"), .author = PostAuthorDto({})}))));
    // The result says whether the post was found, not whether anything was written: a miss returns
    // false and still stores the list with a new updated_at.
    EXPECT_NE(accountDataOnServer("im.veska.social.my_posts")["updated_at"], stored["updated_at"]);
}

TEST_F(SocialPublishDevserverTest, EditingIsRefusedWithTheTextTheUserReads)
{
    const QString group = createRoom("Nhóm");
    const QString theirs = peerPlays({group}, Json::array({{{"room", group.toStdString()}, {"type", "app.social.post"},
                                                             {"content", {{"body", "Của Lan"}}}}}))
                               .value(0);
    // The event has to be in the local database first: an edit of an event that can't be read is
    // sent, as the test above shows, so the author check needs it there.
    ASSERT_TRUE(clientSees(group, [&](const platform::matrix::Room&) {
        return client().database().event(group.toStdString(), theirs.toStdString()).has_value();
    }));
    const PostDto post({.id = theirs, .content = QStringLiteral("Sửa trộm"), .author = PostAuthorDto({})});
    // The rows go wrong one step later each time: first an ID that is no event ID, then a good ID
    // in an unknown room, then both good but the post is the peer's.
    const std::vector<std::tuple<QString, QString, Code, QString>> refusals = {
        {QStringLiteral("post_1_2"), group, Code::eventNotFound, QStringLiteral("Bài viết công khai không có Matrix event ID hợp lệ.")},
        {theirs, QStringLiteral("!nowhere:localhost"), Code::roomNotFound, QStringLiteral("Không tìm thấy Bảng tin chứa bài viết.")},
        {theirs, group, Code::forbidden, QStringLiteral("Bạn chỉ có thể chỉnh sửa bài viết của chính mình.")},
    };
    for (const auto& [id, room, code, message] : refusals) {
        EXPECT_EQ(refusalOf(social().editPublicPost(id, room, post)), std::make_pair(code, message)) << id.toStdString();
    }
}

} // namespace
} // namespace tessaly::core

/*
 * Follows comments from the service call to what the homeserver stores: their event content, the
 * copy on the own wall, the index in the account data, edits, deletions and refusals. Our account
 * acts through the service, while the colleague's matrix-nio reads the raw events back, so the
 * checks do not depend on our own parsing. Where the service needs an event or a power level from
 * the local store, the test first waits for sync to bring it. Refusals are compared by code and by
 * the text the user reads.
 */
#include "tests/core/social/social_actions_fixture.h"

namespace tessaly::core {
namespace {

using Code = SocialDeletionErrorCode;

using SocialCommentsDevserverTest = SocialActionsDevserverTest;

// One step of a plan for peerPlays. The post is named twice, as post_id and as the root of the
// thread relation.
Json peerComment(const QString& room, const QString& postId, const char* text)
{
    return {{"room", room.toStdString()},
            {"type", "app.social.comment"},
            {"content", {{"body", text}, {"post_id", postId.toStdString()},
                         {"m.relates_to", {{"rel_type", "m.thread"}, {"event_id", postId.toStdString()}}}}}};
}

// Accepts entries that are objects with an id as well as bare values. A missing key gives an empty
// array, while an object without an id gives a null, so that a malformed entry shows up in the
// comparison and is not skipped. The index itself must be a JSON object, since value() throws on
// anything else.
Json indexIds(const Json& index, const char* key)
{
    Json ids = Json::array();
    for (const Json& entry : index.value(key, Json::array()))
        ids.push_back(entry.is_object() ? entry.value("id", Json()) : entry);
    return ids;
}

// The edited comment keeps its id, which is how the edit finds the event it replaces. The author
// is our signed-in account, or empty when nobody is signed in.
PostComment editedCopy(const QString& id, const QString& postId, const QString& text)
{
    return PostComment({.id = id, .postId = postId, .authorId = MatrixService::instance().userId().value_or(QString()),
                        .authorName = QStringLiteral("An"), .content = text,
                        .createdAt = QDateTime::currentDateTime(), .isEdited = true});
}

TEST_F(SocialCommentsDevserverTest, ACommentCarriesBothLayersItsThreadAndWhomItNotifies)
{
    const PostDto post = awaitTask(social().publishPost({.content = QStringLiteral("Bài của An")}));
    const QString wall = *post.roomId();
    const QString theirs = peerPlays({wall}, Json::array({peerComment(wall, post.id(), "Hay quá")})).value(0);
    // The reply below passes the colleague's name but not his id. The id is expected in the sent
    // event, so his comment must be in the local store before we answer it.
    ASSERT_TRUE(clientSees(wall, [&](const platform::matrix::Room&) {
        return client().database().event(wall.toStdString(), theirs.toStdString()).has_value();
    }));

    const QString mentioning = awaitTask(social().addComment(post.id(), std::nullopt, wall, QStringLiteral("Xem ảnh nhé"),
                                                             {.imageUrl = QStringLiteral("mxc://localhost/img"), .mentions = {peerId}}))
                                   .value_or(QString());
    const QString reply = awaitTask(social().addComment(post.id(), theirs, wall, QStringLiteral("Cảm ơn"),
                                                        {.replyToAuthorName = QStringLiteral("Lan")}))
                              .value_or(QString());
    // A post kept only on the device: no thread to join, no author to look up, still sent where asked.
    const QString onLocal = awaitTask(social().addComment(QStringLiteral("post_1_2"), std::nullopt, wall, QStringLiteral("Ghi chú")))
                                .value_or(QString());
    ASSERT_TRUE(mentioning.startsWith(u'$') && reply.startsWith(u'$') && onLocal.startsWith(u'$'));

    const Json events = timeline(wall);
    const Json first = eventById(events, mentioning);
    EXPECT_EQ(first["type"], "app.social.comment");
    const Json& a = first["content"];
    // These lists fix the order of the keys as well as their presence, so a field added to the
    // event has to be added here too. The outer layer leaves out what was not given, such as the
    // avatar or the replied-to comment, while the nested im.veska.comment object still lists those
    // keys.
    EXPECT_EQ(keysOf(a), (std::vector<std::string>{"msgtype", "body", "content", "post_id", "image_url", "post_author_id",
                                                   "mentions", "author_id", "author_name", "created_at", "m.mentions",
                                                   "m.relates_to", "im.veska.comment"}));
    EXPECT_EQ(keysOf(a["im.veska.comment"]),
              (std::vector<std::string>{"post_id", "content", "image_url", "reply_to_author_name", "reply_to_comment_id",
                                        "post_author_id", "mentions", "author_id", "author_name", "author_avatar", "created_at"}));
    EXPECT_EQ(a["post_author_id"], own.toStdString()) << "looked up from the post's sender";
    EXPECT_EQ(a["m.mentions"], (Json{{"user_ids", {peerId.toStdString()}}})) << "never the writer himself";
    // A comment that answers no other comment points m.in_reply_to at the post itself. The flag
    // is_falling_back tells clients with threads that this is no real reply, while clients without
    // threads still show it in context.
    EXPECT_EQ(a["m.relates_to"], (Json{{"rel_type", "m.thread"}, {"event_id", post.id().toStdString()},
                                       {"is_falling_back", true}, {"m.in_reply_to", {{"event_id", post.id().toStdString()}}}}));
    EXPECT_EQ(a["image_url"], "mxc://localhost/img");
    EXPECT_TRUE(a["im.veska.comment"]["created_at"].is_string());

    const Json b = eventById(events, reply)["content"];
    EXPECT_EQ(keysOf(b), (std::vector<std::string>{"msgtype", "body", "content", "post_id", "reply_to_author_name",
                                                   "reply_to_comment_id", "post_author_id", "reply_to_author_id",
                                                   "author_id", "author_name", "created_at", "m.mentions", "m.relates_to",
                                                   "im.veska.comment"}));
    // Neither this id nor the mention was passed in: both come from the sender of the comment
    // being answered.
    EXPECT_EQ(b["reply_to_author_id"], peerId.toStdString());
    EXPECT_EQ(b["m.mentions"], (Json{{"user_ids", {peerId.toStdString()}}}));
    // A real reply points to the comment, not to the root of the thread.
    EXPECT_EQ(b["m.relates_to"]["m.in_reply_to"], (Json{{"event_id", theirs.toStdString()}}));
    EXPECT_EQ(b["im.veska.comment"]["reply_to_comment_id"], theirs.toStdString());

    const Json c = eventById(events, onLocal)["content"];
    EXPECT_FALSE(c.contains("m.relates_to"));
    EXPECT_FALSE(c.contains("post_author_id"));
    EXPECT_EQ(c["post_id"], "post_1_2");
    // Four are one from the colleague and three from us. The post already lies on the wall, so a
    // copy there would make it five or more.
    EXPECT_EQ(eventsOfType(events, "app.social.comment").size(), 4u) << "no copy of a comment on the wall itself";

    // The newest comment stands first, and the colleague's own comment is not listed because the
    // index belongs to our account.
    EXPECT_EQ(Json(indexIds(accountDataOnServer("im.veska.social.comments_index"), "comments")),
              (Json{onLocal.toStdString(), reply.toStdString(), mentioning.toStdString()}));
}

// Three posts get one comment each: in a closed group, for close friends, and in a public group.
// Just the last comment may turn up on the public wall.
TEST_F(SocialCommentsDevserverTest, OnlyACommentInARoomAnyoneMayReadIsCopiedToTheOwnWall)
{
    const QString wall = QString::fromStdString(awaitTask(social().ensureMySocialRoom(true, QStringLiteral("public"))).value_or(""));
    ASSERT_FALSE(wall.isEmpty());
    const QString sealed = RoomServiceDevserverTest::createRoom("Nhóm kín", true);
    const QString open = createRoom("Nhóm mở", {{"preset", "public_chat"}});
    const auto postIn = [](const QString& room) {
        return awaitTask(social().publishPost({.content = QStringLiteral("Bài nhóm"), .targetGroupRoomId = room})).id();
    };
    const PostDto friendsPost =
        awaitTask(social().publishPost({.content = QStringLiteral("Bạn bè"), .visibility = PostVisibility::CLOSE_FRIENDS}));
    // The public room has to stay last. The wait below looks for the copy of comments.last(), and
    // the final checks take the post from commentedPosts.back().
    const std::vector<std::pair<QString, QString>> commentedPosts = {
        {postIn(sealed), sealed}, {friendsPost.id(), *friendsPost.roomId()}, {postIn(open), open}};
    QStringList comments;
    for (const auto& [postId, room] : commentedPosts)
        comments << awaitTask(social().addComment(postId, std::nullopt, room, QStringLiteral("Ý kiến"))).value_or(QString());

    // The copy goes out without the comment waiting for it: the last one's copy arriving means the others had their turn.
    ASSERT_TRUE(clientSees(wall, [&](const platform::matrix::Room& room) {
        for (const auto& event : room.latestEvents(50)) {
            if (event.content.is_object() && event.content.value("origin_comment_id", "") == comments.last().toStdString())
                return true;
        }
        return false;
    }));
    // The colleague has to be in the wall's room before his client can dump its events.
    peerJoins(wall);
    const Json copies = eventsOfType(timeline(wall), "app.social.comment");
    // Three comments were sent and one copy is allowed; the dump in the message shows which other
    // one got through.
    ASSERT_EQ(copies.size(), 1u) << copies.dump();
    const Json& copy = copies[0]["content"];
    EXPECT_EQ(copy["post_id"], commentedPosts.back().first.toStdString());
    EXPECT_EQ(copy["origin_comment_id"], comments.last().toStdString());
    EXPECT_EQ(copy["im.veska.comment"]["origin_comment_id"], comments.last().toStdString());
    EXPECT_EQ(copy["body"], "Ý kiến");
}

// The same comment exists twice for us, in the group and as a copy on our wall, and must be shown
// once. The colleague's copy claims a comment under the same post but lies in another room.
TEST_F(SocialCommentsDevserverTest, OurCopiedCommentShowsOnceUnderItsOriginalAndAColleaguesCopyFromElsewhereNowhere)
{
    const QString wall = QString::fromStdString(ensureRoom("public"));
    ASSERT_FALSE(wall.isEmpty());
    const QString open = createRoom("Nhóm mở", {{"preset", "public_chat"}});
    const QString theirs = peerPlays({open}, Json::array({{{"room", open.toStdString()}, {"type", "app.social.post"},
                                                           {"content", {{"body", "Bài của Lan"}}}}}))
                               .value(0);
    ASSERT_TRUE(clientSees(open, [&](const platform::matrix::Room&) {
        return client().database().event(open.toStdString(), theirs.toStdString()).has_value();
    }));
    const QString mine = awaitTask(social().addComment(theirs, std::nullopt, open, QStringLiteral("Ý kiến"))).value_or(QString());
    ASSERT_TRUE(mine.startsWith(u'$'));
    // The copy must be on the wall before the timeline is synced. Otherwise there would be one
    // event to show, and seeing the comment once would prove nothing.
    ASSERT_TRUE(clientSees(wall, [&](const platform::matrix::Room& room) {
        for (const auto& event : room.latestEvents(50)) {
            if (event.content.is_object() && event.content.value("origin_comment_id", "") == mine.toStdString())
                return true;
        }
        return false;
    }));

    // The colleague's own public wall holds a copy of a comment of his that the post's room never had.
    const Json forged = {{"body", "Bản sao"}, {"content", "Bản sao"}, {"post_id", theirs.toStdString()},
                         {"origin_comment_id", theirs.toStdString()},
                         {"im.veska.comment", {{"content", "Bản sao"}, {"post_id", theirs.toStdString()},
                                               {"origin_comment_id", theirs.toStdString()}}}};
    // Given as initial state, so the room is marked as a public partition owned by the colleague
    // from its creation on.
    const Json partition = {{"type", "app.social.partition"}, {"state_key", ""},
                            {"content", {{"partition", "public"}, {"owner", peerId.toStdString()}}}};
    // "$0" stands for the id the first step received, so the comment lands in the new room. The
    // result holds the room's id first and the comment's id second.
    const QStringList his = peerPlays({}, Json::array({
        {{"create", "Tường của Lan"}, {"invite", own.toStdString()}, {"body", {{"initial_state", {partition}}}}},
        {{"room", "$0"}, {"type", "app.social.comment"}, {"content", forged}},
    }));
    ASSERT_EQ(his.size(), 2);
    // We join and wait for the forged comment to arrive, so that its absence from the result comes
    // from the service and not from a late sync.
    awaitTask(client().api()->join(his[0].toStdString()));
    ASSERT_TRUE(clientSees(his[0], [&](const platform::matrix::Room&) {
        return client().database().event(his[0].toStdString(), his[1].toStdString()).has_value();
    }));

    const MatrixSocialTimelineData data = awaitTask(social().syncTimeline(true));
    QStringList shown;
    for (const PostComment& comment : data.commentsByPost.value(theirs))
        shown << comment.id() + u':' + comment.content();
    // Id and text are compared together: one entry, under the id of the original in the group and
    // not that of the copy. There is no notification either, neither for our own comment nor for
    // the colleague's copy.
    EXPECT_EQ(shown, QStringList{mine + QStringLiteral(":Ý kiến")});
    EXPECT_TRUE(data.notifications.isEmpty());
}

TEST_F(SocialCommentsDevserverTest, ARoomThatRefusesTheCommentTypeGetsAPlainMessageAndOneThatRefusesEverySendARefusal)
{
    // Rooms of ours in which our own level is below what the events need.
    const auto roomOf = [&](const char* name, const Json& events, bool encrypted) {
        Json body = {{"name", name}, {"invite", {peerId.toStdString()}},
                     {"power_level_content_override", {{"users", {{own.toStdString(), 50}}}, {"events", events}}}};
        if (encrypted) {
            body["initial_state"] = Json::array({{{"type", "m.room.encryption"}, {"state_key", ""},
                                                  {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}}});
        }
        const QString id = QString::fromStdString(awaitTask(client().api()->createRoom(body)));
        EXPECT_TRUE(clientSees(id, [](const platform::matrix::Room& room) { return room.state("m.room.power_levels").has_value(); }));
        return id;
    };
    const QString plain = roomOf("Chỉ tin nhắn", {{"app.social.comment", 100}}, false);
    // In an encrypted room a comment and a plain message both travel as m.room.encrypted. With 50
    // against the 100 needed, the fallback that works in the other room is refused as well.
    const QString sealed = roomOf("Kín và khóa", {{"m.room.encrypted", 100}}, true);

    const QString asMessage = awaitTask(social().addComment(QStringLiteral("$post:localhost"), std::nullopt, plain,
                                                            QStringLiteral("Qua tin nhắn")))
                                  .value_or(QString());
    ASSERT_TRUE(asMessage.startsWith(u'$')) << asMessage.toStdString();
    // Never a local stand-in that would read as posted.
    EXPECT_EQ(refusalOf(social().addComment(QStringLiteral("$post:localhost"), std::nullopt, sealed,
                                            QStringLiteral("Không gửi được"))),
              std::make_pair(Code::networkError,
                             QStringLiteral("Máy chủ Matrix không xác nhận bình luận. Bình luận chưa được gửi.")));

    peerJoins(plain);
    const Json sent = eventById(timeline(plain), asMessage);
    EXPECT_EQ(sent["type"], "m.room.message");
    EXPECT_EQ(sent["content"]["body"], "Qua tin nhắn");
    EXPECT_EQ(sent["content"]["im.veska.comment"]["post_id"], "$post:localhost");
    // The comment sent as a plain message is indexed under the id of that message. The refused one
    // has left no entry.
    EXPECT_EQ(indexIds(accountDataOnServer("im.veska.social.comments_index"), "comments"),
              (Json{asMessage.toStdString()}));
}

// The post is in no known room and no room is given, so there is nowhere to send the comment. It
// is kept in the account data under an id of the service's own making, which has no leading $ as
// event ids do.
TEST_F(SocialCommentsDevserverTest, ACommentThatNoRoomTakesLivesInTheAccountUnderALocalId)
{
    const QString id = awaitTask(social().addComment(QStringLiteral("$nowhere:localhost"), std::nullopt, std::nullopt,
                                                     QStringLiteral("Ở đâu?")))
                           .value_or(QString());
    EXPECT_TRUE(id.startsWith(QLatin1String("cmt_"))) << id.toStdString();
    const Json index = accountDataOnServer("im.veska.social.comments_index");
    EXPECT_EQ(indexIds(index, "comments"), (Json{id.toStdString()}));
    EXPECT_EQ(index["comments"][0]["content"], "Ở đâu?");

    const SocialDeletionResult removed = awaitTask(social().deleteComment(own, id, std::nullopt));
    // Without a room event there is nothing to redact, so the result has no redaction id. The
    // deletion happens in the account data alone: the id moves from comments to deleted_ids.
    EXPECT_FALSE(removed.redactionEventId);
    const Json after = accountDataOnServer("im.veska.social.comments_index");
    EXPECT_EQ(indexIds(after, "comments"), Json::array());
    EXPECT_EQ(after["deleted_ids"], (Json{id.toStdString()}));
}

TEST_F(SocialCommentsDevserverTest, EditingAndDeletingReachTheRoomAndAFailedEditReachesTheCaller)
{
    // At level 50 our account may comment although the page has comments switched off for ordinary
    // members.
    const QString page = peerPage(50, {{"posting_mode", "ALL_MEMBERS"}, {"allow_comments", false}});
    const QString post = peerPlays({page}, Json::array({{{"room", page.toStdString()}, {"type", "app.social.post"},
                                                          {"content", {{"body", "Bài của Lan"}}}}}))
                             .value(0);
    const QString mine = awaitTask(social().addComment(post, std::nullopt, page, QStringLiteral("Bản đầu"))).value_or(QString());
    ASSERT_TRUE(mine.startsWith(u'$'));
    awaitTask(social().editComment(post, page, editedCopy(mine, post, QStringLiteral("Bản sửa"))));

    // The original comment and its edit have the same type; the one with m.new_content is the
    // edit.
    const Json edit = [&] {
        for (const Json& event : eventsOfType(timeline(page), "app.social.comment")) {
            if (event["content"].contains("m.new_content"))
                return event["content"];
        }
        return Json();
    }();
    // The outer body with its leading "* " is for clients that do not know edits. The outer
    // relation has to be m.replace, as an event has one relation type, so the thread relation is
    // kept inside m.new_content.
    EXPECT_EQ(edit["body"], "* Bản sửa");
    EXPECT_EQ(edit["m.relates_to"], (Json{{"rel_type", "m.replace"}, {"event_id", mine.toStdString()}}));
    EXPECT_EQ(edit["m.new_content"]["body"], "Bản sửa");
    EXPECT_EQ(edit["m.new_content"]["m.relates_to"]["rel_type"], "m.thread");

    // The page closes comments to everyone below 100: the edit no longer goes out.
    peerSetsState(page, "m.room.power_levels",
                  {{"users", {{peerId.toStdString(), 100}, {own.toStdString(), 50}}}, {"events", {{"app.social.comment", 100}}}});
    // The levels set earlier by setLevel have no events key, so its presence tells the new state
    // from the old. Editing before it arrives would test the client against outdated levels.
    ASSERT_TRUE(clientSees(page, [&](const platform::matrix::Room& room) {
        const auto levels = room.state("m.room.power_levels");
        return levels && levels->content.contains("events");
    }));
    // A plain message would still be allowed here at the default level 0, yet the edit fails:
    // unlike a new comment, it is not sent again as another type.
    EXPECT_EQ(refusalOf(social().editComment(post, page, editedCopy(mine, post, QStringLiteral("Bản ba")))),
              std::make_pair(Code::networkError, QStringLiteral("Máy chủ Matrix không xác nhận việc cập nhật bình luận.")));
    EXPECT_EQ(accountDataOnServer("im.veska.social.comments_index")["comments"][0]["content"], "Bản sửa")
        << "the account keeps only what the room took";

    // Deleting still works after the level was raised. The redaction is an event of its own type,
    // which the new levels do not list, and a sender may redact his own event.
    const SocialDeletionResult deleted = awaitTask(social().deleteComment(own, mine, page));
    ASSERT_TRUE(deleted.redactionEventId);
    const Json redaction = eventById(timeline(page), *deleted.redactionEventId);
    EXPECT_EQ(redaction["type"], "m.room.redaction");
    EXPECT_EQ(redaction["redacts"], mine.toStdString());
    EXPECT_EQ(redaction["content"]["reason"], "deleted_by_author");
    const Json index = accountDataOnServer("im.veska.social.comments_index");
    EXPECT_EQ(indexIds(index, "comments"), Json::array());
    EXPECT_EQ(index["deleted_ids"][0], mine.toStdString());
}

TEST_F(SocialCommentsDevserverTest, CommentingAndDeletingAreRefusedWithTheTextTheUserReads)
{
    // One below the 50 that setLevel requires for state events and redactions, and the highest
    // level that still counts as an ordinary member for comments. Our account therefore has no
    // right to remove other people's events either.
    const QString page = peerPage(49, {{"posting_mode", "ALL_MEMBERS"}, {"allow_comments", false}});
    const QString post = peerPlays({page}, Json::array({{{"room", page.toStdString()}, {"type", "app.social.post"},
                                                          {"content", {{"body", "Bài của Lan"}}}}}))
                             .value(0);
    const QString theirs = peerPlays({page}, Json::array({peerComment(page, post, "Của Lan")})).value(0);
    ASSERT_TRUE(clientSees(page, [&](const platform::matrix::Room&) {
        return client().database().event(page.toStdString(), theirs.toStdString()).has_value();
    }));
    const QString closed = QStringLiteral("Trang / Tường nhóm này đã khóa tính năng bình luận đối với thành viên thường.");
    EXPECT_EQ(refusalOf(social().addComment(post, std::nullopt, page, QStringLiteral("Ở 49"))),
              std::make_pair(Code::forbidden, closed));

    const QString othersText = QStringLiteral("Bạn không có quyền xóa bình luận của người khác.");
    // The second case claims our own id as the author of the colleague's comment and is refused
    // like the first, so the sender of the stored event decides and not the argument.
    const std::vector<std::tuple<const char*, QString, QString, Code, QString>> deletions = {
        {"named as the colleague's", peerId, theirs, Code::forbidden, othersText},
        {"named as ours, sent by the colleague", own, theirs, Code::forbidden, othersText},
        {"held by no room", own, QStringLiteral("$gone:localhost"), Code::roomNotFound,
         QStringLiteral("Không tìm thấy phòng Matrix chứa bình luận để xóa.")},
    };
    // Writes the comment into the account index without sending it, which gives the third case an
    // entry that no room can match.
    awaitTask(social().saveCommentToAccountData(editedCopy(QStringLiteral("$gone:localhost"), post, QStringLiteral("x"))));
    for (const auto& [situation, author, id, code, message] : deletions) {
        // The colleague's comment comes with its room. The comment that is gone comes without one,
        // so the service has to search and can end in roomNotFound.
        const std::optional<QString> hint = id == theirs ? std::optional<QString>(page) : std::nullopt;
        EXPECT_EQ(refusalOf(social().deleteComment(author, id, hint)), std::make_pair(code, message)) << situation;
    }
    EXPECT_EQ(indexIds(accountDataOnServer("im.veska.social.comments_index"), "comments"), Json::array())
        << "a comment no room holds leaves the account before the refusal";
    // The server's own refusal, in its words after the app's.
    const auto missing = refusalOf(social().deleteComment(own, QStringLiteral("$missing:localhost"), page));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->first, Code::eventNotFound);
    EXPECT_TRUE(missing->second.startsWith(QStringLiteral("Máy chủ Matrix từ chối xóa bình luận: "))) << missing->second.toStdString();

    // The same call that was refused at 49 succeeds at 50, so 50 is the lowest level that may
    // comment on a closed page. It also shows that the next refusal comes from the ban and not
    // from the level.
    setLevel(page, 50);
    EXPECT_TRUE(awaitTask(social().addComment(post, std::nullopt, page, QStringLiteral("Ở 50"))).value_or(QString()).startsWith(u'$'));

    // The ban lives in the service instance, which outlasts the test; the fixture's TearDown
    // clears it by resetting the service.
    testing::setSocialBan(own, true);
    EXPECT_EQ(refusalOf(social().addComment(post, std::nullopt, page, QStringLiteral("Bị cấm"))),
              std::make_pair(Code::forbidden, QStringLiteral("Tài khoản của bạn hiện đang bị hạn chế quyền đăng bài trên "
                                                             "Mạng xã hội nội bộ bởi Quản trị viên Hệ thống.")));
    awaitTask(session().logout());
    // Signed out, the two calls fail differently: deleting throws a refusal with its own code,
    // while adding a comment ends without an exception and returns no id.
    EXPECT_EQ(refusalOf(social().deleteComment(own, theirs, page)),
              std::make_pair(Code::unauthenticated, QStringLiteral("Người dùng chưa đăng nhập Matrix.")));
    EXPECT_FALSE(awaitTask(social().addComment(post, std::nullopt, page, QStringLiteral("Ra rồi"))));
}

} // namespace
} // namespace tessaly::core

/*
 * Tests how single rooms are interpreted: which post a comment belongs to, whose reactions, votes,
 * edits and redactions count, and who is notified. Each test creates its rooms, passes events to
 * read and then looks at the shared run. Where several rooms are read, the results build on each
 * other, so the order of the read calls is deliberate. Times are seconds after a common base,
 * which makes windows and ties exact.
 */
#include "social_timeline_fixture.h"

#include <map>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

class SocialInterpretation : public SocialTimelineFixture {
protected:
    // A null relation leaves m.relates_to out altogether, for comments that name their post by a
    // field alone. For other event types the extra fields are not used and the event carries just
    // its body, as an ordinary message in a thread does.
    static SocialRoomEvent comment(const std::string& id, const std::string& sender, long long at, Json relation,
                                   Json fields = Json::object(), const std::string& type = "app.social.comment")
    {
        Json content{{"body", "comment " + id}};
        if (!relation.is_null())
            content["m.relates_to"] = relation;
        if (type == "app.social.comment") {
            fields.emplace("content", "comment " + id);
            content["im.veska.comment"] = fields;
        }
        return event(id, type, sender, at, content);
    }

    // Carries two references: the event the relation names directly and the comment being
    // answered. Tests can set them apart, as for a reply that names the post but answers a
    // comment.
    static Json replyTo(const std::string& direct, const std::string& parent)
    {
        return {{"event_id", direct}, {"m.in_reply_to", {{"event_id", parent}}}};
    }

    // Finds the post a comment was filed under by searching all lists. The text "none" stands for
    // a comment that was filed nowhere, so it compares like any other root.
    QString rootOf(const QString& commentId) const
    {
        for (auto it = run_.result.commentsByPost.constBegin(); it != run_.result.commentsByPost.constEnd(); ++it) {
            for (const PostComment& c : *it) {
                if (c.id() == commentId)
                    return it.key();
            }
        }
        return QStringLiteral("none");
    }
};

// Follows chains such as $c3 to $c2 to $c1 to $p, and makes sure that a chain running in a circle
// comes to an end.
TEST_F(SocialInterpretation, CommentsFindTheirPostThroughReplyChainsAndLoopsEnd)
{
    const auto wall = this->wall("!wall:example.org");
    read(wall, {post("$p", kOwner, 0), event("$msg", "m.room.message", kPeer, 1, {{"body", "hi"}}),
                comment("$c1", kPeer, 2, {{"event_id", "$p"}}),
                comment("$c2", kPeer, 3, replyTo("$c1", "$c1")),
                comment("$c3", kPeer, 4, replyTo("$c2", "$c2")),
                comment("$hinted", kPeer, 5, Json(), {{"post_id", "$p"}}),
                // Two replies naming each other, neither under a post.
                comment("$loopA", kPeer, 6, replyTo("$loopB", "$loopB")),
                comment("$loopB", kPeer, 7, replyTo("$loopA", "$loopA")),
                comment("$thread", kPeer, 8, {{"rel_type", "m.thread"}, {"event_id", "$p"}}, {}, "m.room.message"),
                comment("$strayThread", kPeer, 9, {{"rel_type", "m.thread"}, {"event_id", "$msg"}}, {}, "m.room.message")});

    // The two looping replies never reach a post, so each is filed under the event it names
    // directly. A message in a thread counts as a comment if the thread starts at a post;
    // $strayThread hangs on a plain message and is dropped.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"$c1", "$p"}, {"$c2", "$p"}, {"$c3", "$p"}, {"$hinted", "$p"},
        {"$loopA", "$loopB"}, {"$loopB", "$loopA"}, {"$thread", "$p"}, {"$strayThread", "none"},
    };
    for (const auto& [comment, root] : cases)
        EXPECT_EQ(rootOf(QString::fromLatin1(comment)), QString::fromLatin1(root)) << comment;
}

// The same text from the same author within five seconds is taken as a copy of one comment.
// Author, text and time must all agree.
TEST_F(SocialInterpretation, ACommentsCopyFromItsAuthorWithinFiveSecondsShowsOnce)
{
    const auto wall = this->wall("!wall:example.org");
    const Json onPost{{"event_id", "$p"}};
    const Json same{{"content", "Xin chào"}};
    // $copy comes 4 seconds after $a and is dropped. $later comes 6 seconds after $a and stays,
    // although it is just 2 seconds after $copy, so the distance to the comment that was kept
    // decides. $mine has another author and $other has another text.
    std::vector<SocialRoomEvent> events{post("$p", kOwner, 0), comment("$a", kPeer, 10, onPost, same),
                                        comment("$copy", kPeer, 14, onPost, same), comment("$later", kPeer, 16, onPost, same),
                                        comment("$mine", kMe, 11, onPost, same),
                                        comment("$other", kPeer, 12, onPost, {{"content", "Chào"}})};
    // The same words from the same author every minute are all separate comments.
    for (int minute = 1; minute <= 50; ++minute)
        events.push_back(comment("$m" + std::to_string(minute), kPeer, 100 + 60 * minute, onPost, {{"content", "Lại"}}));
    read(wall, std::move(events));

    QStringList ids;
    for (const PostComment& c : run_.result.commentsByPost.value(QStringLiteral("$p")))
        ids << c.id();
    // $a, $later, $mine and $other make four, and the fifty repeated a minute apart make 54.
    EXPECT_EQ(ids.size(), 54);
    EXPECT_FALSE(ids.contains(QStringLiteral("$copy")));
    for (const char* id : {"$a", "$later", "$mine", "$other", "$m1", "$m50"})
        EXPECT_TRUE(ids.contains(QString::fromLatin1(id))) << id;
}

// Separates ordinary emoji from keys that carry a vote or an answer to an event, and checks that a
// user's second reaction does not count again.
TEST_F(SocialInterpretation, EachUserCountsOnceWithHisOldestReactionAndControlKeysAreVotes)
{
    const auto wall = this->wall("!wall:example.org");
    // The post's own content already lists a voter and a guest. Both must vanish from the result,
    // since the author could write any name there.
    read(wall, {post("$p", kMe, 0, {{"poll", {{"question", "Q"}, {"options", {"a", "b", "c"}},
                                                {"votes_by_option", {{"0", {"@listed:example.org"}}}}}},
                                    {"event_info", {{"title", "Họp"}, {"going_user_ids", {"@listed:example.org"}}}}}),
                reaction("$r1", kPeer, 1, "$p", "👍"),
                reaction("$r2", kPeer, 2, "$p", "❤️"),
                reaction("$r3", "@third:example.org", 3, "$p", "❤️"),
                reaction("$own", kMe, 4, "$p", "😂"),
                reaction("$v1", kPeer, 5, "$p", "📊_opt_2"),
                reaction("$v2", kPeer, 6, "$p", "📊_opt_x"),
                reaction("$a1", kPeer, 7, "$p", "📅_rsvp_going"),
                reaction("$a2", kPeer, 8, "$p", "📅_rsvp_interested"),
                reaction("$a3", "@third:example.org", 9, "$p", "📅_rsvp_interested")});

    const PostDto* p = postById(QStringLiteral("$p"));
    ASSERT_NE(p, nullptr);
    // Four emoji reactions come from three users: the peer's heart at second 2 follows his thumb
    // at second 1 and is not counted.
    EXPECT_EQ(p->likesCount(), 3);
    // In the order the sync met them, reading the timeline from its newest event back.
    EXPECT_EQ(social_.getPostReactors(QStringLiteral("$p")),
              (PostComment::ReactionsByUsers{{QString::fromLatin1(kMe), QStringLiteral("😂")},
                                             {QStringLiteral("@third:example.org"), QStringLiteral("❤️")},
                                             {QString::fromLatin1(kPeer), QStringLiteral("👍")}}));
    // The heart stands at 1, from the third user, which confirms that the peer's later one was
    // left out here as well.
    EXPECT_EQ(run_.reactionCounts.value(QStringLiteral("$p")),
              (PostComment::ReactionCounts{{QStringLiteral("😂"), 1}, {QStringLiteral("❤️"), 1}, {QStringLiteral("👍"), 1}}));
    EXPECT_TRUE(p->isLiked());
    EXPECT_EQ(p->userReaction(), QStringLiteral("😂"));
    // Voters and the people going come from their own reactions only.
    ASSERT_TRUE(p->pollData());
    // The vote with the key ending in _opt_2 counts. The one ending in _opt_x has no option number
    // and is ignored.
    EXPECT_EQ(p->pollData()->votesByOption(), (VotesByOption{{2, {QString::fromLatin1(kPeer)}}}));
    ASSERT_TRUE(p->eventData());
    // The peer answered going at second 7 and interested at second 8. He is listed under going
    // alone, so here too the older answer stands.
    EXPECT_EQ(p->eventData()->goingUserIds(), QStringList{QString::fromLatin1(kPeer)});
    EXPECT_EQ(p->eventData()->interestedUserIds(), QStringList{QStringLiteral("@third:example.org")});
    // Others' ordinary reactions on the own post notify, each key once; the own one does not, nor do control keys.
    EXPECT_EQ(notificationKinds(),
              (QStringList{QStringLiteral("reaction:$r3"), QStringLiteral("reaction:$r2"), QStringLiteral("reaction:$r1")}));
}

// Votes differ from emoji reactions: in a single-choice poll a later valid vote replaces the
// earlier one, while a poll with allow_multiple keeps each option chosen.
TEST_F(SocialInterpretation, APollCountsItsOwnOptionsAndInASingleChoicePollEachVotersLatest)
{
    const auto wall = this->wall("!wall:example.org");
    const Json options = {"a", "b", "c"};
    const std::string third = "@third:example.org";
    // With three options the valid numbers are 0 to 2, so 3, -1 and 9 are dropped. In $single the
    // peer's invalid votes come after his vote for 2 and do not cancel it. In $multiple he votes
    // for 0 twice and must be listed there once.
    read(wall, {post("$single", kOwner, 0, {{"poll", {{"question", "Q"}, {"options", options}}}}),
                post("$multiple", kOwner, 0, {{"poll", {{"question", "Q"}, {"options", options}, {"allow_multiple", true}}}}),
                reaction("$s1", kPeer, 1, "$single", "📊_opt_0"), reaction("$s2", kPeer, 2, "$single", "📊_opt_2"),
                reaction("$s3", kPeer, 3, "$single", "📊_opt_3"), reaction("$s4", kPeer, 4, "$single", "📊_opt_-1"),
                reaction("$s5", third, 2, "$single", "📊_opt_1"),
                reaction("$m1", kPeer, 1, "$multiple", "📊_opt_0"), reaction("$m2", kPeer, 2, "$multiple", "📊_opt_2"),
                reaction("$m3", kPeer, 3, "$multiple", "📊_opt_9"), reaction("$m4", kPeer, 4, "$multiple", "📊_opt_0")});

    const auto votesOf = [this](const char* id) {
        // Copying the entries into a std::map makes the comparison independent of the order in
        // which options were met. The post and its poll must exist, as they are dereferenced
        // unchecked.
        std::map<qint64, QStringList> votes;
        for (const auto& [option, voters] : postById(QString::fromLatin1(id))->pollData()->votesByOption().entries())
            votes[option] = voters;
        return votes;
    };
    const QString peer = QString::fromLatin1(kPeer);
    EXPECT_EQ(votesOf("$single"), (std::map<qint64, QStringList>{{1, {QString::fromStdString(third)}}, {2, {peer}}}));
    EXPECT_EQ(votesOf("$multiple"), (std::map<qint64, QStringList>{{0, {peer}}, {2, {peer}}}));
}

// A room may add comments, reactions and votes to its own posts only. Fields in an event that name
// a post or its author do not change that.
TEST_F(SocialInterpretation, CommentsAndReactionsForAPostOfAnotherRoomCountForNothingAndNotifyNobody)
{
    const auto wall = this->wall("!wall:example.org");
    const auto other = room("!other:example.org");
    // These fields claim a target post and name us as its author. They are added to the reactions
    // from the other room to show that such claims are not believed.
    const Json naming = {{"post_id", "$mine"}, {"target_author_id", kMe}};
    // As the store tells it: the post is the wall's; the other post's history has not come yet.
    run_.storedRoom = [](const QString& id) {
        // Only $mine has a known room. For any other id the answer is empty, meaning that the room
        // is not known yet, which is different from knowing that it is another one.
        return id == QLatin1String("$mine") ? std::optional<QString>(QStringLiteral("!wall:example.org")) : std::nullopt;
    };
    // The other room is read first, so whatever it counted would reach the post.
    read(other, {comment("$far", kPeer, 1, Json(), {{"post_id", "$mine"}, {"post_author_id", kMe}}),
                 comment("$early", kPeer, 1, Json(), {{"post_id", "$unloaded"}, {"post_author_id", kMe}}),
                 reaction("$farLike", kPeer, 2, "$mine", "👍", naming),
                 reaction("$farVote", kPeer, 3, "$mine", "📊_opt_0", naming),
                 reaction("$ghost", kPeer, 4, "$notHere", "👍", {{"post_id", "$notHere"}, {"target_author_id", kMe}})});
    // $forged names us as the author of a post that the peer wrote, so it must not notify us.
    read(wall, {post("$mine", kMe, 0, {{"poll", {{"question", "Q"}, {"options", {"a", "b"}}}}}),
                post("$theirs", kPeer, 1),
                reaction("$forged", kPeer, 5, "$theirs", "👍", {{"post_id", "$theirs"}, {"target_author_id", kMe}}),
                comment("$local", kPeer, 6, Json(), {{"post_id", "post_1_2"}})});

    const PostDto* mine = postById(QStringLiteral("$mine"));
    ASSERT_NE(mine, nullptr);
    // The like, the vote and the comment for this post all came from the other room, so every
    // count stays at zero even though those events were read first.
    EXPECT_EQ(mine->likesCount(), 0);
    EXPECT_EQ(mine->commentsCount(), 0);
    EXPECT_TRUE(mine->pollData()->votesByOption().entries().isEmpty());
    // Nor on a post kept on the user's device; one no room has brought yet keeps its comments until it comes.
    EXPECT_EQ(run_.result.commentsByPost.keys(), QStringList{QStringLiteral("$unloaded")});
    EXPECT_TRUE(run_.result.notifications.isEmpty()) << notificationKinds().join(u' ').toStdString();
}

// Checks two rules together: the sender of an edit must be the sender of the edited event, and
// among valid edits the one with the latest time wins.
TEST_F(SocialInterpretation, EditsCountOnlyFromTheEditedEventsSenderAndTheLatestWins)
{
    const auto wall = this->wall("!wall:example.org");
    // Edits of posts travel in a comment event too, so the event type does not tell what is
    // edited. The target and the new content do.
    const auto edit = [](const std::string& id, const std::string& sender, long long at, const std::string& target,
                         Json newContent) {
        return event(id, "app.social.comment", sender, at,
                     {{"m.new_content", newContent}, {"m.relates_to", {{"rel_type", "m.replace"}, {"event_id", target}}}});
    };
    // The edits are listed out of time order on purpose: $e2 at second 30 stands before $e1 at
    // second 20. Position would favour "first", but the timestamp decides for "second". The forged
    // edits carry later times than the valid ones, and the wall's owner may not rewrite the peer's
    // comment either.
    read(wall, {post("$p", kOwner, 0), comment("$c", kPeer, 1, {{"event_id", "$p"}}),
                edit("$e2", kOwner, 30, "$p", {{"im.veska.post", {{"content", "second"}}}}),
                edit("$e1", kOwner, 20, "$p", {{"im.veska.post", {{"content", "first"}}}}),
                edit("$forged", kPeer, 40, "$p", {{"im.veska.post", {{"content", "forged"}}}}),
                edit("$ce1", kPeer, 10, "$c", {{"im.veska.comment", {{"content", " new text "}}}}),
                edit("$ce0", kPeer, 5, "$c", {{"body", "older text"}}),
                edit("$ceForged", kOwner, 50, "$c", {{"body", "owner's words"}})});

    const PostDto* p = postById(QStringLiteral("$p"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->content(), QStringLiteral("second"));
    EXPECT_TRUE(p->isEdited());
    // The update time is that of the winning edit, 30 seconds after the base, and not of the
    // forged one at 40.
    EXPECT_EQ(p->updatedAt().dateTime(), QDateTime::fromMSecsSinceEpoch(kBaseTs + 30'000));
    const PostComment& c = run_.result.commentsByPost.value(QStringLiteral("$p")).at(0);
    // The edit was sent with spaces around its text, which are trimmed.
    EXPECT_EQ(c.content(), QStringLiteral("new text"));
    EXPECT_EQ(c.editedAt()->dateTime(), QDateTime::fromMSecsSinceEpoch(kBaseTs + 10'000));
}

// Each event that concerns us gives one notification of the fitting kind. Our own comment and the
// peer's comment on his own post give none.
TEST_F(SocialInterpretation, NotificationsTellCommentsRepliesMentionsAndCommentReactions)
{
    const auto wall = this->wall("!wall:example.org");
    // The mention is written as @ME while our id has small letters, so names match without regard
    // to case. The reaction $cr gives no post, and its notification has to find $theirs through
    // the comment.
    read(wall, {post("$mine", kMe, 0), post("$theirs", kPeer, 1),
                comment("$onMine", kPeer, 2, {{"event_id", "$mine"}}),
                comment("$myComment", kMe, 3, {{"event_id", "$theirs"}}),
                comment("$reply", kPeer, 4, replyTo("$theirs", "$myComment")),
                comment("$mention", kPeer, 5, {{"event_id", "$theirs"}}, {{"content", "xem này @ME nhé"}}),
                comment("$unrelated", kPeer, 6, {{"event_id", "$theirs"}}),
                reaction("$cr", kPeer, 7, "$myComment", "👍", {{"comment_id", "$myComment"}}),
                post("$tagged", kPeer, 8, {{"mentions", {kMe}}})});

    // The order shows how the list is built and is not sorted by time: $tagged at second 8 is the
    // newest but comes last, behind the notifications from reactions and comments.
    EXPECT_EQ(notificationKinds(),
              (QStringList{QStringLiteral("comment_reaction:$cr"), QStringLiteral("mention:$mention"),
                           QStringLiteral("reply:$reply"), QStringLiteral("comment:$onMine"), QStringLiteral("mention:$tagged")}));
    for (const SocialNotificationItem& n : run_.result.notifications) {
        if (n.type() == QLatin1String("comment_reaction")) {
            EXPECT_EQ(n.postId(), QStringLiteral("$theirs"));
            EXPECT_EQ(n.commentId(), QStringLiteral("$myComment"));
            EXPECT_EQ(n.emoji(), QStringLiteral("👍"));
            EXPECT_EQ(n.preview(), QStringLiteral("comment $myComment"));
        }
        if (n.type() == QLatin1String("reply")) {
            EXPECT_EQ(n.postId(), QStringLiteral("$theirs"));
            EXPECT_EQ(n.commentId(), QStringLiteral("$reply"));
        }
    }
}

// For encrypted events the homeserver sees no inner type and cannot apply the room's power levels,
// so the client has to check whether the sender may post.
TEST_F(SocialInterpretation, OnlyThoseTheRoomLetsSendPostsCountWhenTheHomeserverCouldNotCheck)
{
    const auto friends = this->wall("!friends:example.org", "friends");
    auto sealedByOwner = post("$ownerSealed", kOwner, 1);
    // The flag marks an event that reached the client encrypted. Owner and peer both get one, so
    // the sender is what makes the difference.
    sealedByOwner.encrypted = true;
    auto sealedByPeer = post("$peerSealed", kPeer, 2);
    sealedByPeer.encrypted = true;
    // A comment event that carries a post in the old nested form.
    const SocialRoomEvent smuggled = event("$smuggled", "app.social.comment", kPeer, 3,
                                           {{"body", "x"}, {"im.veska.post", {{"content", "not a post"}}}});
    auto refusedReaction = reaction("$onRefused", kOwner, 4, "$peerSealed", "👍");
    read(friends, {sealedByOwner, sealedByPeer, smuggled, refusedReaction, comment("$onSmuggled", kOwner, 5, {{"event_id", "$smuggled"}})});

    // The peer's encrypted post is refused, and a comment event carrying nested post fields does
    // not become a post.
    EXPECT_EQ(postIds(), QStringList{QStringLiteral("$ownerSealed")});
    // A refused post must not leave counts behind, even though the reaction comes from the wall's
    // owner.
    EXPECT_FALSE(run_.reactionCounts.contains(QStringLiteral("$peerSealed")));
    // The visibility follows from the room: the partition "friends" gives CLOSE_FRIENDS.
    EXPECT_EQ(postById(QStringLiteral("$ownerSealed"))->visibility(), PostVisibility::CLOSE_FRIENDS);
}

// A post may name another as its origin and is then shown once, but just when both have the same
// sender.
TEST_F(SocialInterpretation, CopiesMergeOnlyWithTheirOwnSendersOriginal)
{
    const auto wall = this->wall("!wall:example.org");
    const auto other = room("!group:example.org");
    // The original is read first and stays in the run, so the copies from the second room meet it
    // there.
    read(wall, {post("$orig", kOwner, 0)});
    read(other, {post("$ownCopy", kOwner, 100, {{"origin_post_id", "$orig"}, {"content", "own copy"}}),
                 post("$fake", kPeer, 200, {{"origin_post_id", "$orig"}, {"content", "fake"}})});

    // $ownCopy disappears into $orig. $fake names the same origin but comes from the peer, so it
    // stands as a post of his own.
    EXPECT_EQ(postIds(), (QStringList{QStringLiteral("$orig"), QStringLiteral("$fake")}));
    EXPECT_EQ(postById(QStringLiteral("$orig"))->author().matrixId(), QString::fromLatin1(kOwner));
}

// A redaction has to pass two tests: its target lies in the same room, and its sender may remove
// it.
TEST_F(SocialInterpretation, ARedactionHidesOnlyAnEventOfItsRoomThatItsSenderMayRemove)
{
    const auto wall = this->wall("!wall:example.org");
    const auto other = room("!other:example.org");
    const auto redaction = [](const std::string& id, const std::string& sender, const std::string& target) {
        auto entry = event(id, "m.room.redaction", sender, 50, {{"redacts", target}});
        // The target is set in the event's own field as well as in the content, because a
        // hand-made event does not go through the parser.
        entry.event.redacts = target;
        return entry;
    };
    // $elsewhere names a post of the wall from another room and is read before the wall, so an
    // effect across rooms would show. On the wall $byPeer lacks the right to remove $kept, while
    // the owner removes his own post.
    read(other, {redaction("$elsewhere", kPeer, "$kept")});
    read(wall, {post("$kept", kOwner, 0), post("$gone", kOwner, 1), redaction("$byPeer", kPeer, "$kept"),
                redaction("$byOwner", kOwner, "$gone")});

    EXPECT_EQ(postIds(), QStringList{QStringLiteral("$kept")});
}

TEST_F(SocialInterpretation, ARoomWithoutSocialContentYieldsNothing)
{
    const auto group = room("!chat:example.org");
    // The last argument says the room is not marked as social, so its events have to decide. A
    // plain message and a reaction to it are not enough: read returns false and skips assembly.
    EXPECT_FALSE(read(group, {event("$m", "m.room.message", kPeer, 0, {{"body", "hello"}}),
                              reaction("$r", kPeer, 1, "$m", "👍")},
                      false));
    EXPECT_TRUE(run_.reactionCounts.isEmpty());
}

TEST_F(SocialInterpretation, AMalformedReactionFailsTheRoom)
{
    const auto wall = this->wall("!wall:example.org");
    // The id in the relation is a number where a text is expected. The error is not swallowed but
    // leaves read, so the whole room fails and the caller has to catch it.
    SocialRoomEvent broken = event("$bad", "m.reaction", kPeer, 1, {{"m.relates_to", {{"event_id", 7}, {"key", "👍"}}}});
    EXPECT_THROW(read(wall, {post("$p", kOwner, 0), broken}), std::exception);
}

} // namespace
} // namespace tessaly::core

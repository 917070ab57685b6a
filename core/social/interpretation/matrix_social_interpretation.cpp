/*
 * Turns the events of one room into posts' aliases, comment roots, reactions, edits and
 * notifications. interpretSocialRoom runs in passes whose order matters: refused events and post
 * ids have to be known before comments find their posts, and comment roots before reactions are
 * sorted into posts and comments. The scan keeps what belongs to this room, the run what is
 * gathered for the timeline. Events come newest first, and several rules about which of two events
 * wins rest on that.
 */
#include "core/social/matrix_social_service.h"

#include "core/social/rooms/matrix_social_account_json.h"
#include "core/social/governance/matrix_social_event_rights.h"
#include "core/social/interpretation/matrix_social_timeline_reading.h"
#include "core/veska/json_fields.h"

namespace tessaly::core {

using json_fields::field;
using json_fields::strictText;
using platform::matrix::StoredEvent;

namespace {

using Json = nlohmann::ordered_json;

// The homeserver checked the type of a social event sent in the clear; anything else is checked here
// against the room's level for the type it carries.
bool mayCarry(const platform::matrix::Room& room, const SocialRoomEvent& entry, const char* type, const char* nestedKey)
{
    const StoredEvent& event = entry.event;
    // An m.room.message with "im.veska.post" inside is such a case: the server tested the right to
    // send messages, not posts, so the sender's level for posts is asked for here.
    const bool nested = event.type != type && event.content.is_object() && event.content.contains(nestedKey);
    if (!entry.encrypted && !nested)
        return true;
    return maySendSocialEvent(room, event.sender, type);
}

// Comment events that fail this test are handled as plain thread replies, which count only under a
// post known in the room.
bool isCurrentFormComment(const StoredEvent& event)
{
    return event.type == "app.social.comment" || (event.content.is_object() && event.content.contains("im.veska.comment"));
}

void addOnce(QStringList& list, const QString& id)
{
    if (!list.contains(id))
        list << id;
}

// The list holds positive counts only: lowering a count of 1 removes its key, and lowering a key
// that is not listed does nothing. The return straight after the erase matters, as the iterator is
// no longer valid.
void bump(PostComment::ReactionCounts& counts, const QString& key, int by)
{
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        if (it->first != key)
            continue;
        it->second += by;
        if (it->second < 1)
            counts.erase(it);
        return;
    }
    if (by > 0)
        counts.append({key, by});
}

std::optional<QString> recordedKey(const PostComment::ReactionsByUsers& byUser, const QString& userId)
{
    for (const auto& [user, key] : byUser) {
        if (user == userId)
            return key;
    }
    return std::nullopt;
}

// Overwrites the user's entry where there is one, so each user has a single key per target.
void recordKey(PostComment::ReactionsByUsers& byUser, const QString& userId, const QString& key)
{
    for (auto& [user, recorded] : byUser) {
        if (user == userId) {
            recorded = key;
            return;
        }
    }
    byUser.append({userId, key});
}

bool hasNotification(const SocialTimelineRun& run, const QString& id)
{
    const auto& list = run.result.notifications;
    return std::any_of(list.begin(), list.end(), [&id](const SocialNotificationItem& n) { return n.id() == id; });
}

} // namespace

// The map's value is the sender whose item is hidden, with empty standing for any sender.
// Deletions of one id for two different authors widen to empty, and an empty entry is never
// narrowed again, so the order of the calls does not change the result.
void SocialTimelineRun::deleteId(const QString& id, const QString& author)
{
    if (id.isEmpty())
        return;
    const auto existing = deletedIds.constFind(id);
    // Hiding anyone's wins over hiding one author's.
    if (existing == deletedIds.constEnd() || !existing->isEmpty())
        deletedIds.insert(id, existing == deletedIds.constEnd() || *existing == author ? author : QString());
}

// A lookup without a result is remembered too, so storedRoom is asked once per event id.
std::optional<QString> SocialTimelineRun::roomHolding(const QString& eventId)
{
    if (const auto known = roomsHolding.constFind(eventId); known != roomsHolding.constEnd())
        return *known;
    const std::optional<QString> room = storedRoom ? storedRoom(eventId) : std::nullopt;
    roomsHolding.insert(eventId, room);
    return room;
}

bool SocialTimelineRun::isDeleted(const QString& itemId, const QString& eventId, const QString& sender) const
{
    // A deleted event id hides the event whatever author was recorded with it. The item id can
    // come from the content, so it is checked together with the sender.
    return deletedIds.contains(eventId) || hidesDeletedItem(deletedIds, itemId, sender);
}

// Returns false when nothing marks the room as social; the later passes are then skipped.
bool MatrixSocialService::interpretSocialRoom(SocialRoomScan& scan, SocialTimelineRun& run)
{
    const platform::matrix::Room& room = scan.room;
    scan.legacyFeed = isLegacyFeedRoom(room);

    // 1. Aliases, rights and the social content test.
    bool socialContent = scan.socialRoom;
    for (const SocialRoomEvent& entry : scan.events) {
        const StoredEvent& event = entry.event;
        const QString eventId = QString::fromStdString(event.eventId);
        if (entry.redacted)
            continue;
        const bool post = isPostEvent(event);
        const bool story = isStoryEvent(event);
        const bool comment = isCommentEvent(event);
        // An event that is also a post or story is not tested for the comment right. Refused
        // events are remembered because the later passes must ignore them as comments, as edited
        // events and as targets of reactions.
        if ((post && !mayCarry(room, entry, "app.social.post", "im.veska.post"))
            || (story && !mayCarry(room, entry, "app.social.story", "im.veska.story"))
            || (comment && !post && !story && !mayCarry(room, entry, "app.social.comment", "im.veska.comment"))) {
            scan.refusedIds.insert(eventId);
            continue;
        }
        // These senders stay in the run even if the room is dropped below for lack of social
        // content.
        if (post || story || comment)
            run.itemSenders.insert(eventId, QString::fromStdString(event.sender));
        if (post) {
            const Json data = extractPostData(event);
            const QString postId = honouredItemId(scan, run, entry, trimmedJsonText(data, {"origin_post_id"}),
                                                  trimmedJsonText(data, {"origin_room_id"}));
            scan.postAliases.insert(eventId, postId);
            // Both ids are listed, since relations may point at the event while post_id fields may
            // name the post.
            scan.postIds << eventId << postId;
        }
        // Plain thread replies and ordinary reactions occur in any chat room, so they do not make
        // a room social; a reaction with a post_id does.
        if (post || story || isCurrentFormComment(event)
            || (event.type == "m.reaction" && event.content.is_object() && event.content.contains("post_id")))
            socialContent = true;
    }
    if (!socialContent)
        return false;

    // 2. and 3. Comment events and the posts they belong to.
    std::vector<const SocialRoomEvent*> comments;
    // All comment ids are collected before any root is sought: a reply comes before its older
    // parent in this order, and commentRootFor only walks through ids in commentEventIds.
    for (const SocialRoomEvent& entry : scan.events) {
        if (!entry.redacted && !scan.refusedIds.contains(QString::fromStdString(entry.event.eventId))
            && isCommentEvent(entry.event)) {
            comments.push_back(&entry);
            scan.commentEventIds.insert(QString::fromStdString(entry.event.eventId));
        }
    }
    // A comment belongs to a post of its own room. A copy on its author's wall of a comment elsewhere adds
    // nothing: the original shows from the post's room under the same id, when that room takes it.
    for (const SocialRoomEvent* entry : comments) {
        const auto root = commentRootFor(scan, entry->event);
        const bool threadReply = !isCurrentFormComment(entry->event);
        // A comment in the current form may name a post that is not among the scanned events,
        // leaving belongsToRoom to decide. One that fails here gets no root, and pass 6 leaves it
        // out.
        if (root && !root->isEmpty() && (!threadReply || scan.postIds.contains(*root))
            && belongsToRoom(scan, run, *root, QString::fromStdString(entry->event.sender)))
            scan.commentRoots.insert(QString::fromStdString(entry->event.eventId), *root);
    }

    // 4. Reactions, newest first: the oldest unredacted one of a user counts.
    for (const SocialRoomEvent& entry : scan.events) {
        if (!entry.redacted && entry.event.type == "m.reaction")
            interpretReaction(scan, run, entry);
    }

    // 5. Edits, by the edited event's own sender only; the latest server time wins.
    for (const SocialRoomEvent& entry : scan.events) {
        if (entry.redacted || !isEditEvent(entry.event))
            continue;
        const Json& relation = entry.event.content.at("m.relates_to");
        const auto rawTarget = strictText(field(relation, {"event_id"}));
        if (!rawTarget)
            continue;
        const SocialRoomEvent* edited = scan.find(*rawTarget);
        // The edited event must be in the scan, as its sender is compared with the editor's. The
        // lookup uses the raw id; the edit itself is stored under the alias.
        if (!edited || edited->event.sender != entry.event.sender || scan.refusedIds.contains(*rawTarget))
            continue;
        const QString target = scan.alias(*rawTarget);
        const QDateTime at = serverTime(entry.event);
        const Json* newContent = objectAt(entry.event.content, "m.new_content");
        if (scan.postIds.contains(target)) {
            // The post data is taken from inside m.new_content, or from the top of the event if
            // there is no m.new_content. Failing the nested object, the whole m.new_content serves
            // as the data.
            const Json* payload = newContent ? objectAt(*newContent, "im.veska.post") : objectAt(entry.event.content, "im.veska.post");
            if (!payload)
                payload = newContent;
            const auto existing = scan.postEdits.constFind(target);
            // With equal times the edit met first stays, because the comparison is strict.
            if (payload && (existing == scan.postEdits.constEnd() || at > existing->at))
                scan.postEdits.insert(target, {at, *payload});
            continue;
        }
        if (!newContent)
            continue;
        QString text;
        if (const Json* nested = objectAt(*newContent, "im.veska.comment"); nested && nested->contains("content"))
            text = json_fields::stringText(field(*nested, {"content"})).value_or(QString());
        else
            text = json_fields::stringText(field(*newContent, {"content", "body"})).value_or(QString());
        text = text.trimmed();
        const auto existing = scan.commentEdits.constFind(target);
        // An edit to blank text is ignored, so the comment keeps its earlier text.
        if (!text.isEmpty() && (existing == scan.commentEdits.constEnd() || at > existing->at))
            scan.commentEdits.insert(target, {text, at});
    }

    // 6. Comments and their notifications.
    for (const SocialRoomEvent* entry : comments) {
        // Edits were used up in pass 5; here they would show as comments of their own.
        if (!isEditEvent(entry->event) && scan.commentRoots.contains(QString::fromStdString(entry->event.eventId)))
            interpretComment(scan, run, *entry);
    }
    return true;
}

// Climbs from reply to parent until a post is found. If C replies to B, and B's relation names
// post P, the first round moves from C to B and the second returns P's alias. A post_id in any
// comment on the way ends the climb at once. The result may be an id that is not a known post, so
// the caller has to check it.
std::optional<QString> MatrixSocialService::commentRootFor(const SocialRoomScan& scan, const StoredEvent& comment)
{
    QSet<QString> visited;
    const StoredEvent* current = &comment;
    while (true) {
        Json merged = current->content.is_object() ? current->content : Json::object();
        if (const Json* nested = objectAt(merged, "im.veska.comment")) {
            // A copy, because writing new keys to merged can move its storage and leave the nested
            // pointer dangling.
            const Json inner = *nested;
            for (const auto& [key, value] : inner.items())
                merged[key] = value;
        }
        if (const QString postId = textAt(merged, "post_id"); !postId.isEmpty())
            return scan.alias(postId);
        const Json* relation = objectAt(merged, "m.relates_to");
        if (!relation)
            return std::nullopt;
        const std::optional<QString> direct = strictText(field(*relation, {"event_id"}));
        // The reply target is followed in preference to the relation's own event_id, which stays
        // as the fallback.
        std::optional<QString> parent = direct;
        if (const Json* reply = objectAt(*relation, "m.in_reply_to"))
            parent = strictText(field(*reply, {"event_id"}));
        if (direct && scan.postIds.contains(*direct))
            return scan.alias(*direct);
        // The visited set ends loops: if A replies to B and B to A, the second arrival at B stops
        // here instead of running forever.
        if (!parent || visited.contains(*parent))
            return direct ? std::optional<QString>(scan.alias(*direct)) : std::nullopt;
        visited.insert(*parent);
        if (scan.postIds.contains(*parent))
            return scan.alias(*parent);
        const SocialRoomEvent* next = scan.commentEventIds.contains(*parent) ? scan.find(*parent) : nullptr;
        // The chain leaves the scanned comments here, so the related event, or else the parent, is
        // taken as the root.
        if (!next)
            return scan.alias(direct.value_or(*parent));
        current = &next->event;
    }
}

// Sorts one reaction into poll votes, event answers or ordinary reactions; only the last kind is
// counted and can lead to a notification.
void MatrixSocialService::interpretReaction(const SocialRoomScan& scan, SocialTimelineRun& run, const SocialRoomEvent& entry)
{
    const StoredEvent& event = entry.event;
    const Json* relation = objectAt(event.content, "m.relates_to");
    if (!relation)
        return;
    const auto eventId = strictText(field(*relation, {"event_id"}));
    const auto key = strictText(field(*relation, {"key"}));
    if (!eventId || !key || scan.refusedIds.contains(*eventId))
        return;
    const QString target = scan.alias(*eventId);
    // The raw event id is tried first, then the item id, since a reaction may point at either.
    const SocialRoomEvent* reacted = scan.find(*eventId);
    if (!reacted)
        reacted = scan.findItem(target);
    if (reacted && scan.refusedIds.contains(QString::fromStdString(reacted->event.eventId)))
        return;
    // Only what this room holds is reacted to here, and its sender is whom the reaction concerns.
    const std::optional<QString> author = reacted ? QString::fromStdString(reacted->event.sender)
                                                  : roomEventSender(scan, run, *eventId);
    if (!author)
        return;
    const auto postHint = trimmedJsonText(event.content, {"post_id"});
    const auto commentHint = trimmedJsonText(event.content, {"comment_id"});

    const bool onPost = scan.postIds.contains(target) || scan.postIds.contains(*eventId)
                        || (reacted && isPostEvent(reacted->event));
    const bool onComment = scan.commentRoots.contains(*eventId) || scan.commentRoots.contains(target)
                           || (reacted && isCurrentFormComment(reacted->event)) || commentHint;
    // A target known as a post stays a post, even if the reaction carries a comment_id.
    const bool commentReaction = onComment && !onPost;
    // If the target is known as neither, a post_id in the reaction is enough to count it for a
    // post.
    if (!onPost && !commentReaction && !(postHint && !commentHint))
        return;

    const QString sender = QString::fromStdString(event.sender);
    static const QString vote = QStringLiteral("📊_opt_");
    static const QString answer = QStringLiteral("📅_rsvp_");
    if (key->startsWith(vote)) {
        // "📊_opt_2" is a vote for option 2; a rest that is no number is dropped. Votes are all
        // collected with their times, and no choice between several by one voter is made here.
        const auto option = json_fields::parseDecimalInt(key->mid(vote.size()));
        if (!option)
            return;
        run.pollVotes[target].append({.voter = sender, .option = *option, .at = serverTime(event)});
        return;
    }
    if (key->startsWith(answer)) {
        const QString rest = key->mid(answer.size());
        if (rest == QLatin1String("going"))
            addOnce(run.answers[target].going, sender);
        else if (rest == QLatin1String("interested"))
            addOnce(run.answers[target].interested, sender);
        return;
    }

    PostComment::ReactionsByUsers& byUser = run.reactionsByUser[target];
    const auto previous = recordedKey(byUser, sender);
    // With events going back in time, each older key replaces the newer one. If a user's newest
    // reaction is 👍 and an older one ❤, 👍 is counted first, then taken back in favour of ❤. The
    // user thus adds one to the counts, not two.
    if (previous != *key) {
        PostComment::ReactionCounts& counts = run.reactionCounts[target];
        if (previous)
            bump(counts, *previous, -1);
        bump(counts, *key, 1);
        recordKey(byUser, sender, *key);
    }
    if (sender == run.userId)
        run.ownReaction.insert(target, *key);

    // An empty author means the sender is not known: the reaction has been counted above, but
    // there is nobody to notify.
    if (author->isEmpty()
        || !shouldNotifySocialEvent({.kind = QStringLiteral("reaction"), .ownUserId = run.userId, .senderId = sender,
                                     .targetAuthorId = *author}))
        return;
    QString postId = postHint ? scan.alias(*postHint) : target;
    std::optional<QString> commentId;
    if (commentReaction) {
        postId = scan.commentRoots.value(*eventId, postId);
        // A comment's own origin_comment_id is preferred to its event id; the hint in the reaction
        // is used only when the comment itself was not found.
        if (reacted)
            commentId = trimmedJsonText(extractCommentData(reacted->event), {"origin_comment_id"}).value_or(*eventId);
        else
            commentId = commentHint.value_or(*eventId);
    }
    const QString kind = commentReaction ? QStringLiteral("comment_reaction") : QStringLiteral("reaction");
    const QString id = QString::fromStdString(event.eventId);
    const auto& list = run.result.notifications;
    // Besides the event id, the same kind, actor, post, comment and emoji count as a duplicate.
    // The first one met stays, which within a room is the newest.
    if (hasNotification(run, id) || std::any_of(list.begin(), list.end(), [&](const SocialNotificationItem& n) {
            return n.type() == kind && n.actorId() == sender && n.postId() == postId && n.commentId() == commentId
                   && n.emoji() == *key;
        }))
        return;
    std::optional<QString> preview;
    Json postData = Json::object();
    if (reacted) {
        if (commentReaction) {
            preview = json_fields::stringText(field(extractCommentData(reacted->event), {"content"})).value_or(eventBody(reacted->event));
        } else {
            postData = extractPostData(reacted->event);
            preview = json_fields::stringText(field(postData, {"content", "body"})).value_or(eventBody(reacted->event));
        }
    }
    // The group name is worked out from the post, so for a reaction to a comment the post is
    // looked up separately; the data stays an empty object if the scan does not hold it.
    if (commentReaction || !reacted) {
        const SocialRoomEvent* post = scan.find(postId);
        postData = post ? extractPostData(post->event) : Json::object();
    }
    // No candidate is passed for name or avatar, so they come from the cache or the member event,
    // and a miss may use up one of the run's profile fetches. Building the item after the
    // duplicate test spares those fetches for notifications that are kept.
    run.result.notifications.append(SocialNotificationItem({
        .id = id,
        .postId = postId,
        .commentId = commentId,
        .roomId = QString::fromStdString(scan.room.id()),
        .groupName = notificationGroupName(scan, postData),
        .actorId = sender,
        .actorName = resolveAuthorName(scan.room, sender, std::nullopt, run).text,
        .actorAvatar = resolveAuthorAvatar(scan.room, sender, std::nullopt, run),
        .type = kind,
        .emoji = *key,
        .preview = preview,
        .createdAt = serverTime(event),
    }));
}

} // namespace tessaly::core

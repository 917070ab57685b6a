/*
 * Turns the scanned events of one room into posts, stories and mention notifications, adding them
 * to the run passed in. Edits, votes, answers, reactions and comments are looked up in the scan
 * and the run, so they must be gathered before assembly starts. Copies of one post or story
 * collapse into a single entry; for posts this relies on two indexes that are kept in step with
 * the list. Assembling a post also fills the service's profile and reactor caches.
 */
#include "core/social/matrix_social_service.h"

#include "core/social/rooms/matrix_social_account_json.h"
#include "core/social/interpretation/matrix_social_timeline_reading.h"
#include "core/veska/json_fields.h"

#include <QUrl>

namespace tessaly::core {

using json_fields::field;
using platform::matrix::StoredEvent;

namespace {

using Json = nlohmann::ordered_json;

// The lifetime is in seconds, for addSecs, and comes to 24 hours; the two copy windows are in
// milliseconds, for msApart.
constexpr qint64 kStoryLifetimeSecs = 86'400;
constexpr qint64 kStoryCopyWindowMs = 60'000;
constexpr qint64 kPostCopyWindowMs = 30'000;

qint64 msApart(const QDateTime& a, const QDateTime& b)
{
    // The absolute value lets two copies match whichever of them is read first.
    return std::abs(a.msecsTo(b));
}

// A story's picture or video as the homeserver serves it; a gradient card names no address.
std::optional<QString> storyMedia(const Json& data)
{
    const auto raw = json_fields::asText(field(data, {"url", "media_url"}));
    if (!raw)
        return std::nullopt;
    return MatrixSocialService::storyMediaUrl(*raw);
}

QDateTime storyExpiry(const Json& data, const StoredEvent& event)
{
    // An integer expires_at is milliseconds since the epoch and a string is an ISO time. Anything
    // else, an unreadable string included, ends the story 24 hours after the server time: sent
    // Monday 10:00, gone Tuesday 10:00.
    const QDateTime fallback = serverTime(event).addSecs(kStoryLifetimeSecs);
    const auto it = data.find("expires_at");
    if (it == data.end())
        return fallback;
    if (it->is_number_integer())
        return QDateTime::fromMSecsSinceEpoch(it->get<qint64>());
    if (it->is_string())
        return json_fields::parseIsoTime(QString::fromStdString(it->get<std::string>())).value_or(fallback);
    return fallback;
}

QDateTime createdAtOf(const Json& data, const StoredEvent& event)
{
    // The post data is asked before the raw event content. A missing, null or blank value moves on
    // to the next source, but a value that is present and unusable, such as 0 or unreadable text,
    // goes straight to the server time.
    for (const Json* source : {&data, &event.content}) {
        const auto it = source->is_object() ? source->find("created_at") : source->end();
        if (!source->is_object() || it == source->end() || it->is_null())
            continue;
        if (it->is_number_integer() && it->get<qint64>() > 0)
            return QDateTime::fromMSecsSinceEpoch(it->get<qint64>());
        if (it->is_string()) {
            const QString text = QString::fromStdString(it->get<std::string>()).trimmed();
            if (text.isEmpty())
                continue;
            // Text made of digits is taken as milliseconds before ISO parsing is tried, so
            // "1700000000000" means the same as the number.
            if (const auto ms = json_fields::parseDecimalInt(text); ms && *ms > 0)
                return QDateTime::fromMSecsSinceEpoch(*ms);
            if (const auto parsed = json_fields::parseIsoTime(text))
                return *parsed;
        }
        return serverTime(event);
    }
    return serverTime(event);
}

// One post's files: each homeserver address once.
class PostFiles {
public:
    // Duplicates are judged by the resolved address, so two spellings that resolve alike count
    // once and the first keeps its name and details. Blank or unresolvable addresses are dropped.
    void add(const SocialFileAttachment& file)
    {
        if (file.url().trimmed().isEmpty())
            return;
        const auto url = MatrixSocialService::socialMediaUrl(file.url());
        if (!url || urls_.contains(*url))
            return;
        // The address list and the file list grow together; holds() answers from the first, so a
        // file added without its address could show up again as media.
        urls_ << *url;
        files_ << file.copyWith(*url);
    }
    bool holds(const QString& url) const { return urls_.contains(url); }
    const QList<SocialFileAttachment>& files() const { return files_; }

private:
    QStringList urls_;
    QList<SocialFileAttachment> files_;
};

QString fileNameOf(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString name = parsed.isValid() ? parsed.fileName() : QString();
    // The fallback name also covers an address whose path ends in a slash, where fileName() is
    // empty.
    return name.isEmpty() ? QStringLiteral("Tệp đính kèm") : name;
}

void collectFiles(const Json& data, const StoredEvent& event, PostFiles& files)
{
    const auto present = [](const Json& source, const char* key) {
        const auto it = source.is_object() ? source.find(key) : source.end();
        return source.is_object() && it != source.end() && !it->is_null() ? &*it : nullptr;
    };
    // The first of the three lists that is present and not null is used. One that is present but
    // is no array still ends the search, and then adds nothing.
    const Json* list = present(data, "file_attachments");
    if (!list)
        list = present(data, "fileAttachments");
    if (!list)
        list = present(event.content, "file_attachments");
    if (list && list->is_array()) {
        for (const Json& item : *list) {
            if (item.is_object())
                files.add(SocialFileAttachment::fromJson(item));
        }
    }
    // Read in addition to the list above, and only for m.file entries; the other types are left to
    // collectMedia.
    if (const auto attachments = data.find("attachments"); attachments != data.end() && attachments->is_array()) {
        for (const Json& item : *attachments) {
            if (item.is_object() && item.value("type", Json()) == "m.file")
                files.add(SocialFileAttachment::fromJson(item));
        }
    }
}

void collectMedia(const Json& data, PostFiles& files, QStringList& urls, QStringList& types)
{
    QStringList given;
    if (const auto it = data.find("media_types"); it != data.end() && it->is_array()) {
        // A type that is no string still takes a place as an empty text, so the positions keep
        // matching media_urls: with [null, "video/mp4"] the second address gets "video/mp4".
        for (const Json& type : *it)
            given << (type.is_string() ? QString::fromStdString(type.get<std::string>()) : QString());
    }
    // Both lists are appended to here and nowhere else in this function, which keeps types[i]
    // describing urls[i].
    const auto addMedia = [&urls, &types](const QString& url, bool video) {
        urls << url;
        types << (video ? QStringLiteral("video") : QStringLiteral("image"));
    };
    if (const auto media = data.find("media_urls"); media != data.end() && media->is_array()) {
        for (size_t i = 0; i < media->size(); ++i) {
            const Json& item = (*media)[i];
            const QString raw = item.is_string() ? QString::fromStdString(item.get<std::string>())
                                                 : item.is_null() ? QString() : QString::fromStdString(item.dump());
            if (raw.trimmed().isEmpty())
                continue;
            const auto url = MatrixSocialService::socialMediaUrl(raw);
            if (!url)
                continue;
            // The type is looked up by position in the incoming list, not in the output, because
            // skipped entries make the output shorter. Addresses beyond the end of the type list
            // have no type.
            const std::optional<QString> type = qsizetype(i) < given.size() && !given.at(i).isEmpty()
                                                    ? std::optional<QString>(given.at(i))
                                                    : std::nullopt;
            if (files.holds(*url))
                continue;
            // A document listed among the media becomes a file attachment, so the picture and
            // video lists can end up shorter than media_urls.
            if (!MatrixSocialService::isDocumentMediaUrl(raw, type))
                addMedia(*url, MatrixSocialService::isVideoMediaUrl(raw, type));
            else
                files.add(SocialFileAttachment({.url = *url, .name = fileNameOf(raw.trimmed()), .mimeType = type}));
        }
        // Any media_urls array, even an empty one, settles the media. Attachments are read only
        // when there is no such array, so the same picture is not taken from both.
        return;
    }
    if (const auto attachments = data.find("attachments"); attachments != data.end() && attachments->is_array()) {
        for (const Json& item : *attachments) {
            // Entries of type m.file were already taken by collectFiles.
            if (!item.is_object() || item.value("type", Json()) == "m.file")
                continue;
            const QString raw = textAt(item, "url");
            const auto url = raw.trimmed().isEmpty() ? std::nullopt : MatrixSocialService::socialMediaUrl(raw);
            if (url && !files.holds(*url))
                addMedia(*url, item.value("type", Json()) == "m.video");
        }
    }
}

std::optional<QString> filledText(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

// What two copies of one post share besides a time within the window.
QString copyKey(const PostDto& post)
{
    // The line breaks keep neighbouring parts from running together into the same key. Text is
    // compared without its outer whitespace, and a missing group counts the same as an empty one.
    return post.author().matrixId() + u'\n' + post.content().trimmed() + u'\n' + post.groupId().value_or(QString());
}

// The index of the post of the run that is the same post, else -1.
qsizetype samePostAt(const SocialTimelineRun& run, const PostDto& post)
{
    // The same id is a match at any distance in time; only the search by text is bound to the
    // window.
    if (const auto byId = run.postIndexById.constFind(post.id()); byId != run.postIndexById.constEnd())
        return *byId;
    const QDateTime created = post.createdAt().dateTime();
    const QString key = copyKey(post);
    // Several posts can share a key, for instance when someone writes "hello" twice. The loop
    // walks the entries of that key and accepts one created at most 30 seconds away: 12:00:00
    // matches 12:00:30 but not 12:00:31.
    for (auto it = run.postIndexByText.constFind(key); it != run.postIndexByText.constEnd() && it.key() == key; ++it) {
        if (msApart(run.result.posts.at(*it).createdAt().dateTime(), created) <= kPostCopyWindowMs)
            return *it;
    }
    return -1;
}

void placePost(SocialTimelineRun& run, const PostDto& post, qsizetype at)
{
    QList<PostDto>& posts = run.result.posts;
    // A negative position appends; any other replaces in place, so the positions stored for other
    // posts stay valid.
    if (at < 0) {
        at = posts.size();
        posts.append(post);
    } else {
        // The old entries must go before the post is overwritten, since their keys are computed
        // from it. The text index is cleared for this position only, because another post may have
        // the same key.
        run.postIndexById.remove(posts.at(at).id());
        run.postIndexByText.remove(copyKey(posts.at(at)), at);
        posts[at] = post;
    }
    run.postIndexById.insert(post.id(), at);
    run.postIndexByText.insert(copyKey(post), at);
}

bool hasAvatar(const PostDto& post)
{
    return post.author().avatarUrl() && !post.author().avatarUrl()->isEmpty();
}

// The votes that count: for options the poll has, and in a single-choice poll each voter's latest only.
VotesByOption countedVotes(const SocialPollData& poll, const QList<SocialTimelineRun::PollVote>& newestFirst)
{
    using Vote = SocialTimelineRun::PollVote;
    // With three options only 0, 1 and 2 count.
    const auto offered = [&poll](const Vote& vote) { return vote.option >= 0 && vote.option < poll.options().size(); };
    QHash<QString, const Vote*> latest;
    for (const Vote& vote : newestFirst) {
        // Taken by reference so that the assignment below updates the hash. A voter whose votes
        // all name missing options keeps a null entry, which does no harm because such votes are
        // skipped later.
        const Vote*& kept = latest[vote.voter];
        // A vote for a missing option does not displace a valid one: option 0 at 10:00 followed by
        // option 7 of three at 10:05 still counts as option 0. On equal times the vote met first
        // stays.
        if (offered(vote) && (!kept || vote.at > kept->at))
            kept = &vote;
    }
    VotesByOption votes;
    for (const Vote& vote : newestFirst) {
        // The comparison is by address, so both loops must run over the same unchanged list. That
        // way exactly one vote per voter survives in a single-choice poll, even among votes with
        // equal contents.
        if (!offered(vote) || (!poll.allowMultiple() && latest.value(vote.voter) != &vote))
            continue;
        QStringList voters = votes.find(vote.option) ? *votes.find(vote.option) : QStringList();
        // Repeated votes by one person for the same option count once, also when several options
        // are allowed.
        if (!voters.contains(vote.voter))
            votes.set(vote.option, voters << vote.voter);
    }
    return votes;
}

} // namespace

void MatrixSocialService::assembleSocialRoom(const SocialRoomScan& scan, SocialTimelineRun& run)
{
    for (const SocialRoomEvent& entry : scan.events) {
        // An edit does not become an entry of its own; assemblePost reaches it through
        // scan.postEdits.
        if (entry.redacted || isEditEvent(entry.event) || scan.refusedIds.contains(QString::fromStdString(entry.event.eventId)))
            continue;
        // The story test comes first, so an event that passes both tests becomes a story and not a
        // post as well.
        if (isStoryEvent(entry.event))
            assembleStory(scan, run, entry);
        else if (isPostEvent(entry.event))
            assemblePost(scan, run, entry);
    }
}

void MatrixSocialService::assembleStory(const SocialRoomScan& scan, SocialTimelineRun& run, const SocialRoomEvent& entry)
{
    const StoredEvent& event = entry.event;
    const QString eventId = QString::fromStdString(event.eventId);
    const QString sender = QString::fromStdString(event.sender);
    const Json data = extractStoryData(event);
    const QString storyId = honouredItemId(scan, run, entry, trimmedJsonText(data, {"origin_story_id"}), std::nullopt);
    // Deletion is checked under the story's id and the event's id, as the two can differ. A story
    // whose expiry equals the current time is already over.
    if (run.isDeleted(storyId, eventId, sender) || storyExpiry(data, event) <= run.now)
        return;
    const std::optional<QString> media = storyMedia(data);
    const std::optional<QString> caption = json_fields::stringText(field(data, {"caption"}));
    const QDateTime created = serverTime(event);
    const auto& stories = run.result.stories;
    // A story is a copy if its id is known, or if sender, media and caption agree and the times
    // are at most 60 seconds apart. Missing and empty texts count as equal. The one placed first
    // stays, whereas a post can be replaced by a better copy.
    if (std::any_of(stories.begin(), stories.end(), [&](const StoryItem& s) {
            return s.id == storyId || s.id == eventId
                   || (s.authorId == sender && s.mediaUrl.value_or(QString()) == media.value_or(QString())
                       && s.caption.value_or(QString()) == caption.value_or(QString())
                       && msApart(s.createdAt.dateTime(), created) <= kStoryCopyWindowMs);
        }))
        return;
    run.result.stories.append(StoryItem{
        .id = storyId,
        .authorId = sender,
        .authorName = resolveAuthorName(scan.room, sender, json_fields::stringText(field(data, {"author_name"})), run).text,
        .authorAvatar = resolveAuthorAvatar(scan.room, sender, json_fields::stringText(field(data, {"author_avatar"})), run),
        .mediaUrl = media,
        .caption = caption,
        .createdAt = created,
        .isMe = sender == run.userId,
    });
}

void MatrixSocialService::assemblePost(const SocialRoomScan& scan, SocialTimelineRun& run, const SocialRoomEvent& entry)
{
    const StoredEvent& event = entry.event;
    const QString eventId = QString::fromStdString(event.eventId);
    const QString sender = QString::fromStdString(event.sender);
    const QString roomId = QString::fromStdString(scan.room.id());
    Json data = extractPostData(event);
    // The alias can differ from the event id; that difference marks the post as a copy, and it is
    // why later lookups try both ids.
    const QString postId = scan.alias(eventId);
    if (run.isDeleted(postId, eventId, sender))
        return;
    // Read before the edit is merged, so an edit cannot move a post to another origin room. The
    // field is ignored when the post goes by its own event id.
    const QString originRoom = postId != eventId ? trimmedJsonText(data, {"origin_room_id"}).value_or(roomId) : roomId;
    const auto edit = scan.postEdits.contains(postId) ? scan.postEdits.constFind(postId) : scan.postEdits.constFind(eventId);
    // The edit replaces only the fields it names: content "b" over content "a" with a location
    // gives "b" and the same location. It has to be merged before anything below reads the data.
    if (edit != scan.postEdits.constEnd() && edit->payload.is_object()) {
        for (const auto& [key, value] : edit->payload.items())
            data[key] = value;
    }

    const AuthorName name = resolveAuthorName(scan.room, sender, json_fields::stringText(field(data, {"author_name"})), run);
    const auto avatar = resolveAuthorAvatar(scan.room, sender, json_fields::stringText(field(data, {"author_avatar"})), run);
    const auto bio = trimmedJsonText(data, {"author_bio"});
    const auto cover = trimmedJsonText(data, {"author_cover_url"});
    // Posts only fill gaps in the cached profile; a bio or cover that is already there is not
    // overwritten by what a post carries.
    if (bio || cover) {
        QJsonObject profile = extendedProfiles_.value(sender);
        if (bio && profile.value(QStringLiteral("bio")).toString().isEmpty())
            profile.insert(QStringLiteral("bio"), *bio);
        if (cover && profile.value(QStringLiteral("cover_url")).toString().isEmpty())
            profile.insert(QStringLiteral("cover_url"), *cover);
        extendedProfiles_.insert(sender, profile);
    }

    // Files are collected first because collectMedia leaves out addresses that are already held as
    // files.
    PostFiles files;
    collectFiles(data, event, files);
    QStringList mediaUrls, mediaTypes;
    collectMedia(data, files, mediaUrls, mediaTypes);

    const auto partition = roomPartition(scan.room);
    // The room's partition matters only for a post that names no visibility itself; an explicit
    // value wins.
    const bool friendsRoom = partition && partition->content.value("partition", Json()) == "friends";
    const auto visibility = filledText(json_fields::asText(field(data, {"visibility"})));
    // Prefers entries filed under the post id and falls back to the event id. The result may be
    // the end iterator, so each use compares it with the end of the same map before reading it.
    const auto lookup = [&](const auto& map) { return map.contains(postId) ? map.constFind(postId) : map.constFind(eventId); };

    std::optional<SocialPollData> poll;
    if (const Json* raw = objectAt(data, "poll") ? objectAt(data, "poll") : objectAt(data, "pollData")) {
        // Voters come only from their own vote reactions, never from lists in the content.
        const SocialPollData asked = SocialPollData::fromJson(*raw);
        const auto found = lookup(run.pollVotes);
        poll = asked.copyWith(found != run.pollVotes.constEnd() ? countedVotes(asked, *found) : VotesByOption());
    }
    std::optional<SocialEventData> eventInfo;
    if (const Json* raw = objectAt(data, "event_info") ? objectAt(data, "event_info") : objectAt(data, "eventData")) {
        QStringList going, interested;
        if (const auto found = lookup(run.answers); found != run.answers.constEnd()) {
            going = found->going;
            // Someone who gave both answers is listed as going only, so nobody is counted twice.
            for (const QString& user : found->interested) {
                if (!going.contains(user))
                    interested << user;
            }
        }
        eventInfo = SocialEventData::fromJson(*raw).copyWith(going, interested);
    }

    qint64 likes = 0;
    if (const auto counts = lookup(run.reactionCounts); counts != run.reactionCounts.constEnd()) {
        // The like count is the sum over all reaction keys: three of one and two of another make
        // 5.
        for (const auto& [key, count] : *counts)
            likes += count;
    }
    if (const auto byUser = lookup(run.reactionsByUser); byUser != run.reactionsByUser.constEnd() && !byUser->isEmpty())
        _postReactors.insert(postId, *byUser);
    const auto own = lookup(run.ownReaction);
    const bool reacted = own != run.ownReaction.constEnd();

    std::optional<QString> groupId = trimmedJsonText(data, {"group_id", "groupId"});
    // A post belongs to the room it is in: a group id naming any other room is not taken.
    if (groupId != roomId || scan.legacyFeed) {
        // Reached when the content names a different group or none, or when the room is the legacy
        // feed. In a social room or that feed the post gets a group only if the room is a page; in
        // any other room the group is the room itself.
        if (scan.socialRoom || scan.legacyFeed)
            groupId = isSocialPageRoom(scan.room) ? std::optional<QString>(roomId) : std::nullopt;
        else
            groupId = roomId;
    }
    std::optional<QString> groupName = filledText(json_fields::stringText(field(data, {"group_name", "groupName"})));
    // The room's display name stands in only when the post has a group and brings no name for it.
    if (!groupName && groupId)
        groupName = QString::fromStdString(scan.room.displayName());

    const QDateTime created = createdAtOf(data, event);
    const bool edited = edit != scan.postEdits.constEnd();
    const std::optional<MicroDateTime> editedAt = edited ? std::optional<MicroDateTime>(edit->at) : std::nullopt;
    // Read from the merged data, so edited text wins; the event's own body is used only when
    // neither field holds text.
    const QString content = json_fields::stringText(field(data, {"content", "body"})).value_or(eventBody(event));
    // The comment count comes from comments already in the run, under the post id alone. The
    // user's reaction is read only when one was found, since the iterator would otherwise be at
    // the end. Without an edit the update time equals the creation time.
    const PostDto post({
        .id = postId,
        .roomId = originRoom,
        .groupId = groupId,
        .groupName = groupName,
        .content = content,
        .mediaUrls = mediaUrls,
        .mediaTypes = mediaTypes,
        .fileAttachments = files.files(),
        .visibility = friendsRoom && !visibility ? PostVisibility::CLOSE_FRIENDS : postVisibilityFromPureMatrix(visibility),
        .likesCount = likes,
        .commentsCount = run.result.commentsByPost.value(postId).size(),
        .viewsCount = 1,
        .hashtags = json_fields::textList(field(data, {"hashtags", "tags"})),
        .mentions = json_fields::textList(field(data, {"mentions"})),
        .location = json_fields::stringText(field(data, {"location"})),
        .isEdited = edited,
        .editedAt = editedAt,
        .createdAt = created,
        .updatedAt = editedAt.value_or(MicroDateTime(created)),
        .author = PostAuthorDto(
            {.id = sender, .matrixId = sender, .displayName = name.text, .avatarUrl = avatar, .isVerified = name.vouched}),
        .isLiked = reacted,
        .userReaction = reacted ? std::optional<QString>(*own) : std::nullopt,
        .pollData = poll,
        .eventData = eventInfo,
    });

    const qsizetype at = samePostAt(run, post);
    // Points into the list that placePost may change, so it must not be used after that call.
    const PostDto* same = at < 0 ? nullptr : &run.result.posts.at(at);
    // A later copy takes the place of the earlier one if it brings a "$" id where that one had
    // none, an avatar where that one had none, or more likes or comments: 3 likes replace 2, while
    // equal counts leave the earlier copy standing.
    if (!same || (!same->id().startsWith(u'$') && post.id().startsWith(u'$')) || (!hasAvatar(*same) && hasAvatar(post))
        || post.likesCount() > same->likesCount() || post.commentsCount() > same->commentsCount())
        placePost(run, post, at);

    const QString myName = cachedOwnDisplayName();
    // The post is already placed at this point, so returning from here on gives up only the
    // notification.
    if (!shouldNotifySocialEvent({.kind = QStringLiteral("post"), .ownUserId = run.userId, .senderId = sender,
                                  .bodyText = content, .mentionedUserIds = post.mentions(), .myDisplayName = myName,
                                  .myLocalpart = extractLocalpart(run.userId)}))
        return;
    const auto& notifications = run.result.notifications;
    // Several copies of a post share its id, so this check keeps a mention from being announced
    // once per copy.
    if (std::any_of(notifications.begin(), notifications.end(), [&postId](const SocialNotificationItem& n) { return n.id() == postId; }))
        return;
    // The time is the server's, not the creation time the content claims, unlike the time on the
    // post itself.
    run.result.notifications.append(SocialNotificationItem({
        .id = postId,
        .postId = postId,
        .roomId = originRoom,
        .groupName = groupName,
        .actorId = sender,
        .actorName = name.text,
        .actorAvatar = avatar,
        .type = QStringLiteral("mention"),
        .preview = content,
        .createdAt = serverTime(event),
    }));
}

} // namespace tessaly::core

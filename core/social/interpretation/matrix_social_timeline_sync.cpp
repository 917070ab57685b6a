/*
 * Builds the social timeline of the signed-in account out of its joined Matrix rooms and its
 * account data, and widens how far back those rooms are read. syncTimeline fills one
 * SocialTimelineRun, passes it through syncTimelineRoom for one room after another, and lets
 * finishTimelineRun settle what needs all rooms together. Within a room, control events and
 * redactions come before interpretation, so removals are known when posts are assembled. The
 * coroutines compare the account stamp after waiting, because the user may sign out or switch
 * accounts meanwhile.
 */
#include "core/social/matrix_social_service.h"

#include "core/social/rooms/matrix_social_account_json.h"
#include "core/social/governance/matrix_social_event_rights.h"
#include "core/social/interpretation/matrix_social_timeline_reading.h"
#include "core/matrix/own_server_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/display_name_sanitizer.h"
#include "core/veska/json_fields.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room.h"
#include "platform/matrix/timeline.h"

#include <QCoroTimer>
#include <QPointer>

namespace tessaly::core {

using platform::matrix::Room;
using platform::matrix::StoredEvent;

namespace {

using Json = nlohmann::ordered_json;

// These three bound deepHistory: one run asks the server for older events in at most six rooms,
// thirty events each, and a room asked less than sixty seconds ago is passed over.
constexpr int kHistoryRoomsPerRun = 6;
constexpr int kHistoryEventsPerRequest = 30;
constexpr qint64 kHistoryIntervalSecs = 60;
// How far apart the creation times of a room post and a personal post may lie for both to count as
// the same post.
constexpr qint64 kPersonalCopyWindowMs = 120'000;

// Finds a payload in either of two shapes: the event has the type itself, or its content holds the
// type as a key. The pointer leads into the event, so it must not outlive it; null means that
// neither shape matched.
const Json* controlPayload(const StoredEvent& event, const char* type)
{
    if (event.type == type)
        return &event.content;
    return event.content.is_object() && event.content.contains(type) ? &event.content.at(type) : nullptr;
}

// Tries the stored name, then the cached one, then the fallback the caller chose. Trimming serves
// only the test: a usable name is returned as it was stored.
QString repairedName(MatrixSocialService& social, const QString& stored, const QString& authorId, bool keepWhenUnknown)
{
    const QString name = stored.trimmed();
    // The two literals are the generic words for "me" and "member"; stored as a name they identify
    // nobody, so they are treated like an empty one.
    if (!name.isEmpty() && name != QStringLiteral("Tôi") && name != QStringLiteral("Thành viên")
        && !DisplayNameSanitizer::isRawOrInvalid(name))
        return stored;
    if (const auto cached = social.getCachedDisplayName(authorId))
        return *cached;
    // Personal posts pass true and keep their stored text; stored comments pass false and get a
    // name made from the author's id.
    return keepWhenUnknown ? stored : DisplayNameSanitizer::cleanMatrixId(authorId, QStringLiteral("Thành viên"));
}

std::optional<QString> repairedAvatar(MatrixSocialService& social, const std::optional<QString>& stored, const QString& authorId)
{
    // Missing and blank are handled alike here, which also guarantees that the dereference below
    // has a value.
    if (stored.value_or(QString()).trimmed().isEmpty())
        return social.getCachedAvatarUrl(authorId);
    return MatrixSocialService::socialMediaUrl(*stored);
}

} // namespace

QCoro::Task<MatrixSocialTimelineData> MatrixSocialService::syncTimeline(bool deepHistory)
{
    // The QPointer becomes null if the client is destroyed during a wait; the account stamp covers
    // the other case, a client that now serves another session. Both are tested after the waits
    // below.
    QPointer<platform::matrix::MatrixClient> client = _client();
    const auto account = currentAccount();
    if (!client || !account)
        co_return MatrixSocialTimelineData{};
    const QString userId = QString::fromStdString(account->userId);
    try {
        auto& session = MatrixService::instance();
        auto profile = session.cachedCurrentUserProfile();
        if (!profile)
            profile = co_await session.getCurrentUserProfile();
        // identityCache_ is emptied on an account change. Without this comparison, a profile that
        // arrives late would put the previous user's entry back.
        if (profile && currentAccount() == account)
            identityCache_[userId] = CachedIdentity{.avatarUrl = session.mxcToNullableHttpUrl(profile->avatarUrl),
                                                    .displayName = profile->displayName};
    } catch (...) {
        // The run goes on with what the caches hold.
    }
    if (!client || currentAccount() != account)
        co_return MatrixSocialTimelineData{};
    const std::vector<Room> rooms = co_await collectJoinedSocialRooms(client);
    if (!client || currentAccount() != account)
        co_return MatrixSocialTimelineData{};

    // Has to precede the reading of takedownIds below, so that decisions merged from account data
    // already apply to the first room.
    mergeGovernanceFromAccountData();
    SocialTimelineRun run;
    run.userId = userId;
    // One time for the whole run: the history interval of each room is measured against it,
    // however long the earlier rooms took.
    run.now = QDateTime::currentDateTime();
    for (const QString& id : loadDeletedCommentIdsFromAccountData())
        run.deleteId(id);
    for (const QString& id : governance().takedownIds)
        run.deleteId(id);
    // Registered before any room is read, since room items may point at posts that live only in
    // account data and whose sender no room event would tell.
    const std::vector<PostDto> personal = loadPersonalPostsFromAccountData();
    for (const PostDto& post : personal)
        run.itemSenders.insert(post.id(), userId);
    // Both lookups capture the QPointer by value, so they answer none once the client is gone
    // instead of reaching into a destroyed database.
    run.storedSender = [client](const QString& roomId, const QString& eventId) -> std::optional<QString> {
        if (!client)
            return std::nullopt;
        const auto event = client->database().event(roomId.toStdString(), eventId.toStdString());
        return event ? std::optional<QString>(QString::fromStdString(event->sender)) : std::nullopt;
    };
    run.storedRoom = [client](const QString& eventId) -> std::optional<QString> {
        const auto room = client ? client->database().roomOfEvent(eventId.toStdString()) : std::nullopt;
        return room ? std::optional<QString>(QString::fromStdString(*room)) : std::nullopt;
    };

    // Passed by reference to each room, so the limit of history requests holds for the run and not
    // per room.
    int historyRequests = 0;
    for (const Room& room : rooms) {
        // Repeated for each room, because the previous round suspended at least once. An account
        // change gives an empty result rather than a mixture of two accounts.
        if (!client || currentAccount() != account)
            co_return MatrixSocialTimelineData{};
        co_await syncTimelineRoom(room, deepHistory, historyRequests, run);
        // Each room is read from the store at once; between rooms the event loop has its turn, so
        // that a run over many walls does not hold back the frames meanwhile.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    finishTimelineRun(run, personal);
    readWallsReadWithoutJoining(run);
    // The spawned task is not awaited and gets its own copy of the posts, since the next line
    // moves the result away.
    spawn(_autoSyncMyPublicWallIfNeeded(std::vector<PostDto>(run.result.posts.begin(), run.result.posts.end())));
    co_return std::move(run.result);
}

// The room is taken by value and so lives in the coroutine frame, while historyRequests and run
// are references that the caller must keep alive until the task ends; syncTimeline does so by
// awaiting it.
QCoro::Task<void> MatrixSocialService::syncTimelineRoom(Room room, bool deepHistory, int& historyRequests,
                                                        SocialTimelineRun& run)
{
    auto* client = _client();
    const QString roomId = QString::fromStdString(room.id());
    if (!client)
        co_return;
    const auto api = client->api();
    platform::matrix::Timeline timeline(*api, client->database(), room.id());
    client->configureTimeline(timeline);
    try {
        const bool social = isSocialRoom(room);
        timeline.load(_historyReach.eventsToRead(client->database(), room.id()));
        // Suppose ten social rooms are due: the first six ask the server. A run within the next
        // minute passes over those six without counting them, and so reaches the other four.
        if (deepHistory && social && historyRequests < kHistoryRoomsPerRun) {
            const QDateTime last = _lastHistoryRequestAt.value(roomId);
            if (!last.isValid() || last.secsTo(run.now) >= kHistoryIntervalSecs) {
                // Noted before the wait, so a request that fails also uses up its interval and its
                // place in the limit.
                _lastHistoryRequestAt.insert(roomId, run.now);
                ++historyRequests;
                // A failed request is caught here on its own, so the events already loaded from
                // the store are still interpreted.
                try {
                    co_await timeline.loadOlder(kHistoryEventsPerRequest);
                } catch (const std::exception& error) {
                    debugConsole(QStringLiteral("⚠️ timeline.requestHistory note for room ") + roomId + QStringLiteral(": ")
                                 + QString::fromUtf8(error.what()));
                }
                // Fetched again because the client may have changed during the wait. The front
                // item is the oldest one loaded; marking it makes later runs read down to it.
                client = _client();
                if (client && !timeline.items().empty())
                    _historyReach.reachDownTo(client->database(), room.id(), timeline.items().front().event.eventId);
            }
        }
        SocialRoomScan scan(room, confirmedEvents(timeline), social);
        for (const QString& id : mergeLegacyFeedGovernance(room))
            run.deleteId(id);
        // This may apply administrative actions, which is why the takedown ids are read once more
        // right after it.
        readControlEvents(scan, run);
        for (const QString& id : governance().takedownIds)
            run.deleteId(id);
        readRedactions(scan, run);
        // Assembly is skipped when interpretation answers false; the removals and profile likes
        // gathered above remain in the run.
        if (interpretSocialRoom(scan, run))
            assembleSocialRoom(scan, run);
    } catch (const std::exception& error) {
        // The exception ends only this room. What it had already added to the run stays, and the
        // caller goes on with the next room.
        debugConsole(QStringLiteral("⚠️ Error processing feed room ") + roomId + QStringLiteral(": ")
                     + QString::fromUtf8(error.what()));
    }
}

// Extends what later runs read in one room, using stored events first and the server only when
// none lie below the present reach. It builds no timeline itself; true tells the caller that older
// events were found.
QCoro::Task<bool> MatrixSocialService::requestRoomHistory(std::string roomId, int events)
{
    auto* client = _client();
    const auto account = currentAccount();
    if (!client || !account || events <= 0 || !client->getRoomById(roomId))
        co_return false;
    const auto api = client->api();
    // The shared pointer keeps the store alive across the wait, even if the client is destroyed
    // meanwhile.
    const std::shared_ptr<platform::matrix::MatrixStore> store = client->options().database;
    // The stored events below the oldest one the runs read come first.
    const std::vector<StoredEvent> edge = store->timelineNewestFirst(roomId, _historyReach.eventsToRead(*store, roomId) - 1, 1);
    // With 500 events to read, skipping 499 and taking one gives the oldest event the runs see; up
    // to the requested number below it follow. If fewer than 500 are stored, edge is empty and the
    // server is asked.
    const std::vector<StoredEvent> older = edge.empty() ? std::vector<StoredEvent>()
                                                        : store->timelineBefore(roomId, edge.front().eventId, events);
    std::string oldest = older.empty() ? std::string() : older.back().eventId;
    if (oldest.empty()) {
        // The runs read all that is stored: the server's next page goes below it.
        if (!store->prevBatch(roomId))
            co_return false;
        platform::matrix::Timeline timeline(*api, *store, roomId);
        if (co_await timeline.loadOlder(events) == 0 || timeline.items().empty())
            co_return false;
        oldest = timeline.items().front().event.eventId;
    }
    // The reach belongs to the account, so an answer for the previous session must not move it in
    // the new one.
    if (currentAccount() != account)
        co_return false;
    _historyReach.reachDownTo(*store, roomId, oldest);
    co_return true;
}

void MatrixSocialService::readControlEvents(const SocialRoomScan& scan, SocialTimelineRun& run)
{
    // The events are held newest first. Walking them backwards replays them in time order, so the
    // latest like or withdrawal decides the final state.
    for (auto it = scan.events.rbegin(); it != scan.events.rend(); ++it) {
        const StoredEvent& event = it->event;
        // applyAdminActionEvent acts as well as answers. It stands last so that redacted events
        // and reports never get to it.
        if (it->redacted || controlPayload(event, "im.veska.moderation.report") || applyAdminActionEvent(event))
            continue;
        const Json* raw = controlPayload(event, "app.social.profile.like");
        if (!raw)
            continue;
        // When the key holds something other than an object, the fields are looked up in the
        // event's content itself.
        const Json payload = raw->is_object() ? *raw : event.content;
        const QString sender = QString::fromStdString(event.sender);
        const QString target = textAt(payload, "target_user_id").trimmed();
        // A payload may leave out actor_id, but one that names somebody other than the sender is
        // dropped.
        const QString liker = trimmedJsonText(payload, {"actor_id"}).value_or(sender);
        if (liker != sender || target.isEmpty() || liker.isEmpty())
            continue;
        // Only a literal false withdraws a like; a missing value becomes JSON null, which differs
        // from false and counts as liked.
        const bool liked = payload.value("liked", Json()) != false;
        if (liked)
            _profileLikes[target].insert(liker);
        else
            _profileLikes[target].remove(liker);
        // Notifications concern other people's likes of the user's own profile; the remaining
        // likes only update _profileLikes.
        if (target != run.userId || liker == run.userId)
            continue;
        const QDateTime at = serverTime(event);
        const auto pending = run.pendingProfileLikes.constFind(liker);
        // Rooms are not read in time order, so server times decide. A like at 10:00 in one room
        // and a withdrawal at 10:05 in another leave the withdrawal, whichever room came first. At
        // equal times the event read later wins.
        if (pending == run.pendingProfileLikes.constEnd() || pending->at <= at)
            run.pendingProfileLikes.insert(liker, {payload, liked, QString::fromStdString(scan.room.id()), at});
    }
}

void MatrixSocialService::readRedactions(const SocialRoomScan& scan, SocialTimelineRun& run)
{
    for (const SocialRoomEvent& entry : scan.events) {
        const QString sender = QString::fromStdString(entry.event.sender);
        if (entry.redacted) {
            run.deleteId(QString::fromStdString(entry.event.eventId), sender);
            continue;
        }
        if (entry.event.type != "m.room.redaction")
            continue;
        // Older room versions name the removed event at the top level, newer ones in the content;
        // the top level is preferred when present.
        const std::optional<std::string> redacts = entry.event.redacts ? entry.event.redacts
                                                   : entry.event.content.is_object() && entry.event.content.value("redacts", Json()).is_string()
                                                       ? std::optional<std::string>(entry.event.content.at("redacts").get<std::string>())
                                                       : std::nullopt;
        // Only an event of this room, and only when its sender or a moderator of the room removed it.
        const SocialRoomEvent* target = redacts ? scan.find(QString::fromStdString(*redacts)) : nullptr;
        // The removal is recorded under the sender of the removed event, even when a moderator
        // carried it out.
        if (target && (target->event.sender == entry.event.sender || mayRedactOthers(scan.room, entry.event.sender)))
            run.deleteId(QString::fromStdString(*redacts), QString::fromStdString(target->event.sender));
    }
}

// The order matters: removals first, then stored comments and personal posts, then the counts and
// notifications that depend on them, and sorting at the end.
void MatrixSocialService::finishTimelineRun(SocialTimelineRun& run, const std::vector<PostDto>& personal)
{
    MatrixSocialTimelineData& result = run.result;
    result.deletedIds = run.deletedIds;
    // A room read later may have removed what an earlier one showed.
    result.posts.removeIf([&run](const PostDto& p) { return run.isDeleted(p.id(), QString(), p.author().matrixId()); });
    result.stories.removeIf([&run](const StoryItem& s) { return run.isDeleted(s.id, QString(), s.authorId); });
    for (QList<PostComment>& list : result.commentsByPost)
        list.removeIf([&run](const PostComment& c) { return run.isDeleted(c.id(), QString(), c.authorId()); });
    // The removals above shifted list positions, so the index is renewed after them and before
    // offerComment adds to the lists.
    run.reindexComments();
    for (const PostComment& stored : loadCommentsFromAccountData()) {
        if (run.deletedIds.contains(stored.id()))
            continue;
        // The final false turns upgrading off, so a stored copy fills a gap but never replaces a
        // comment already held from a room.
        offerComment(run, stored.copyWith({.authorAvatar = repairedAvatar(*this, stored.authorAvatar(), stored.authorId()),
                                           .authorName = repairedName(*this, stored.authorName(), stored.authorId(), false)}),
                     false);
    }
    for (QList<PostComment>& list : result.commentsByPost) {
        std::stable_sort(list.begin(), list.end(), [](const PostComment& a, const PostComment& b) {
            return a.createdAt().dateTime() < b.createdAt().dateTime();
        });
    }

    for (const PostDto& post : personal) {
        const auto& posts = result.posts;
        // Same author, text and group, created at 10:00:00 and 10:01:30, are 90,000 ms apart and
        // count as one; at 10:02:01 the gap is 121,000 ms and both stay. A missing group equals an
        // empty one. Posts appended by this loop are compared too.
        if (run.deletedIds.contains(post.id()) || std::any_of(posts.begin(), posts.end(), [&post](const PostDto& p) {
                return p.id() == post.id()
                       || (p.author().matrixId() == post.author().matrixId() && p.content().trimmed() == post.content().trimmed()
                           && p.groupId().value_or(QString()) == post.groupId().value_or(QString())
                           && std::abs(p.createdAt().dateTime().msecsTo(post.createdAt().dateTime())) <= kPersonalCopyWindowMs);
            }))
            continue;
        const QString authorId = post.author().matrixId();
        const PostAuthorDto& a = post.author();
        PostAuthorDto author({.id = a.id(), .matrixId = a.matrixId(),
                              .displayName = repairedName(*this, a.displayName().value_or(QString()), authorId, true),
                              .avatarUrl = repairedAvatar(*this, a.avatarUrl(), authorId), .isVerified = a.isVerified()});
        PostDto::Changes changes{.author = author};
        // Reactions counted in this run replace the stored number: two of one kind and three of
        // another give 5 likes. Without counts the stored number stays.
        if (const auto counts = run.reactionCounts.constFind(post.id()); counts != run.reactionCounts.constEnd()) {
            qint64 likes = 0;
            for (const auto& [key, count] : *counts)
                likes += count;
            changes.likesCount = likes;
        }
        if (const auto own = run.ownReaction.constFind(post.id()); own != run.ownReaction.constEnd()) {
            changes.isLiked = true;
            changes.userReaction = *own;
        }
        result.posts.append(post.copyWith(changes));
    }
    // Done after stored comments and personal posts are in, so the number shown matches the list.
    // A post without a list keeps its own count.
    for (int i = 0; i < result.posts.size(); ++i) {
        const auto comments = result.commentsByPost.constFind(result.posts.at(i).id());
        if (comments != result.commentsByPost.constEnd() && comments->size() != result.posts.at(i).commentsCount())
            result.posts[i] = result.posts.at(i).copyWith({.commentsCount = comments->size()});
    }

    for (auto it = run.pendingProfileLikes.constBegin(); it != run.pendingProfileLikes.constEnd(); ++it) {
        // Built from the liker alone, so one person yields at most one such notification.
        const QString id = QStringLiteral("profile_like:") + it.key();
        const auto& list = result.notifications;
        if (!it->liked || std::any_of(list.begin(), list.end(), [&id](const SocialNotificationItem& n) { return n.id() == id; }))
            continue;
        auto* client = _client();
        const auto room = client ? client->getRoomById(it->roomId.toStdString()) : std::nullopt;
        if (!room)
            continue;
        // A profile like has no post to lead to, so postId repeats the notification's own id.
        result.notifications.append(SocialNotificationItem({
            .id = id,
            .postId = id,
            .roomId = it->roomId,
            .actorId = it.key(),
            .actorName = resolveAuthorName(*room, it.key(), json_fields::stringText(json_fields::field(it->payload, {"actor_name"})), run).text,
            .actorAvatar = resolveAuthorAvatar(*room, it.key(), json_fields::stringText(json_fields::field(it->payload, {"actor_avatar"})), run),
            .type = QStringLiteral("profile_like"),
            .preview = QStringLiteral("Trang cá nhân Nhật ký của bạn"),
            .createdAt = it->at,
        }));
    }
    // Comes after the profile likes are appended, and also drops a notification whose post or
    // comment was deleted.
    result.notifications.removeIf([&run](const SocialNotificationItem& n) {
        return run.deletedIds.contains(n.id()) || run.deletedIds.contains(n.postId())
               || (n.commentId() && run.deletedIds.contains(*n.commentId()));
    });

    const auto newestPostFirst = [](const PostDto& a, const PostDto& b) { return a.createdAt().dateTime() > b.createdAt().dateTime(); };
    // Personal posts and profile likes were appended at the end, so only now can the newest be
    // brought to the front. Stable sorting keeps the order of equal times.
    std::stable_sort(result.posts.begin(), result.posts.end(), newestPostFirst);
    std::stable_sort(result.stories.begin(), result.stories.end(), [](const StoryItem& a, const StoryItem& b) {
        return a.createdAt.dateTime() > b.createdAt.dateTime();
    });
    std::stable_sort(result.notifications.begin(), result.notifications.end(),
                     [](const SocialNotificationItem& a, const SocialNotificationItem& b) { return a.createdAt() > b.createdAt(); });
}

bool MatrixSocialService::isPublicCompanyFeedJoined()
{
    auto* client = _client();
    const auto account = currentAccount();
    if (!client || !account)
        return false;
    // Only a stored false ends the test here, and it outweighs actual membership; without a
    // preference the default true lets the checks below decide.
    if (getPreference(QStringLiteral("is_public_feed_joined"), true) == QJsonValue(false))
        return false;
    if (getMySocialSpaceIds().contains(QStringLiteral("public_room_id")))
        return true;
    const QString ownAlias = publicTimelineFullAlias(QString::fromStdString(account->userId), ownServerName());
    for (const Room& room : client->rooms()) {
        // An invitation or a room already left does not count as joined.
        if (room.membership() != "join")
            continue;
        // The legacy feed is a social room by its configured id; its alias is anyone's to take.
        if (QString::fromStdString(room.canonicalAlias()) == ownAlias || isSocialRoom(room))
            return true;
    }
    return false;
}

std::vector<PostDto> MatrixSocialService::loadSavedPostsFromAccountData()
{
    // Parsed from account data on each call, independently of any timeline run.
    return postsFromRawList(socialAccountValue("im.veska.social.saved_posts", "saved_posts"));
}

} // namespace tessaly::core

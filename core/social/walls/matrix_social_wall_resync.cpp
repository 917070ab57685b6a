/*
 * Keeps the user's own public posts present on his wall and in his account data. Both entry points
 * set _autoSyncBusy and go through a wrapper that lets one run proceed while later callers wait
 * for it. A run publishes the profile, merges the given posts with the saved ones, scans the wall
 * room and sends what the scan shows to be missing. _republishedKeys remembers what was already
 * handled between runs.
 */
#include "core/matrix/matrix_service.h"
#include "core/social/rooms/matrix_social_account_json.h"
#include "core/social/interpretation/matrix_social_formats.h"
#include "core/social/rooms/matrix_social_room_events.h"
#include "core/social/rooms/matrix_social_room_send.h"
#include "core/social/matrix_social_service.h"
#include "core/services/connectivity_service.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/shared_completion.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/timeline.h"


#include <algorithm>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::StoredEvent;

// With the first 50 events loaded before the loop, a scan covers up to 450 events.
constexpr int kScanPages = 8;
constexpr int kScanPageSize = 50;

QString wallPostText(const Json& data, const char* key)
{
    const Json value = data.is_object() ? data.value(key, Json()) : Json();
    return value.is_string() ? QString::fromStdString(value.get<std::string>()).trimmed() : QString();
}

bool isEventBacked(const QString& id)
{
    // Matrix event ids begin with a dollar sign, which tells a post known by its event from one
    // kept under another id.
    return id.startsWith(u'$');
}

// A post kept for re-publishing: the user's own, public, on no page or wall.
bool isRepublishable(const PostDto& post, const QString& userId)
{
    return post.author().matrixId() == userId && post.visibility() == PostVisibility::PUBLIC &&
           post.groupId().value_or(QString()).trimmed().isEmpty();
}

// Turns an empty text into no value, so that value_or can fall through to the next key.
std::optional<QString> presentWallText(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

// A refused call changes nothing, so an attempt made offline or during another run does not use up
// the interval. Another user passes at once, as the interval is held against the last user only.
bool OwnWallResyncThrottle::tryStart(const QString& userId, const QDateTime& now, bool online, bool busy)
{
    if (userId.isEmpty() || !online || busy)
        return false;
    if (lastAt_ && lastUserId_ == userId && lastAt_->secsTo(now) < kIntervalSeconds)
        return false;
    lastAt_ = now;
    lastUserId_ = userId;
    return true;
}

void OwnWallResyncThrottle::reset()
{
    lastAt_.reset();
    lastUserId_.clear();
}

std::optional<QDateTime> WallRoomPostScan::oldestTimestamp(const std::vector<StoredEvent>& events)
{
    if (events.empty())
        return std::nullopt;
    // Looks for the smallest timestamp instead of taking the first event, because timestamps come
    // from the sending servers and need not follow the order of the room.
    const auto oldest = std::min_element(events.begin(), events.end(), [](const StoredEvent& a, const StoredEvent& b) {
        return a.originServerTs < b.originServerTs;
    });
    return QDateTime::fromMSecsSinceEpoch(oldest->originServerTs, Qt::UTC);
}

// Text Hi with media a and b gives Hi_a,b, and without media Hi_. A post without text is keyed by
// its id, so two picture posts are not merged even when their media are the same.
QString MatrixSocialService::republishCandidateKey(const PostDto& post)
{
    const QString trimmed = post.content().trimmed();
    return trimmed.isEmpty() ? post.id() : trimmed + u'_' + post.mediaUrls().join(u',');
}

// The given post goes to the front and its older copy is dropped: saving B into A, B, C gives B,
// A, C. The window counts the new post, so the last ones fall off when it is full.
std::vector<PostDto> MatrixSocialService::upsertWithSlidingWindow(std::vector<PostDto> posts, const PostDto& post)
{
    std::vector<PostDto> result{post};
    for (PostDto& stored : posts) {
        if (result.size() >= kPostWindow)
            break;
        if (stored.id() != post.id())
            result.push_back(std::move(stored));
    }
    return result;
}

QCoro::Task<void> MatrixSocialService::savePersonalPostToAccountData(PostDto post)
{
    const QString id = post.id();
    // The change is written as a function of the current value, so it is merged into what the
    // account data holds when it is applied. Data that is missing or malformed counts as an empty
    // list.
    Mutator mutator = [post](const std::optional<Json>& current) {
        const Json stored = current && current->is_object() ? current->value("posts", Json()) : Json();
        Json posts = Json::array();
        for (const PostDto& kept : upsertWithSlidingWindow(postsFromRawList(stored), post))
            posts.push_back(kept.toJson());
        return Json{{"posts", posts}, {"updated_at", socialTimestampText()}};
    };
    co_await _mutateAccountData("im.veska.social.my_posts", std::move(mutator));
    debugConsole(QStringLiteral("✅ Saved personal post to Account Data: ") + id);
}

QCoro::Task<void> MatrixSocialService::autoSyncMyPublicWall()
{
    const auto account = currentAccount();
    if (!account)
        co_return;
    const bool online = ConnectivityService::instance().status() == ConnectionStatus::online;
    // The throttle is started before the work, so a run that fails still has to wait out the
    // interval before the next one.
    if (!autoSyncThrottle_.tryStart(QString::fromStdString(account->userId), clock_(), online, _autoSyncBusy))
        co_return;
    _autoSyncBusy = true;
    spawn(ensureSocialPushRulesConfigured());
    spawn(hideSocialRoomsFromExternalClients());
    try {
        co_await _autoSyncMyPublicWallIfNeeded({});
    } catch (...) {
    }
    // After a change of account the flag is left alone, since by then it may belong to a run of
    // the new account.
    if (currentAccount() == account)
        _autoSyncBusy = false;
}

// Not held back by the throttle, unlike the automatic sync, but it does nothing while another run
// is busy or the connection is down.
QCoro::Task<void> MatrixSocialService::syncMyCachedPublicPosts(std::vector<PostDto> posts)
{
    const auto account = currentAccount();
    if (!account || _autoSyncBusy || ConnectivityService::instance().status() != ConnectionStatus::online)
        co_return;
    _autoSyncBusy = true;
    std::exception_ptr failure;
    try {
        co_await _autoSyncMyPublicWallIfNeeded(std::move(posts));
    } catch (...) {
        failure = std::current_exception();
    }
    if (currentAccount() == account)
        _autoSyncBusy = false;
    // The caller hears of the failure; the flag is down either way.
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> MatrixSocialService::_autoSyncMyPublicWallIfNeeded(std::vector<PostDto> posts)
{
    // The local copy keeps the completion alive while this caller waits, even after the running
    // call has cleared the member.
    const std::shared_ptr<SharedCompletion> running = _autoSyncInFlight;
    if (running) {
        co_await SharedCompletion::wait(running);
        co_return;
    }
    auto run = std::make_shared<SharedCompletion>();
    _autoSyncInFlight = run;
    co_await _autoSyncMyPublicWall(std::move(posts));
    // Cleared before completing, so a woken waiter that syncs again does not find the finished
    // run. The comparison spares a run that has taken its place meanwhile.
    if (_autoSyncInFlight == run)
        _autoSyncInFlight.reset();
    run->complete();
}

QCoro::Task<void> MatrixSocialService::_autoSyncMyPublicWall(std::vector<PostDto> posts)
{
    const auto account = currentAccount();
    if (!account)
        co_return;
    const QString userId = QString::fromStdString(account->userId);
    try {
        const QString profileKey = QStringLiteral("profile_") + userId;
        // The profile is published once for as long as this key stays in the set, which also holds
        // the post keys under the prefix pub_.
        if (!_republishedKeys.contains(profileKey)) {
            _republishedKeys.insert(profileKey);
            QJsonObject card = readAccountData("im.veska.sso_profile").value_or(QJsonObject());
            const QJsonObject social = readAccountData("im.veska.social.profile").value_or(QJsonObject());
            // Entries of the social profile overwrite those of the same name in the sign-on
            // profile.
            for (auto it = social.begin(); it != social.end(); ++it)
                card.insert(it.key(), it.value());
            co_await _publishProfileStateToMyTimeline(card);
        }
        const Json users = socialAccountValue("im.veska.user_metadata", "users");
        if (users.is_object()) {
            // Made of the user id and the number of entries, so the profiles are cached again when
            // either of them changes.
            const QString signature = userId + u'|' + QString::number(users.size());
            if (_userMetadataSignature != signature) {
                _userMetadataSignature = signature;
                for (auto it = users.begin(); it != users.end(); ++it) {
                    if (!QString::fromStdString(it.key()).trimmed().isEmpty() && it.value().is_object())
                        cacheExternalUserProfile(QString::fromStdString(it.key()), socialJsonToQt(it.value()));
                }
            }
        }
        const std::vector<PostDto> personal = loadPersonalPostsFromAccountData();
        std::vector<PostDto> candidates;
        QHash<QString, std::size_t> byKey;
        // Given posts come before saved ones, and of two with the same key the first stays, except
        // as decided below.
        const std::vector<PostDto>* const sources[] = {&posts, &personal};
        for (const std::vector<PostDto>* source : sources) {
            for (const PostDto& post : *source) {
                if (!isRepublishable(post, userId))
                    continue;
                const QString key = republishCandidateKey(post);
                if (const auto taken = byKey.constFind(key); taken != byKey.constEnd()) {
                    // A copy known by its event id replaces one that is not, because only an event
                    // id can be matched against the events in the room.
                    if (!isEventBacked(candidates[*taken].id()) && isEventBacked(post.id()))
                        candidates[*taken] = post;
                    continue;
                }
                byKey.insert(key, candidates.size());
                candidates.push_back(post);
            }
        }
        if (candidates.empty())
            co_return;
        const auto roomId = co_await ensureMySocialRoom(true, QStringLiteral("public"));
        auto* client = _client();
        if (currentAccount() != account || !client)
            co_return;
        // Without a room the loop below still saves the posts to the account data; it just sends
        // nothing.
        const auto room = roomId ? client->getRoomById(*roomId) : std::nullopt;
        if (room)
            co_await _ensurePublicRoomAliasesAndAccess(*room, QStringLiteral("public"));
        // The oldest candidate marks how far back the scan has to read.
        QDateTime since = candidates.front().createdAt().dateTime();
        for (const PostDto& candidate : candidates)
            since = std::min(since, candidate.createdAt().dateTime());
        std::optional<WallRoomPostScan> scan;
        if (room)
            scan = co_await _scanMyPostsInRoom(room->id(), userId, since);
        const QJsonObject profile = getSocialProfileData(userId);
        for (const PostDto& candidate : candidates) {
            const QString trimmed = candidate.content().trimmed();
            const bool stored = std::any_of(personal.begin(), personal.end(), [&](const PostDto& kept) {
                return kept.id() == candidate.id() || (!trimmed.isEmpty() && kept.content().trimmed() == trimmed);
            });
            if (!stored)
                spawn(savePersonalPostToAccountData(candidate));
            if (!room || !scan)
                continue;
            // Deleted from the wall, here or on another device: gone for good.
            if (scan->deletedPostIds.contains(candidate.id()))
                continue;
            if (scan->postIds.contains(candidate.id()) || (!trimmed.isEmpty() && scan->contents.contains(trimmed)))
                continue;
            // Sent to this room already, though the scan may not see it yet: a second copy would be a duplicate.
            if (isEventBacked(candidate.id()) && candidate.roomId() == QString::fromStdString(room->id()))
                continue;
            // The scan says nothing about posts older than the oldest event it saw. If it stopped
            // at 12:00 before reaching the start of the room, a missing post from 13:00 is sent,
            // while one from 11:00 is left alone because it may be further down.
            if (!scan->reachedStart &&
                (!scan->oldestSeenAt || candidate.createdAt().dateTime() < *scan->oldestSeenAt))
                continue;
            const QString key = QStringLiteral("pub_") + republishCandidateKey(candidate);
            if (_republishedKeys.contains(key))
                continue;
            // Marked before the send, so a later pass does not send the post again while the scan
            // does not show it yet.
            _republishedKeys.insert(key);
            PostContentInput input;
            input.authorId = userId;
            input.authorName = candidate.author().displayName().value_or(resolveUserDisplayName(userId));
            input.authorAvatar = candidate.author().avatarUrl() ? candidate.author().avatarUrl() : getCachedAvatarUrl(userId);
            input.content = candidate.content();
            // The new event gets a timestamp of its own, so the post's original time has to travel
            // in the content.
            input.createdAt = candidate.createdAt();
            input.eventData = candidate.eventData();
            input.hashtags = candidate.hashtags();
            input.location = candidate.location();
            input.mediaTypes = candidate.mediaTypes();
            input.mediaUrls = candidate.mediaUrls();
            input.mentions = candidate.mentions();
            input.pollData = candidate.pollData();
            input.visibility = PostVisibility::PUBLIC;
            input.authorBio = profile.value(QStringLiteral("bio")).toString();
            input.authorCoverUrl = profile.value(QStringLiteral("cover_url")).toString();
            const Json content = buildPurePostContent(input);
            co_await _ensureRoomEncryption(*room);
            if (currentAccount() != account)
                co_return;
            const std::string eventId = co_await sendSocialRoomEvent(client, room->id(), "app.social.post", content);
            if (!eventId.empty()) {
                // Later candidates in this loop are checked against the same scan. Two posts with
                // the text Hi but different pictures have different keys, yet after the first is
                // sent the second counts as present by its text.
                scan->postIds.insert(QString::fromStdString(eventId));
                if (!trimmed.isEmpty())
                    scan->contents.insert(trimmed);
            }
        }
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("_autoSyncMyPublicWallIfNeeded note: ") + QString::fromUtf8(error.what()));
    }
}

// No value means the wall could not be read, and the caller then sends nothing. An empty scan, by
// contrast, means it was read and holds none of the user's posts.
QCoro::Task<std::optional<WallRoomPostScan>> MatrixSocialService::_scanMyPostsInRoom(std::string roomId, QString userId,
                                                                                      std::optional<QDateTime> since)
{
    auto* client = _client();
    if (!client)
        co_return std::nullopt;
    const std::string sender = userId.toStdString();
    auto api = client->api();
    auto store = client->options().database;
    platform::matrix::Timeline timeline(*api, *store, roomId);
    client->configureTimeline(timeline);
    try {
        timeline.load(kScanPageSize);
        const auto loaded = [&timeline] {
            std::vector<StoredEvent> events;
            for (const platform::matrix::TimelineItem& item : timeline.items())
                events.push_back(item.event);
            return events;
        };
        for (int page = 0; page < kScanPages && timeline.canLoadOlder(); ++page) {
            const auto oldest = WallRoomPostScan::oldestTimestamp(loaded());
            // Paging stops once the loaded events reach back to the wanted time, as older pages
            // could not change the outcome for the candidates.
            if (oldest && since && *oldest <= *since)
                break;
            co_await timeline.loadOlder(kScanPageSize);
        }
        WallRoomPostScan scan;
        const std::vector<StoredEvent> events = loaded();
        for (const StoredEvent& event : events) {
            if (event.sender != sender || !isPostEvent(event))
                continue;
            const QString eventId = QString::fromStdString(event.eventId);
            const Json data = extractPostData(event);
            const auto origin = presentWallText(wallPostText(data, "origin_post_id")).value_or(wallPostText(event.content, "origin_post_id"));
            if (isRedactedEvent(event)) {
                // Both the event id and the origin id are noted, since a device may keep the post
                // under either of them. A deleted post's text is not recorded.
                scan.deletedPostIds.insert(eventId);
                if (!origin.isEmpty())
                    scan.deletedPostIds.insert(origin);
                continue;
            }
            scan.postIds.insert(eventId);
            if (!origin.isEmpty())
                scan.postIds.insert(origin);
            if (const QString text = presentWallText(wallPostText(data, "content")).value_or(wallPostText(data, "body")); !text.isEmpty())
                scan.contents.insert(text);
        }
        scan.reachedStart = !timeline.canLoadOlder();
        // Taken over the events of all senders, because it tells how far the scan got and not when
        // the user last posted.
        scan.oldestSeenAt = WallRoomPostScan::oldestTimestamp(events);
        co_return scan;
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("Không đối chiếu được bài trên ") + QString::fromStdString(roomId) + QStringLiteral(": ") +
                     QString::fromUtf8(error.what()));
        co_return std::nullopt;
    }
}

} // namespace tessaly::core

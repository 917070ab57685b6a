/*
 * Loads the feed's cached posts, comments and stories for one account, puts them in the state,
 * then starts a Matrix sync. Reading, opening and JSON decoding run on a worker thread; the
 * results pass through DecodedCaches back to the coroutine, which alone touches the state. Because
 * the account can change or the holder can end while the worker runs, both are checked again after
 * the wait. The second half goes the other way: it queues the collections for writing under keys
 * scoped to the user and stores the small device flags directly.
 */
#include "core/feed/feed_merge.h"
#include "core/feed/feed_notifier.h"

#include "core/services/app_log_service.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"

#include <QCoroFuture>
#include <QFile>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <stdexcept>

namespace tessaly::core {
namespace {

// Only the tail of the list is kept: with 620 ids the cut starts at index 120, with 300 it starts
// at 0 and nothing is lost.
constexpr int kKeptReadNotificationIds = 500;
// 86,400 seconds, compared against a story's creation time when the cache is decoded.
constexpr qint64 kStoryLifetimeSecs = 24 * 60 * 60;

QString errorOf(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// What the device caches held, decoded on a worker thread; the warnings are told on the UI thread.
struct DecodedCaches {
    // The data key they were opened with; none when it could not be found on the worker.
    std::optional<platform::crypto::MediaUploadCipher> cipher;
    // These three stay empty when there was no key or no file, so an empty list does not by itself
    // mean that an empty cache was stored.
    QList<PostDto> posts;
    QHash<QString, QList<PostComment>> comments;
    QList<StoryItem> stories;
    QStringList warnings;
};

// Absent or empty text is the normal case of nothing cached and gives none without a warning.
// Malformed JSON also gives none but adds a warning, so a damaged entry never stops the others
// from being decoded.
std::optional<ModelJson> parsed(const std::optional<QString>& text, const QString& failureMessage, QStringList& warnings)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    try {
        return ModelJson::parse(text->toStdString());
    } catch (const std::exception& error) {
        warnings << failureMessage + errorOf(error);
        return std::nullopt;
    }
}

// Unlike the comment and story decoders, this one also warns when the JSON is valid but not a
// list.
void decodePosts(const std::optional<QString>& text, DecodedCaches& into)
{
    const QString failure = QStringLiteral("⚠️ Cache bảng tin cục bộ không giải mã được JSON: ");
    const std::optional<ModelJson> json = parsed(text, failure, into.warnings);
    if (!json)
        return;
    if (!json->is_array()) {
        into.warnings << failure + QStringLiteral("not a list");
        return;
    }
    for (const ModelJson& element : *json) {
        // The try sits inside the loop so that one damaged post costs only itself: of 30 posts
        // with one unreadable, 29 are still shown.
        try {
            into.posts.append(PostDto::fromJson(element));
        } catch (const std::exception& error) {
            into.warnings << QStringLiteral("⚠️ Bỏ qua bài viết hỏng trong cache cục bộ: ") + errorOf(error);
        }
    }
}

// Expects an object that maps each post id to an array of comments, the shape _saveComments
// writes. Any other top level is passed over silently, as is a single post whose value is not an
// array.
void decodeComments(const std::optional<QString>& text, DecodedCaches& into)
{
    const std::optional<ModelJson> json =
        parsed(text, QStringLiteral("⚠️ Cache bình luận không giải mã được JSON: "), into.warnings);
    if (!json || !json->is_object())
        return;
    for (auto it = json->begin(); it != json->end(); ++it) {
        if (!it.value().is_array())
            continue;
        // Indexing creates the entry at once, so a post whose array is empty, or whose comments
        // all fail to decode, is still present with an empty list.
        QList<PostComment>& list = into.comments[QString::fromStdString(it.key())];
        for (const ModelJson& element : it.value()) {
            try {
                list.append(PostComment::fromJson(element));
            } catch (const std::exception& error) {
                into.warnings << QStringLiteral("⚠️ Bỏ qua bình luận hỏng trong cache: ") + errorOf(error);
            }
        }
    }
}

// Takes the time as a parameter so that expiry is judged against the backend's clock, which tests
// can replace, and not the worker's own.
void decodeStories(const std::optional<QString>& text, const QDateTime& now, DecodedCaches& into)
{
    const std::optional<ModelJson> json = parsed(text, QStringLiteral("⚠️ Cache story không giải mã được JSON: "), into.warnings);
    if (!json || !json->is_array())
        return;
    for (const ModelJson& element : *json) {
        try {
            StoryItem story = StoryItem::fromJson(element);
            // The two fixed ids are never restored from the cache. The age limit is inclusive: a
            // story created at 10:00:00 is dropped from 10:00:00 the next day, and one created a
            // second later is still kept then.
            if (story.id == QLatin1String("my_story") || story.id == QLatin1String("ai_chatbot_story")
                || story.createdAt.dateTime().addSecs(kStoryLifetimeSecs) <= now)
                continue;
            into.stories.append(std::move(story));
        } catch (const std::exception& error) {
            into.warnings << QStringLiteral("⚠️ Bỏ qua story hỏng trong cache: ") + errorOf(error);
        }
    }
}

struct CachePaths {
    QString posts;
    QString comments;
    QString stories;

    // One existing file is enough to make a decoding run worthwhile; the entries that yield no
    // text are skipped by parsed.
    bool anyExists() const { return QFile::exists(posts) || QFile::exists(comments) || QFile::exists(stories); }
};

using KeyFinder = std::function<std::optional<platform::crypto::MediaUploadCipher>()>;

// Reads, opens and decodes the three sealed entries off the UI thread: with a full cache that is
// megabytes of JSON, which would hold up the feed's first frames. Given a finder for the key, the
// worker finds it first, so that the UI thread's busy frames do not come between the two.
QCoro::Task<DecodedCaches> decodeOffUiThread(CachePaths paths, std::optional<platform::crypto::MediaUploadCipher> cipher,
                                             KeyFinder finder, QDateTime now)
{
    // Captures by copy, so the worker owns its paths, key and finder and shares nothing with the
    // UI thread while it runs.
    QFuture<DecodedCaches> decoding = QtConcurrent::run([=] {
        DecodedCaches decoded;
        // The caller must pass either a cipher or a callable finder, since an empty std::function
        // throws when called. The key is looked for even when no file exists, because it is handed
        // back for later writes.
        decoded.cipher = cipher ? cipher : finder();
        if (!decoded.cipher || !paths.anyExists())
            return decoded;
        decodePosts(FeedDeviceCache::openSealedFile(paths.posts, *decoded.cipher), decoded);
        decodeComments(FeedDeviceCache::openSealedFile(paths.comments, *decoded.cipher), decoded);
        decodeStories(FeedDeviceCache::openSealedFile(paths.stories, *decoded.cipher), now, decoded);
        return decoded;
    });
    co_return co_await decoding;
}

// The caches as the account's data key opens them: a worker finds the key where the credential store
// allows, otherwise it is asked here.
QCoro::Task<DecodedCaches> openCaches(FeedDeviceCache cache, QString userPrefix, CachePaths paths, QDateTime now)
{
    // Tries the cheapest source first: a key already known, then a finder run on the worker, and
    // last the awaited request from this thread.
    std::optional<platform::crypto::MediaUploadCipher> cipher = cache.knownKey(userPrefix);
    if (!cipher) {
        if (KeyFinder finder = cache.keyFinder(userPrefix)) {
            DecodedCaches found = co_await decodeOffUiThread(paths, std::nullopt, std::move(finder), now);
            // A result without a key holds no items either, because the worker returns before
            // decoding. Dropping it and going on to dataKey therefore loses nothing.
            if (found.cipher)
                co_return found;
        }
        cipher = co_await cache.dataKey(userPrefix);
    }
    if (cipher && paths.anyExists())
        co_return co_await decodeOffUiThread(paths, cipher, {}, now);
    // Carries the key back even though nothing was decoded, so that _initFeed can still remember
    // it.
    DecodedCaches none;
    none.cipher = cipher;
    co_return none;
}

// What reads the session's settings stays on the UI thread: the brand rewrites, and the story
// pictures, which only the homeserver gives.
void finishOnUiThread(DecodedCaches& decoded)
{
    // The rewrites come before deduplication, so duplicates are judged on the posts as they will
    // be shown.
    for (PostDto& post : decoded.posts)
        post = MatrixSocialService::withLegacyPhraseRewrites(post);
    decoded.posts = feed_merge::deduplicatePosts(decoded.posts);
    for (StoryItem& story : decoded.stories) {
        if (story.mediaUrl)
            story.mediaUrl = MatrixSocialService::storyMediaUrl(*story.mediaUrl);
    }
}

// Works for any item type with toJson; an empty list gives "[]", which decodes back to no items.
template <typename Item>
QByteArray jsonList(const QList<Item>& items)
{
    ModelJson list = ModelJson::array();
    for (const Item& item : items)
        list.push_back(item.toJson());
    return QByteArray::fromStdString(list.dump());
}

} // namespace

// Runs once per activated account. The generation tells two activations of the same user apart, so
// a load left over from an earlier one ends without changing the state.
QCoro::Task<void> FeedNotifier::_initFeed(int generation, QString userId)
{
    const QString id = userId.trimmed();
    if (!_isCurrentAccount(id, generation))
        co_return;
    changeState({.isLoading = true});
    // The holder may end while a read waits.
    const QPointer<FeedNotifier> self(this);
    try {
        const std::optional<QString> prefix = _userPrefixFor(id);
        if (!prefix) {
            // Replaces the state whole, so nothing of an earlier account remains. Without a prefix
            // there is no key to read under, and the return also skips the sync below.
            setState(FeedState{});
            co_return;
        }
        const auto key = [&prefix](const QString& base) { return base + u'_' + *prefix; };
        FeedDeviceCache::purgeUnscopedLegacyEntries();
        const FeedDeviceCache cache = cache_;
        // Must be read before the wait: if it is 2 here and 3 afterwards, a sync merged in between
        // and the decoded items are out of date.
        const int mergedBefore = syncsMerged_;
        const CachePaths paths{FeedDeviceCache::sealedFilePath(key(feed_cache_key::posts)),
                               FeedDeviceCache::sealedFilePath(key(feed_cache_key::comments)),
                               FeedDeviceCache::sealedFilePath(key(feed_cache_key::stories))};
        // Asked at once, also without entries to read: the writes after the first sync need it too.
        DecodedCaches decoded = co_await openCaches(cache, *prefix, paths, backend_->now());
        // The self test has to come first, since the account check reads members that are gone
        // once the holder has ended.
        if (!self || !_isCurrentAccount(id, generation))
            co_return;
        // Kept for later reads and writes, whichever of the sources in openCaches supplied it.
        if (decoded.cipher)
            cache.rememberKey(*prefix, *decoded.cipher);
        const QDateTime now = backend_->now();
        // A sync that merged while the caches were read holds newer items than they do.
        const bool overtaken = syncsMerged_ != mergedBefore;
        for (const QString& warning : std::as_const(decoded.warnings))
            debugConsole(warning);
        if (!overtaken)
            finishOnUiThread(decoded);
        // When overtaken, all three collections come from the state together, so cached comments
        // are never paired with synced posts. The flags and read ids below are loaded in either
        // case.
        const QList<PostDto> posts = overtaken ? state_.posts : decoded.posts;
        const QHash<QString, QList<PostComment>> comments = overtaken ? state_.commentsByPost : decoded.comments;
        const QList<StoryItem> stories = overtaken ? state_.stories : decoded.stories;
        const bool dismissed = FeedDeviceCache::readBool(key(feed_cache_key::optInBanner)).value_or(false);
        // The backend is asked only when the device flag is missing or false; either source alone
        // is enough to count as joined.
        const bool joined =
            FeedDeviceCache::readBool(key(feed_cache_key::publicFeedJoined)).value_or(false) || backend_->isPublicCompanyFeedJoined();
        // Joins both sources, because the device holds only the latest ids while the account data
        // is sent the full list.
        const QStringList readIds = unitedIds(FeedDeviceCache::readList(key(feed_cache_key::readNotifications)),
                                              backend_->readNotificationIdsFromAccountData());
        // With no stored time, the present moment is taken as the last visit.
        const qint64 lastSeen =
            FeedDeviceCache::readInt(key(feed_cache_key::lastSeenFeed)).value_or(now.toMSecsSinceEpoch());
        // Everything is published in one change, so observers do not see posts without their
        // comments or a finished load without its flags. Having joined the public feed also counts
        // as having dismissed the banner.
        changeState({.posts = posts,
                     .stories = stories,
                     .commentsByPost = comments,
                     .isLoading = false,
                     .isPublicFeedJoined = joined,
                     .connectedFriendIds = backend_->connectedFriendIds(),
                     .followingUserIds = backend_->followingUserIds(),
                     .isOptInDismissed = dismissed || joined,
                     .readNotificationIds = readIds,
                     .lastSeenFeedTimestampMs = lastSeen});
    } catch (...) {
        // Logged before the account check, so a failed load is recorded even when its account is
        // no longer active.
        AppLogService::error(QStringLiteral("Lỗi nạp Bảng tin Social"), describeError(std::current_exception()));
        if (!self || !_isCurrentAccount(id, generation))
            co_return;
        // Without this the feed would go on showing as loading after a failed read.
        changeState({.isLoading = false});
    }
    // Reached after a failed cache read as well, so the feed can still fill from Matrix. Launched
    // without waiting, with the id and generation this load began for.
    launch(_syncFromMatrix({.userId = id, .generation = generation}));
}

void FeedNotifier::_savePosts(QList<PostDto> posts, std::optional<QString> userId)
{
    // The closure owns the list, so later changes to the state do not alter what is written, and
    // the JSON is built only when the writer calls it.
    writeCache(feed_cache_key::posts, userId, [posts = std::move(posts)] { return jsonList(posts); });
}

void FeedNotifier::_saveComments(QHash<QString, QList<PostComment>> comments, std::optional<QString> userId)
{
    // The post ids become the object's keys, which is how decodeComments finds each list again.
    writeCache(feed_cache_key::comments, userId, [comments = std::move(comments)] {
        ModelJson map = ModelJson::object();
        for (auto it = comments.cbegin(); it != comments.cend(); ++it) {
            ModelJson list = ModelJson::array();
            for (const PostComment& comment : *it)
                list.push_back(comment.toJson());
            map[it.key().toStdString()] = std::move(list);
        }
        return QByteArray::fromStdString(map.dump());
    });
}

void FeedNotifier::_saveStories(QList<StoryItem> stories, std::optional<QString> userId)
{
    writeCache(feed_cache_key::stories, userId, [stories = std::move(stories)] { return jsonList(stories); });
}

void FeedNotifier::writeCache(const QString& baseKey, const std::optional<QString>& userId, std::function<QByteArray()> text)
{
    // A blank user has no prefix and nothing is queued. For the user "@an:home" the prefix is
    // "_an_home" and the key is the base followed by "__an_home", the same form _initFeed reads.
    // The generation goes along with each queued write.
    if (const std::optional<QString> prefix = _userPrefixFor(userId))
        writer_.queue(baseKey + u'_' + *prefix, *prefix, generation_, std::move(text));
}

void FeedNotifier::_persistLocalReadNotificationsOnly(const QStringList& ids)
{
    const std::optional<QString> key = _keyForCurrentUser(feed_cache_key::readNotifications);
    // Cuts from the front, so new ids must be appended at the end to survive.
    if (key)
        FeedDeviceCache::writeList(*key, ids.mid(qMax(0, ids.size() - kKeptReadNotificationIds)));
}

void FeedNotifier::_persistReadNotifications(const QStringList& ids)
{
    // The device copy is shortened to the limit, while the account data receives the whole list.
    _persistLocalReadNotificationsOnly(ids);
    backend_->saveReadNotificationIdsToAccountData(ids);
}

void FeedNotifier::markFeedAsSeen()
{
    // Read once, so that the state and the stored value hold the same time.
    const qint64 now = backend_->now().toMSecsSinceEpoch();
    changeState({.lastSeenFeedTimestampMs = now});
    if (const std::optional<QString> key = _keyForCurrentUser(feed_cache_key::lastSeenFeed))
        FeedDeviceCache::writeInt(*key, now);
}

void FeedNotifier::dismissOptInBanner()
{
    // The state changes before the write, so the banner stays hidden for this session even when
    // storing fails and the exception reaches the caller. With no active user nothing is stored
    // and nothing is raised.
    changeState({.isOptInDismissed = true});
    const std::optional<QString> key = _keyForCurrentUser(feed_cache_key::optInBanner);
    if (key && !FeedDeviceCache::writeBool(*key, true))
        throw std::runtime_error("the banner choice was not stored");
}

} // namespace tessaly::core

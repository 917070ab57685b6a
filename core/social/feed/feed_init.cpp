#include "core/social/feed/feed_merge.h"
#include "core/social/feed/feed_notifier.h"

#include "core/services/app_log_service.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"

#include <QCoroFuture>
#include <QFile>
#include <QPointer>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace tessaly::core {
namespace {

constexpr int kKeptReadNotificationIds = 500;
constexpr qint64 kStoryLifetimeSecs = 24 * 60 * 60;

QString errorOf(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// The posts the feed's list shows before the rest of the caches is in: a screenful.
constexpr qsizetype kFirstScreenfulPosts = 20;

// What the device caches held, decoded on a worker thread; the warnings are told on the UI thread.
struct DecodedCaches {
    // The data key they were opened with; none when it could not be found on the worker.
    std::optional<platform::crypto::MediaUploadCipher> cipher;
    QList<PostDto> posts;
    QHash<QString, QList<PostComment>> comments;
    QList<StoryItem> stories;
    QStringList warnings;
};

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
        try {
            into.posts.append(PostDto::fromJson(element));
        } catch (const std::exception& error) {
            into.warnings << QStringLiteral("⚠️ Bỏ qua bài viết hỏng trong cache cục bộ: ") + errorOf(error);
        }
    }
}

void decodeComments(const std::optional<QString>& text, DecodedCaches& into)
{
    const std::optional<ModelJson> json =
        parsed(text, QStringLiteral("⚠️ Cache bình luận không giải mã được JSON: "), into.warnings);
    if (!json || !json->is_object())
        return;
    for (auto it = json->begin(); it != json->end(); ++it) {
        if (!it.value().is_array())
            continue;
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

void decodeStories(const std::optional<QString>& text, const QDateTime& now, DecodedCaches& into)
{
    const std::optional<ModelJson> json = parsed(text, QStringLiteral("⚠️ Cache story không giải mã được JSON: "), into.warnings);
    if (!json || !json->is_array())
        return;
    for (const ModelJson& element : *json) {
        try {
            StoryItem story = StoryItem::fromJson(element);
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

    bool anyExists() const { return QFile::exists(posts) || QFile::exists(comments) || QFile::exists(stories); }
};

// The posts, which the first cards need, are decoded apart from the longer comments and stories.
enum class CacheParts { posts, commentsAndStories };

using KeyFinder = std::function<std::optional<platform::crypto::MediaUploadCipher>()>;

// Reads, opens and decodes those parts of the sealed entries off the UI thread: with a full cache
// they are megabytes of JSON, which would hold up the feed's first frames. Given a finder for the key, the
// worker finds it first, so that the UI thread's busy frames do not come between the two.
QCoro::Task<DecodedCaches> decodeOffUiThread(CachePaths paths, std::optional<platform::crypto::MediaUploadCipher> cipher,
                                             KeyFinder finder, QDateTime now, CacheParts parts)
{
    QFuture<DecodedCaches> decoding = QtConcurrent::run([=] {
        DecodedCaches decoded;
        decoded.cipher = cipher ? cipher : finder();
        if (!decoded.cipher || !paths.anyExists())
            return decoded;
        if (parts == CacheParts::posts) {
            decodePosts(FeedDeviceCache::openSealedFile(paths.posts, *decoded.cipher), decoded);
        } else {
            decodeComments(FeedDeviceCache::openSealedFile(paths.comments, *decoded.cipher), decoded);
            decodeStories(FeedDeviceCache::openSealedFile(paths.stories, *decoded.cipher), now, decoded);
        }
        return decoded;
    });
    co_return co_await decoding;
}

// The caches as the account's data key opens them: a worker finds the key where the credential store
// allows, otherwise it is asked here.
QCoro::Task<DecodedCaches> openCaches(FeedDeviceCache cache, QString userPrefix, CachePaths paths, QDateTime now,
                                      CacheParts parts)
{
    std::optional<platform::crypto::MediaUploadCipher> cipher = cache.knownKey(userPrefix);
    if (!cipher) {
        if (KeyFinder finder = cache.keyFinder(userPrefix)) {
            DecodedCaches found = co_await decodeOffUiThread(paths, std::nullopt, std::move(finder), now, parts);
            if (found.cipher)
                co_return found;
        }
        cipher = co_await cache.dataKey(userPrefix);
    }
    if (cipher && paths.anyExists())
        co_return co_await decodeOffUiThread(paths, cipher, {}, now, parts);
    DecodedCaches none;
    none.cipher = cipher;
    co_return none;
}

// The brand rewrites read the session's settings, so they stay on the UI thread.
void finishPostsOnUiThread(QList<PostDto>& posts)
{
    for (PostDto& post : posts)
        post = MatrixSocialService::withLegacyPhraseRewrites(post);
    posts = feed_merge::deduplicatePosts(posts);
}

// Story pictures come only from the homeserver, by the session's rule.
void finishStoriesOnUiThread(QList<StoryItem>& stories)
{
    for (StoryItem& story : stories) {
        if (story.mediaUrl)
            story.mediaUrl = MatrixSocialService::storyMediaUrl(*story.mediaUrl);
    }
}

// The posts the state's sorted view shows first, in the order the state holds them.
QList<PostDto> firstScreenful(const FeedState& full, const QString& me)
{
    const std::vector<PostDto> shown = full.filteredPosts(me);
    QSet<QString> ids;
    for (qsizetype i = 0; i < qMin(kFirstScreenfulPosts, qsizetype(shown.size())); ++i)
        ids.insert(shown[i].id());
    QList<PostDto> first;
    for (const PostDto& post : full.posts) {
        if (ids.contains(post.id()))
            first.append(post);
    }
    return first;
}

// What was done to the first screenful while the rest was decoded stays, as if done after a whole
// restore: new posts first, then the restored ones in their order, those shown as they are now.
QList<PostDto> postsAfterFirstScreenful(const QList<PostDto>& current, const QList<PostDto>& shown,
                                        const QList<PostDto>& restored)
{
    if (current == shown)
        return restored;
    QHash<QString, PostDto> now;
    for (const PostDto& post : current)
        now.insert(post.id(), post);
    QSet<QString> shownIds;
    for (const PostDto& post : shown)
        shownIds.insert(post.id());
    QSet<QString> restoredIds;
    for (const PostDto& post : restored)
        restoredIds.insert(post.id());
    QList<PostDto> posts;
    for (const PostDto& post : current) {
        if (!restoredIds.contains(post.id()))
            posts.append(post);
    }
    for (const PostDto& post : restored) {
        if (!shownIds.contains(post.id()))
            posts.append(post);
        else if (const auto kept = now.constFind(post.id()); kept != now.cend())
            posts.append(*kept);
    }
    return posts;
}

// The restored comments, with those written meanwhile in place of their copies or after them.
QHash<QString, QList<PostComment>> commentsAfterFirstScreenful(const QHash<QString, QList<PostComment>>& current,
                                                               QHash<QString, QList<PostComment>> restored)
{
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        QList<PostComment>& list = restored[it.key()];
        for (const PostComment& comment : *it) {
            const auto copy = std::find_if(list.begin(), list.end(),
                                           [&comment](const PostComment& held) { return held.id() == comment.id(); });
            if (copy == list.end())
                list.append(comment);
            else
                *copy = comment;
        }
    }
    return restored;
}

// The restored stories, then those told meanwhile.
QList<StoryItem> storiesAfterFirstScreenful(const QList<StoryItem>& current, QList<StoryItem> restored)
{
    QSet<QString> known;
    for (const StoryItem& story : std::as_const(restored))
        known.insert(story.id);
    for (const StoryItem& story : current) {
        if (!known.contains(story.id))
            restored.append(story);
    }
    return restored;
}

template <typename Item>
QByteArray jsonList(const QList<Item>& items)
{
    ModelJson list = ModelJson::array();
    for (const Item& item : items)
        list.push_back(item.toJson());
    return QByteArray::fromStdString(list.dump());
}

} // namespace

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
            setState(FeedState{});
            co_return;
        }
        const auto key = [&prefix](const QString& base) { return base + u'_' + *prefix; };
        FeedDeviceCache::purgeUnscopedLegacyEntries();
        const FeedDeviceCache cache = cache_;
        const int mergedBefore = syncsMerged_;
        const CachePaths paths{FeedDeviceCache::sealedFilePath(key(feed_cache_key::posts)),
                               FeedDeviceCache::sealedFilePath(key(feed_cache_key::comments)),
                               FeedDeviceCache::sealedFilePath(key(feed_cache_key::stories))};
        // Both are decoded at once, the posts, which the first cards need, told first. The key is
        // asked at once, also without entries to read: the writes after the first sync need it too.
        QCoro::Task<DecodedCaches> restDecoding =
            openCaches(cache, *prefix, paths, backend_->now(), CacheParts::commentsAndStories);
        DecodedCaches posts = co_await openCaches(cache, *prefix, paths, backend_->now(), CacheParts::posts);
        if (!self || !_isCurrentAccount(id, generation))
            co_return;
        if (posts.cipher)
            cache.rememberKey(*prefix, *posts.cipher);
        // A sync that merged while the caches were read holds newer items than they do.
        const bool overtaken = syncsMerged_ != mergedBefore;
        // The first screenful shows while the comments and stories are still decoded; the feed
        // loads until they are in.
        const bool inSteps = posts.cipher && paths.anyExists() && !overtaken;
        const QDateTime now = backend_->now();
        for (const QString& warning : std::as_const(posts.warnings))
            debugConsole(warning);
        if (!overtaken)
            finishPostsOnUiThread(posts.posts);
        const bool dismissed = FeedDeviceCache::readBool(key(feed_cache_key::optInBanner)).value_or(false);
        const bool joined =
            FeedDeviceCache::readBool(key(feed_cache_key::publicFeedJoined)).value_or(false) || backend_->isPublicCompanyFeedJoined();
        const QStringList readIds = unitedIds(FeedDeviceCache::readList(key(feed_cache_key::readNotifications)),
                                              backend_->readNotificationIdsFromAccountData());
        const qint64 lastSeen =
            FeedDeviceCache::readInt(key(feed_cache_key::lastSeenFeed)).value_or(now.toMSecsSinceEpoch());
        const FeedState restored = state_.copyWith({.posts = overtaken ? state_.posts : posts.posts,
                                                    .isLoading = false,
                                                    .isPublicFeedJoined = joined,
                                                    .connectedFriendIds = backend_->connectedFriendIds(),
                                                    .followingUserIds = backend_->followingUserIds(),
                                                    .isOptInDismissed = dismissed || joined,
                                                    .readNotificationIds = readIds,
                                                    .lastSeenFeedTimestampMs = lastSeen});
        const QList<PostDto> shown = inSteps ? firstScreenful(restored, me()) : restored.posts;
        // Counted before the state is told: a sync may merge from within what it sets going.
        const int mergedWithFirst = syncsMerged_;
        setState(inSteps ? restored.copyWith({.posts = shown, .isLoading = true}) : restored);
        if (inSteps) {
            DecodedCaches rest = co_await std::move(restDecoding);
            if (!self || !_isCurrentAccount(id, generation))
                co_return;
            for (const QString& warning : std::as_const(rest.warnings))
                debugConsole(warning);
            if (syncsMerged_ == mergedWithFirst) {
                // An action meanwhile wrote the caches from the first screenful: they are written whole again.
                const bool actedOn = state_.posts != shown || !state_.commentsByPost.isEmpty() || !state_.stories.isEmpty();
                finishStoriesOnUiThread(rest.stories);
                changeState({.posts = postsAfterFirstScreenful(state_.posts, shown, restored.posts),
                             .stories = storiesAfterFirstScreenful(state_.stories, std::move(rest.stories)),
                             .commentsByPost = commentsAfterFirstScreenful(state_.commentsByPost, std::move(rest.comments)),
                             .isLoading = false});
                if (actedOn) {
                    _savePosts(state_.posts, id);
                    _saveComments(state_.commentsByPost, id);
                    _saveStories(state_.stories, id);
                }
            } else {
                // A sync merged meanwhile holds newer items than the caches.
                changeState({.isLoading = false});
            }
        }
    } catch (...) {
        AppLogService::error(QStringLiteral("Lỗi nạp Bảng tin Social"), describeError(std::current_exception()));
        if (!self || !_isCurrentAccount(id, generation))
            co_return;
        changeState({.isLoading = false});
    }
    launch(_syncFromMatrix({.userId = id, .generation = generation}));
}

void FeedNotifier::_savePosts(QList<PostDto> posts, std::optional<QString> userId)
{
    writeCache(feed_cache_key::posts, userId, [posts = std::move(posts)] { return jsonList(posts); });
}

void FeedNotifier::_saveComments(QHash<QString, QList<PostComment>> comments, std::optional<QString> userId)
{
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
    if (const std::optional<QString> prefix = _userPrefixFor(userId))
        writer_.queue(baseKey + u'_' + *prefix, *prefix, generation_, std::move(text));
}

void FeedNotifier::_persistLocalReadNotificationsOnly(const QStringList& ids)
{
    const std::optional<QString> key = _keyForCurrentUser(feed_cache_key::readNotifications);
    if (key)
        FeedDeviceCache::writeList(*key, ids.mid(qMax(0, ids.size() - kKeptReadNotificationIds)));
}

void FeedNotifier::_persistReadNotifications(const QStringList& ids)
{
    _persistLocalReadNotificationsOnly(ids);
    backend_->saveReadNotificationIdsToAccountData(ids);
}

void FeedNotifier::markFeedAsSeen()
{
    const qint64 now = backend_->now().toMSecsSinceEpoch();
    changeState({.lastSeenFeedTimestampMs = now});
    if (const std::optional<QString> key = _keyForCurrentUser(feed_cache_key::lastSeenFeed))
        FeedDeviceCache::writeInt(*key, now);
}

void FeedNotifier::dismissOptInBanner()
{
    changeState({.isOptInDismissed = true});
    const std::optional<QString> key = _keyForCurrentUser(feed_cache_key::optInBanner);
    if (key && !FeedDeviceCache::writeBool(*key, true))
        throw std::runtime_error("the banner choice was not stored");
}

} // namespace tessaly::core

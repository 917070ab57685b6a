#include "core/feed/feed_merge.h"
#include "core/feed/feed_notifier.h"

#include "core/services/app_log_service.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"

#include <QPointer>

#include <stdexcept>

namespace tessaly::core {
namespace {

constexpr int kKeptReadNotificationIds = 500;
constexpr qint64 kStoryLifetimeSecs = 24 * 60 * 60;

QString errorOf(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

std::optional<ModelJson> parsed(const std::optional<QString>& text, const QString& failureMessage)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    try {
        return ModelJson::parse(text->toStdString());
    } catch (const std::exception& error) {
        debugConsole(failureMessage + errorOf(error));
        return std::nullopt;
    }
}

QList<PostDto> restoredPosts(const std::optional<QString>& text)
{
    QList<PostDto> posts;
    const std::optional<ModelJson> json = parsed(text, QStringLiteral("⚠️ Cache bảng tin cục bộ không giải mã được JSON: "));
    if (!json)
        return posts;
    if (!json->is_array()) {
        debugConsole(QStringLiteral("⚠️ Cache bảng tin cục bộ không giải mã được JSON: not a list"));
        return posts;
    }
    for (const ModelJson& element : *json) {
        try {
            posts.append(MatrixSocialService::withLegacyPhraseRewrites(PostDto::fromJson(element)));
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("⚠️ Bỏ qua bài viết hỏng trong cache cục bộ: ") + errorOf(error));
        }
    }
    return feed_merge::deduplicatePosts(posts);
}

QHash<QString, QList<PostComment>> restoredComments(const std::optional<QString>& text)
{
    QHash<QString, QList<PostComment>> comments;
    const std::optional<ModelJson> json = parsed(text, QStringLiteral("⚠️ Cache bình luận không giải mã được JSON: "));
    if (!json || !json->is_object())
        return comments;
    for (auto it = json->begin(); it != json->end(); ++it) {
        if (!it.value().is_array())
            continue;
        QList<PostComment>& list = comments[QString::fromStdString(it.key())];
        for (const ModelJson& element : it.value()) {
            try {
                list.append(PostComment::fromJson(element));
            } catch (const std::exception& error) {
                debugConsole(QStringLiteral("⚠️ Bỏ qua bình luận hỏng trong cache: ") + errorOf(error));
            }
        }
    }
    return comments;
}

QList<StoryItem> restoredStories(const std::optional<QString>& text, const QDateTime& now)
{
    QList<StoryItem> stories;
    const std::optional<ModelJson> json = parsed(text, QStringLiteral("⚠️ Cache story không giải mã được JSON: "));
    if (!json || !json->is_array())
        return stories;
    for (const ModelJson& element : *json) {
        try {
            StoryItem story = StoryItem::fromJson(element);
            if (story.id == QLatin1String("my_story") || story.id == QLatin1String("ai_chatbot_story")
                || story.createdAt.dateTime().addSecs(kStoryLifetimeSecs) <= now)
                continue;
            // A picture from the device is shown only while it is the user's own pick.
            if (story.mediaUrl)
                story.mediaUrl = MatrixSocialService::storyMediaUrl(*story.mediaUrl);
            stories.append(std::move(story));
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("⚠️ Bỏ qua story hỏng trong cache: ") + errorOf(error));
        }
    }
    return stories;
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
        const std::optional<QString> postsText = co_await cache.readSealed(key(feed_cache_key::posts), *prefix);
        const std::optional<QString> commentsText = co_await cache.readSealed(key(feed_cache_key::comments), *prefix);
        const std::optional<QString> storiesText = co_await cache.readSealed(key(feed_cache_key::stories), *prefix);
        if (!self || !_isCurrentAccount(id, generation))
            co_return;
        const QDateTime now = backend_->now();
        // A sync that merged while the caches were read holds newer items than they do.
        const bool overtaken = syncsMerged_ != mergedBefore;
        const QList<PostDto> posts = overtaken ? state_.posts : restoredPosts(postsText);
        const QHash<QString, QList<PostComment>> comments = overtaken ? state_.commentsByPost : restoredComments(commentsText);
        const QList<StoryItem> stories = overtaken ? state_.stories : restoredStories(storiesText, now);
        const bool dismissed = FeedDeviceCache::readBool(key(feed_cache_key::optInBanner)).value_or(false);
        const bool joined =
            FeedDeviceCache::readBool(key(feed_cache_key::publicFeedJoined)).value_or(false) || backend_->isPublicCompanyFeedJoined();
        const QStringList readIds = unitedIds(FeedDeviceCache::readList(key(feed_cache_key::readNotifications)),
                                              backend_->readNotificationIdsFromAccountData());
        const qint64 lastSeen =
            FeedDeviceCache::readInt(key(feed_cache_key::lastSeenFeed)).value_or(now.toMSecsSinceEpoch());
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
        AppLogService::error(QStringLiteral("Lỗi nạp Bảng tin Social"), describeError(std::current_exception()));
        if (!self || !_isCurrentAccount(id, generation))
            co_return;
        changeState({.isLoading = false});
    }
    launch(_syncFromMatrix({.userId = id, .generation = generation}));
}

QCoro::Task<void> FeedNotifier::_savePosts(QList<PostDto> posts, std::optional<QString> userId)
{
    ModelJson list = ModelJson::array();
    for (const PostDto& post : posts)
        list.push_back(post.toJson());
    co_await writeCache(feed_cache_key::posts, QString::fromStdString(list.dump()), userId);
}

QCoro::Task<void> FeedNotifier::_saveComments(QHash<QString, QList<PostComment>> comments, std::optional<QString> userId)
{
    ModelJson map = ModelJson::object();
    for (auto it = comments.cbegin(); it != comments.cend(); ++it) {
        ModelJson list = ModelJson::array();
        for (const PostComment& comment : *it)
            list.push_back(comment.toJson());
        map[it.key().toStdString()] = std::move(list);
    }
    co_await writeCache(feed_cache_key::comments, QString::fromStdString(map.dump()), userId);
}

QCoro::Task<void> FeedNotifier::_saveStories(QList<StoryItem> stories, std::optional<QString> userId)
{
    ModelJson list = ModelJson::array();
    for (const StoryItem& story : stories)
        list.push_back(story.toJson());
    co_await writeCache(feed_cache_key::stories, QString::fromStdString(list.dump()), userId);
}

QCoro::Task<void> FeedNotifier::writeCache(QString baseKey, QString text, std::optional<QString> userId)
{
    const std::optional<QString> prefix = _userPrefixFor(userId);
    if (!prefix)
        co_return;
    try {
        // A copy: the holder may end while the write waits.
        const FeedDeviceCache cache = cache_;
        co_await cache.writeSealed(baseKey + u'_' + *prefix, *prefix, text);
    } catch (...) {
        debugConsole(QStringLiteral("⚠️ Feed cache not written: ") + describeError(std::current_exception()));
    }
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

/*
 * Carries out a user's actions on stories and the read marks of notifications. Story changes edit
 * a copy of the list in state_, hand it to changeState and then save what the state holds.
 * createStory, replyToStory and deleteStory wait on the backend, so they note the account first
 * and compare it after a wait before they touch the state again or send on. The notification
 * methods meet in markNotificationsRead, which keeps the flags on the items and the list of read
 * ids in step.
 */
#include "core/social/feed/feed_notifier.h"

#include "core/social/feed/feed_action_rules.h"
#include "core/utils/display_name_sanitizer.h"

namespace tessaly::core {

QCoro::Task<void> FeedNotifier::createStory(std::optional<QString> caption, QString mediaUrl)
{
    const QString me = this->me();
    if (me.isEmpty())
        throw notSignedInError();
    const ActionAccount account = actionAccount();
    const std::optional<MatrixProfile> profile = co_await backend_->currentUserProfile();
    // The account may change while the profile loads; going on could publish this user's story
    // from the next account.
    if (!isActionAccount(account))
        co_return;
    // A raw or invalid name gives way to one made from the Matrix id. The other branch
    // dereferences displayName, so isRawOrInvalid has to report an absent name as invalid.
    const std::optional<QString> displayName = profile ? profile->displayName : std::nullopt;
    const QString name = DisplayNameSanitizer::isRawOrInvalid(displayName)
                             ? DisplayNameSanitizer::cleanMatrixId(me, QStringLiteral("Tôi"))
                             : displayName->trimmed();
    const QString storyId = co_await backend_->publishStory(caption, mediaUrl);
    if (!isActionAccount(account))
        co_return;
    // The new story goes first, and an entry already held under its id is left out below: a sync
    // that delivered it during the publish would otherwise make it show twice.
    QList<StoryItem> stories{StoryItem{storyId, me, name, profile ? profile->avatarUrl : std::nullopt, mediaUrl,
                                       caption, backend_->now(), true, false}};
    for (const StoryItem& story : state_.stories) {
        if (story.id != storyId)
            stories.append(story);
    }
    changeState({.stories = stories});
    _saveStories(state_.stories);
}

void FeedNotifier::markStoryAsViewed(const QString& storyId)
{
    QList<StoryItem> stories = state_.stories;
    for (StoryItem& story : stories) {
        if (story.id == storyId)
            story.isViewed = true;
    }
    changeState({.stories = stories});
    _saveStories(state_.stories);
}

QCoro::Task<void> FeedNotifier::replyToStory(StoryItem story, QString reply)
{
    const QString text = reply.trimmed();
    if (text.isEmpty())
        co_return;
    const ActionAccount account = actionAccount();
    const QString me = this->me();
    // Launched and not awaited, so the heart neither delays the text reply nor stops it. It also
    // goes out for the user's own story, where no message follows.
    if (!me.isEmpty())
        launch(reactToStory(story, QStringLiteral("❤️")));
    const QString author = story.authorId.trimmed();
    if (author.isEmpty() || author == me)
        co_return;
    const QString roomId = co_await backend_->directChatWith(author);
    if (!isActionAccount(account))
        co_return;
    // Said rather than skipped: the viewer reports a sent reply only when it went.
    if (roomId.isEmpty())
        throw std::runtime_error("Chưa mở được cuộc trò chuyện để gửi phản hồi Tin 24h.");
    const QString message = storyReplyMessage(story.caption, text);
    co_await backend_->sendText(roomId, message);
}

QCoro::Task<void> FeedNotifier::reactToStory(StoryItem story, QString emoji)
{
    // The coroutine holds the backend itself, so it lasts until the send ends even if the notifier
    // goes first.
    const std::shared_ptr<FeedBackend> backend = backend_;
    try {
        SocialReactionHints hints;
        co_await backend->sendReaction(emoji, story.id, std::move(hints));
    } catch (const std::exception&) {
        // A story reaction is a gesture; nothing shows it, so nothing is taken back.
    }
}

QCoro::Task<void> FeedNotifier::deleteStory(QString storyId)
{
    const ActionAccount account = actionAccount();
    // This copy stays unchanged across the wait, so found remains valid and gives the story's old
    // position if the deletion fails.
    const QList<StoryItem> before = state_.stories;
    const auto found = std::find_if(before.begin(), before.end(), [&](const StoryItem& story) { return story.id == storyId; });
    const std::optional<StoryItem> story = found == before.end() ? std::nullopt : std::optional(*found);
    QList<StoryItem> stories = before;
    stories.removeIf([&](const StoryItem& entry) { return entry.id == storyId; });
    changeState({.stories = stories});
    _saveStories(state_.stories);
    try {
        const std::optional<QString> authorId = story ? std::optional(story->authorId) : std::nullopt;
        co_await backend_->deleteStory(authorId, storyId);
    } catch (...) {
        // The story is still on the server: the bar shows it again where it was.
        if (story && isActionAccount(account)) {
            QList<StoryItem> restored = state_.stories;
            // A sync may have brought the story back during the wait; inserting it again would
            // show it twice.
            if (std::none_of(restored.begin(), restored.end(), [&](const StoryItem& entry) { return entry.id == storyId; })) {
                // The list may have shrunk meanwhile: a story that stood at index 3 goes to index
                // 2 when only two others are left.
                restored.insert(std::min<qsizetype>(found - before.begin(), restored.size()), *story);
                changeState({.stories = restored});
                _saveStories(state_.stories);
            }
        }
        throw;
    }
}

// ids may name notifications that aren't loaded. They are kept as read all the same, so a later
// sync marks such an item when it arrives.
void FeedNotifier::markNotificationsRead(QStringList ids,
                                         const std::function<bool(const SocialNotificationItem&)>& selects)
{
    QList<SocialNotificationItem> notifications = state_.notifications;
    for (SocialNotificationItem& item : notifications) {
        if (!selects(item))
            continue;
        if (!ids.contains(item.id()))
            ids.append(item.id());
        item = item.copyWith(true);
    }
    // Old ids keep their order and only new ones are appended: [a, b] held and [b, c] given make
    // [a, b, c].
    const QStringList read = unitedIds(state_.readNotificationIds, ids);
    changeState({.notifications = notifications, .readNotificationIds = read});
    _persistReadNotifications(read);
}

void FeedNotifier::markNotificationAsRead(const QString& notificationId)
{
    markNotificationsRead({notificationId}, [&](const SocialNotificationItem& item) { return item.id() == notificationId; });
}

void FeedNotifier::markAllNotificationsAsRead()
{
    markNotificationsRead({}, [](const SocialNotificationItem&) { return true; });
}

void FeedNotifier::markPostNotificationsAsRead(const QString& postId)
{
    const auto concerns = [&](const SocialNotificationItem& item) { return item.postId() == postId && !item.isRead(); };
    // A post with nothing unread causes no state change and no write.
    if (std::none_of(state_.notifications.begin(), state_.notifications.end(), concerns))
        return;
    markNotificationsRead({}, concerns);
}

} // namespace tessaly::core

/*
 * Steps through a private copy of stories, driven by the view's timer: open() fills items_, tick()
 * adds up elapsedMs_, and next() moves on or asks the view to close. While items_ is not empty,
 * index_ must point into it, since story() and the getters built on it rely on that. Replies and
 * deletions run as coroutines, which check after their wait that the controller still exists and
 * still has stories. An empty items_ thus also means that the viewer is closed.
 */
#include "features/social/widgets/story_viewer_controller.h"

#include "core/social/feed/feed_notifier.h"
#include "core/services/guarded_zone.h"
#include "features/social/models/story_visuals.h"
#include "platform/state/view_providers.h"
#include "platform/ui/relative_time.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

#include <algorithm>

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

StoryViewerController::StoryViewerController(QObject* parent)
    : StoryViewerController(*platform::viewProviders(), parent)
{
}

StoryViewerController::StoryViewerController(platform::ProviderContainer& providers, QObject* parent)
    : widgets::PageController(providers, parent)
{
}

core::FeedNotifier& StoryViewerController::feed() const
{
    return providers().read(core::feedProvider);
}

const core::StoryItem* StoryViewerController::story() const
{
    // The pointer leads into items_ and holds only until that vector changes, so the coroutines
    // take copies instead.
    return items_.empty() ? nullptr : &items_[std::size_t(index_)];
}

QVariantMap StoryViewerController::current() const
{
    const core::StoryItem* shown = story();
    return shown ? storyRow(*shown, feed().me()) : QVariantMap();
}

QString StoryViewerController::subtitle() const
{
    const core::StoryItem* shown = story();
    if (!shown)
        return {};
    // index_ counts from 0 and the text from 1: the second of five stories ends in "2/5".
    return platform::RelativeTime::format(shown->createdAt.dateTime(), u"vi"_s) + u" • Tin "_s
           + QString::number(index_ + 1) + u'/' + QString::number(count());
}

bool StoryViewerController::showsReplyBar() const
{
    const core::StoryItem* shown = story();
    return shown && !StoryVisuals::isOwn(*shown, feed().me())
           && !StoryVisuals::isAiAssistantStory(*shown);
}

bool StoryViewerController::authorOpens() const
{
    const core::StoryItem* shown = story();
    return shown && !shown->authorId.isEmpty() && !StoryVisuals::isAiAssistantStory(*shown);
}

int StoryViewerController::durationMs() const
{
    const core::StoryItem* shown = story();
    // Without a story the picture's time applies, so the value stays above 0 and progress() can
    // divide by it.
    return shown && StoryVisuals::kindOf(*shown) == StoryKind::video ? kVideoMs : kPictureMs;
}

void StoryViewerController::open(const QStringList& storyIds)
{
    items_.clear();
    const QList<core::StoryItem>& stories = feed().state().stories;
    for (const QString& id : storyIds) {
        // An id that the feed does not hold is skipped, so fewer stories than ids, or none, may
        // result.
        const auto found = std::find_if(stories.begin(), stories.end(), [&id](const auto& s) { return s.id == id; });
        if (found != stories.end())
            items_.push_back(*found);
    }
    index_ = 0;
    paused_ = false;
    sending_ = false;
    replyFocused_ = false;
    floatingReaction_.clear();
    restart();
    Q_EMIT playbackChanged();
}

void StoryViewerController::close()
{
    // Emptying the list stops tick() and, unless open() fills it again first, makes a reply or
    // deletion under way end without a message.
    items_.clear();
    index_ = 0;
    elapsedMs_ = 0;
    Q_EMIT storiesChanged();
    Q_EMIT progressChanged();
}

void StoryViewerController::restart()
{
    elapsedMs_ = 0;
    Q_EMIT storiesChanged();
    Q_EMIT progressChanged();
}

void StoryViewerController::tick()
{
    if (items_.empty() || paused_ || sending_)
        return;
    // The cap keeps progress() at 1 at most. A picture takes 6000 / 50 = 120 ticks, a video 15000
    // / 50 = 300.
    elapsedMs_ = std::min(elapsedMs_ + kTickMs, durationMs());
    Q_EMIT progressChanged();
    if (elapsedMs_ >= durationMs())
        next();
}

void StoryViewerController::next()
{
    if (items_.empty())
        return;
    if (index_ + 1 < count()) {
        ++index_;
        restart();
        return;
    }
    // After the last story the list and the index stay as they are; clearing them is left to
    // close().
    elapsedMs_ = durationMs();
    Q_EMIT closeRequested();
}

void StoryViewerController::previous()
{
    if (items_.empty())
        return;
    if (index_ > 0)
        --index_;
    restart();
}

void StoryViewerController::togglePause()
{
    paused_ = !paused_;
    Q_EMIT playbackChanged();
}

void StoryViewerController::setReplyFocused(bool focused)
{
    // Both flags are compared because togglePause() changes paused_ alone: with the field focused
    // and the pause lifted by the button, another call with true must still pause.
    if (focused == replyFocused_ && focused == paused_)
        return;
    replyFocused_ = focused;
    paused_ = focused;
    Q_EMIT playbackChanged();
}

void StoryViewerController::react(const QString& emoji)
{
    const core::StoryItem* shown = story();
    if (!shown)
        return;
    floatingReaction_ = emoji;
    Q_EMIT playbackChanged();
    core::spawn(feed().reactToStory(*shown, emoji));
}

void StoryViewerController::clearReaction()
{
    if (floatingReaction_.isEmpty())
        return;
    floatingReaction_.clear();
    Q_EMIT playbackChanged();
}

void StoryViewerController::sendReply(const QString& text)
{
    const core::StoryItem* shown = story();
    const QString trimmed = text.trimmed();
    if (!shown || trimmed.isEmpty() || sending_)
        return;
    // Set before the request starts, this both blocks a second reply and holds the progress in
    // tick().
    sending_ = true;
    Q_EMIT playbackChanged();
    core::spawn(runReply(*shown, trimmed));
}

QCoro::Task<void> StoryViewerController::runReply(core::StoryItem story, QString text)
{
    QPointer<StoryViewerController> self(this);
    QString failure;
    try {
        co_await feed().replyToStory(story, text);
    } catch (const std::exception& error) {
        failure = widgets::shownError(std::current_exception());
    }
    // If the viewer was closed meanwhile, the result is not shown and sending_ stays set until
    // open() clears it.
    if (!self || items_.empty())
        co_return;
    sending_ = false;
    Q_EMIT playbackChanged();
    if (failure.isEmpty()) {
        Q_EMIT replySent();
        showSnackBar(u"💬 Đã gửi tin nhắn phản hồi tới "_s + story.authorName + u'!', Tone::success);
    } else {
        showSnackBar(u"Không thể gửi phản hồi: "_s + failure, Tone::error);
    }
}

void StoryViewerController::deleteCurrent()
{
    const core::StoryItem* shown = story();
    if (!shown || !StoryVisuals::isOwn(*shown, feed().me()))
        return;
    core::spawn(runDelete(shown->id));
}

QCoro::Task<void> StoryViewerController::runDelete(QString storyId)
{
    QPointer<StoryViewerController> self(this);
    QString failure;
    try {
        co_await feed().deleteStory(storyId);
    } catch (const std::exception& error) {
        failure = widgets::shownError(std::current_exception());
    }
    if (!self || items_.empty())
        co_return;
    // The story stays in the viewer, as it stays in the bar.
    if (!failure.isEmpty()) {
        showSnackBar(u"Không thể xóa tin 24h: "_s + failure, Tone::error);
        co_return;
    }
    // The progress ran on meanwhile: the deleted story itself goes, not the one shown now.
    const auto gone = std::find_if(items_.begin(), items_.end(), [&storyId](const auto& s) { return s.id == storyId; });
    // Another open() during the wait may have replaced the stories.
    if (gone == items_.end())
        co_return;
    items_.erase(gone);
    if (items_.empty()) {
        Q_EMIT closeRequested();
        co_return;
    }
    // Removing the last of three stories while it is shown leaves two, so index 2 becomes 1;
    // without this, story() would read past the end.
    index_ = std::min(index_, count() - 1);
    restart();
}

} // namespace tessaly::features::social

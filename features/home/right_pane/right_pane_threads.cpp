/*
 * Holds the threads tab's filter, open thread and unread count, and signals when they change.
 * watchRoom picks the room that readUnreadCount counts for, while adopt, backToList and forgetRoom
 * move the open thread; the two room ids are separate, so forgetting the thread leaves the watched
 * room as it was. markAllRead runs as a coroutine and reports its count only if the same room is
 * still watched.
 */
#include "features/home/right_pane/right_pane_threads.h"

#include "core/services/app_log_service.h"
#include "features/chat/models/provided_thread_summaries.h"
#include "features/chat/models/thread_read_marking.h"
#include "features/chat/models/thread_summary_provider.h"

#include <QPointer>

namespace tessaly::features::home {

RightPaneThreads::RightPaneThreads(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
}

void RightPaneThreads::watchRoom(const QString& roomId)
{
    // The id must be in place before the listener and the read, because readUnreadCount takes the
    // room from it. The closing read gives the new room's count at once, or 0 for an empty id.
    roomId_ = roomId;
    subscriptions_.clear();
    if (!roomId_.isEmpty())
        subscriptions_.push_back(
            providers_.listen(chat::unreadThreadCountProvider(roomId_), [this](auto&) { readUnreadCount(); }));
    readUnreadCount();
}

void RightPaneThreads::readUnreadCount()
{
    const int count = roomId_.isEmpty() ? 0 : providers_.read(chat::unreadThreadCountProvider(roomId_)).value();
    if (count == unreadCount_)
        return;
    unreadCount_ = count;
    Q_EMIT unreadCountChanged();
}

void RightPaneThreads::selectFilter(const QString& filter)
{
    static const QStringList known{QStringLiteral("all"), QStringLiteral("unread"), QStringLiteral("my")};
    // An unknown word, such as "Unread" with a capital, leaves the current filter in place.
    if (!known.contains(filter) || filter == filter_)
        return;
    filter_ = filter;
    Q_EMIT filterChanged();
}

void RightPaneThreads::backToList()
{
    if (!activeRootId_ && !activeRoomId_)
        return;
    activeRootId_.reset();
    activeRoomId_.reset();
    Q_EMIT activeThreadChanged();
}

void RightPaneThreads::adopt(const QString& roomId, const std::optional<QString>& rootId,
                             const std::optional<QString>& targetEventId, const std::optional<QString>& searchText)
{
    activeRootId_ = rootId;
    // A room id given without a root is dropped, so a closed thread has neither.
    activeRoomId_ = rootId ? std::optional(roomId) : std::nullopt;
    targetEventId_ = targetEventId;
    searchText_ = searchText;
    Q_EMIT activeThreadChanged();
}

void RightPaneThreads::forgetRoom()
{
    adopt({}, std::nullopt, std::nullopt, std::nullopt);
    selectFilter(QStringLiteral("all"));
}

void RightPaneThreads::markAllRead()
{
    if (roomId_.isEmpty())
        return;
    // The lambda captures nothing: its closure is gone at the end of this statement, while the
    // parameters live on in the coroutine frame across the await.
    [](QPointer<RightPaneThreads> self, platform::ProviderContainer* providers, QString roomId) -> QCoro::Task<void> {
        int count = 0;
        try {
            chat::ProvidedThreadSummaries summaries(*providers);
            count = co_await core::markAllThreadsOpened({providers, &summaries}, roomId);
        } catch (const std::exception& error) {
            core::AppLogService::warn(QStringLiteral("Marking the room's threads read failed: ")
                                          + QString::fromUtf8(error.what()),
                                      QStringLiteral("THREADS"));
            co_return;
        }
        if (self && self->roomId_ == roomId)
            Q_EMIT self->allMarkedRead(count);
    }(this, &providers_, roomId_);
}

} // namespace tessaly::features::home

/*
 * Serves a QML thread list whose rows are computed from the room's projections and summaries each
 * time they are read. The page requests return no rows to the view: fetch() keeps the page token,
 * the flags and the root ids, and the shared changed() signal makes QML read the properties again.
 * componentComplete() has to run after QML has set the room and the initial filter, because it
 * subscribes and asks for the first page with them. fetchGeneration_ ties a reply to the latest
 * request, so an overtaken one changes nothing.
 */
#include "features/chat/threads/thread_list_controller.h"

#include "features/chat/thread_state/provided_thread_summaries.h"
#include "features/chat/threads/thread_root_pages.h"
#include "platform/state/view_providers.h"

#include <QPointer>

namespace tessaly::features::chat {
namespace {

constexpr int kMarkedMs = 2000;

// The match is exact and case-sensitive. An unknown name gives nullopt, on which both callers
// leave the current filter as it is.
std::optional<ThreadFilter> filterNamed(const QString& name)
{
    if (name == QLatin1String("all"))
        return ThreadFilter::all;
    if (name == QLatin1String("participating"))
        return ThreadFilter::participating;
    if (name == QLatin1String("unread"))
        return ThreadFilter::unread;
    return std::nullopt;
}

} // namespace

ThreadListController::ThreadListController(QObject* parent)
    : ThreadListController(*platform::viewProviders(), parent)
{
}

ThreadListController::ThreadListController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
}

void ThreadListController::componentComplete()
{
    // From here on setInitialFilter() is ignored, so a late binding update cannot undo a filter
    // picked with selectFilter().
    completed_ = true;
    subscribe();
    fetch(false);
}

void ThreadListController::subscribe()
{
    // The callback captures a raw this, so the subscriptions are kept in a member and must end
    // with the controller.
    subscriptions_ = followRoomThreads(providers_, roomId_, [this] { Q_EMIT changed(); });
}

QString ThreadListController::filter() const
{
    switch (filter_) {
    case ThreadFilter::participating:
        return QStringLiteral("participating");
    case ThreadFilter::unread:
        return QStringLiteral("unread");
    case ThreadFilter::all:
        break;
    }
    return QStringLiteral("all");
}

void ThreadListController::setInitialFilter(const QString& filter)
{
    if (const std::optional<ThreadFilter> chosen = filterNamed(filter); chosen && !completed_) {
        filter_ = *chosen;
        Q_EMIT changed();
    }
}

void ThreadListController::setSearchText(const QString& text)
{
    if (text == searchText_)
        return;
    searchText_ = text;
    Q_EMIT changed();
}

std::vector<ThreadInfo> ThreadListController::currentRows() const
{
    if (roomId_.isEmpty())
        return {};
    return threadListRows(providers_.read(threadProjectionsProvider(roomId_)).value(),
                          providers_.read(threadSummariesProvider(roomId_)).value(), searchText_, filter_);
}

QVariantList ThreadListController::rows() const
{
    // One clock reading serves the whole list, so two rows of equal age cannot get different
    // labels.
    const QDateTime now = QDateTime::currentDateTime();
    QVariantList list;
    for (const ThreadInfo& row : currentRows())
        list.append(threadRowMap(row, threadListTime(row.latestActivityAt, now)));
    return list;
}

int ThreadListController::unreadCount() const
{
    return roomUnreadThreadCount(providers_, roomId_);
}

bool ThreadListController::partial() const
{
    // The filter counts only once a root id has arrived: before that an empty list says nothing
    // about the loaded part. loadedRoots_ is used for this test alone, not for the rows.
    return canLoadMore() || !searchText_.trimmed().isEmpty() ||
           (filter_ != ThreadFilter::all && !loadedRoots_.isEmpty());
}

QString ThreadListController::emptyTitle() const
{
    return threadListEmpty(filter_, partial()).title;
}

QString ThreadListController::emptyHint() const
{
    return threadListEmpty(filter_, partial()).hint;
}

void ThreadListController::reload()
{
    fetch(false);
}

void ThreadListController::loadMore()
{
    fetch(true);
}

void ThreadListController::fetch(bool more)
{
    // A second page request is refused while one runs. It is also refused during a first-page
    // load, because that load resets nextBatch_ and canLoadMore() is then false.
    if (more && (loadingMore_ || !canLoadMore()))
        return;
    const int generation = ++fetchGeneration_;
    const std::optional<QString> from = more ? nextBatch_ : std::nullopt;
    if (more) {
        loadingMore_ = true;
    } else {
        loading_ = true;
        // Only the paging state starts over. The rows come from the providers, so they stay
        // visible during a reload.
        loadedRoots_.clear();
        nextBatch_.reset();
        hasMore_ = true;
    }
    Q_EMIT changed();
    // The lambda captures nothing and takes its data as parameters, which are copied into the
    // coroutine frame. Captures would die with the temporary lambda at the first suspension.
    [](QPointer<ThreadListController> self, QString room, std::optional<QString> from, bool participated,
       int generation) -> QCoro::Task<void> {
        auto fetching = fetchThreadRootPage(room, from, participated);
        const std::optional<core::MatrixThreadsPage> page = co_await std::move(fetching);
        // The controller may be gone, or a newer request may have started. If loadMore() ran as
        // generation 5, selectFilter() moves the counter to 6 and its fetch to 7, so reply 5 is
        // dropped.
        if (!self || self->fetchGeneration_ != generation)
            co_return;
        // A failed page leaves nextBatch_ alone, so loadMore() can ask for the same page again.
        // After a failed first page there is no token, and only a fetch from the start helps.
        self->failed_ = !page;
        if (page) {
            threadPageArrived(self->providers_, room);
            for (const auto& raw : page->rootEvents)
                if (const auto id = raw.find("event_id"); id != raw.end() && id->is_string())
                    self->loadedRoots_.insert(QString::fromStdString(id->get<std::string>()));
            self->nextBatch_ = page->nextBatch;
            // An empty page ends the paging even if it carries a token, so the list cannot keep
            // asking without gaining threads.
            self->hasMore_ = page->nextBatch.has_value() && !page->rootEvents.empty();
        }
        // Both flags are cleared, since a reload may have overtaken a loadMore() whose own reply
        // no longer gets here.
        self->loading_ = false;
        self->loadingMore_ = false;
        Q_EMIT self->changed();
    }(this, roomId_, from, filter_ == ThreadFilter::participating, generation);
}

void ThreadListController::selectFilter(const QString& filter)
{
    const std::optional<ThreadFilter> chosen = filterNamed(filter);
    if (!chosen)
        return;
    filter_ = *chosen;
    ++fetchGeneration_;
    // The reply to a running loadMore() will now be dropped and cannot clear this flag itself.
    loadingMore_ = false;
    Q_EMIT changed();
    fetch(false);
}

void ThreadListController::clearFilter()
{
    // The generation stays the same, so a request already under way still delivers its page.
    filter_ = ThreadFilter::all;
    Q_EMIT changed();
}

void ThreadListController::markThreadRead(const QString& rootEventId)
{
    markThreadOpenedWith(providers_, roomId_, rootEventId);
}

void ThreadListController::markAllRead()
{
    [](QPointer<ThreadListController> self, QString room) -> QCoro::Task<void> {
        if (!self)
            co_return;
        auto marking = markAllThreadsOpenedWith(self->providers_, room);
        // A missing result is reported as 0 threads. The controller is checked again below because
        // it may be destroyed during the wait.
        const int marked = (co_await std::move(marking)).value_or(0);
        if (self)
            Q_EMIT self->feedback(QStringLiteral("✓ Đã đánh dấu ") + QString::number(marked) +
                                      QStringLiteral(" luồng thảo luận là đã đọc"),
                                  kMarkedMs, QStringLiteral("plain"));
    }(this, roomId_);
}

} // namespace tessaly::features::chat

/*
 * Builds the thread rows for one room and pages its thread roots in from the server. Fetched pages
 * do not become rows directly: fetch() hands each arrival to threadPageArrived, while items()
 * reads the room's projections and summaries and merges them through paneThreadItems. The paging
 * state (rootEvents_, nextBatch_, hasMore_) belongs to the current filter key, and selectFilter
 * swaps it in and out. Room changes, filter changes and new fetches all raise generation_, so a
 * page that arrives late is recognised and dropped.
 */
#include "features/home/right_pane/pane_thread_list.h"

#include "core/rooms/matrix_room_service.h"
#include "features/chat/thread_state/provided_thread_summaries.h"
#include "features/chat/threads/thread_root_pages.h"
#include "features/home/right_pane/pane_thread_texts.h"

#include <QPointer>

#include <algorithm>

namespace tessaly::features::chat {

// Rows come from projections alone; a summary whose root has no projection adds none.
std::vector<PaneThreadItem> paneThreadItems(const ThreadProjections& projections,
                                            const std::vector<ThreadSummary>& summaries, const QString& filter)
{
    // Holds pointers into summaries, so it must not outlive this call. When a root is listed
    // twice, the later summary wins, because insert replaces.
    QHash<QString, const ThreadSummary*> summaryOf;
    for (const ThreadSummary& summary : summaries)
        summaryOf.insert(summary.rootEventId, &summary);
    std::vector<PaneThreadItem> items;
    for (const auto& projection : projections) {
        if (projection->replyCount < 1)
            continue;
        const std::optional<core::TimelineMessage>& root = projection->root;
        const std::optional<core::TimelineMessage>& latest = projection->latestReply;
        // A thread may have neither root nor latest reply loaded. The activity time falls back
        // from the latest reply to the root's timestamp and then to the epoch, which sorts such a
        // thread last.
        PaneThreadItem item{
            .thread = {.rootEventId = projection->rootEventId,
                       .rootPreview = projection->rootPreview(),
                       .rootSenderName =
                           root && !root->senderName.isEmpty() ? root->senderName : QStringLiteral("Thành viên"),
                       .rootSenderAvatarUrl = root ? root->senderAvatar.value_or(QString()) : QString(),
                       .replyCount = projection->replyCount,
                       .latestActivityAt = projection->latestAt().value_or(
                           root ? root->timestamp : QDateTime::fromMSecsSinceEpoch(0)),
                       .latestPreview = projection->latestPreview(),
                       .participated = projection->participated,
                       .senderStatus = threadSenderStatusText(projection->senderMembership)},
            .latestSenderName = latest ? latest->senderName : QString(),
            .latestSenderAvatar = latest ? latest->senderAvatar.value_or(QString()) : QString(),
            .isSenderInactive = projection->isSenderInactive()};
        // value() gives a null pointer for a root without a summary, and the projection's values
        // then stand.
        if (const ThreadSummary* summary = summaryOf.value(item.thread.rootEventId)) {
            item.thread.isUnread = summary->readState == ThreadReadState::unread;
            if (!summary->latestReplyPreview.isEmpty())
                item.thread.latestPreview = summary->latestReplyPreview;
            // Name and avatar are replaced whenever the summary has them, even as empty strings,
            // while the preview above is replaced only by a non-empty one. rows() covers an empty
            // name.
            if (summary->latestReplySenderName)
                item.latestSenderName = *summary->latestReplySenderName;
            if (summary->latestReplySenderAvatar)
                item.latestSenderAvatar = *summary->latestReplySenderAvatar;
        }
        // Runs after the merge because isUnread comes from the summary. A filter other than
        // "unread" or "my" keeps the thread.
        if ((filter == QLatin1String("unread") && !item.thread.isUnread) ||
            (filter == QLatin1String("my") && !item.thread.participated))
            continue;
        items.push_back(std::move(item));
    }
    std::stable_sort(items.begin(), items.end(), [](const PaneThreadItem& a, const PaneThreadItem& b) {
        // Strictly greater, as a sort comparison must be; threads with equal times keep the
        // projections' order.
        return a.thread.latestActivityAt > b.thread.latestActivityAt;
    });
    return items;
}

PaneThreadList::PaneThreadList(platform::ProviderContainer& providers, ShownCheck tabShown, QObject* parent)
    : QObject(parent), providers_(providers), tabShown_(std::move(tabShown))
{
}

// Pages differ only by whether the server was asked for the user's own threads, so "unread" maps
// to "all" and is narrowed locally.
QString PaneThreadList::keyOf(const QString& filter)
{
    return filter == QLatin1String("my") ? QStringLiteral("my") : QStringLiteral("all");
}

// The language only affects date texts built in rows(), so a signal is enough and no page is
// fetched.
void PaneThreadList::setLanguage(const QString& language)
{
    if (language == language_)
        return;
    language_ = language;
    Q_EMIT changed();
}

void PaneThreadList::setRoom(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    roomId_ = roomId;
    // The room id alone would not stop an old page: after going from room A to B and back to A it
    // matches again, but the generation does not.
    ++generation_;
    rootEvents_.clear();
    loading_ = false;
    loadingMore_ = false;
    nextBatch_.reset();
    hasMore_ = true;
    filter_ = QStringLiteral("all");
    nextBatchByKey_.clear();
    rootEventsByKey_.clear();
    subscribe();
    Q_EMIT changed();
}

void PaneThreadList::restart()
{
    nextBatch_.reset();
    hasMore_ = true;
    fetch(false);
}

void PaneThreadList::subscribe()
{
    // Assigning the new vector drops the previous room's subscriptions.
    subscriptions_ = followRoomThreads(providers_, roomId_, [this] { Q_EMIT changed(); });
}

bool PaneThreadList::roomKnown() const
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    return rooms && !roomId_.isEmpty() && rooms->getRoomById(roomId_).has_value();
}

std::vector<PaneThreadItem> PaneThreadList::items() const
{
    if (roomId_.isEmpty())
        return {};
    return paneThreadItems(providers_.read(threadProjectionsProvider(roomId_)).value(),
                           providers_.read(threadSummariesProvider(roomId_)).value(), filter_);
}

QVariantList PaneThreadList::rows() const
{
    // One reading of the clock serves the whole list, so rows built across midnight still agree on
    // which day is today.
    const QDateTime now = clock_();
    QVariantList list;
    for (const PaneThreadItem& item : items()) {
        QVariantMap row = threadRowMap(item.thread, paneThreadListDate(item.thread.latestActivityAt, now, language_));
        row.insert(QStringLiteral("latestSenderName"),
                   item.latestSenderName.isEmpty() ? QStringLiteral("Thành viên") : item.latestSenderName);
        row.insert(QStringLiteral("latestSenderAvatar"), item.latestSenderAvatar);
        row.insert(QStringLiteral("isSenderInactive"), item.isSenderInactive);
        list.append(row);
    }
    return list;
}

int PaneThreadList::unreadCount() const
{
    return roomUnreadThreadCount(providers_, roomId_);
}

bool PaneThreadList::partial() const
{
    // With "my", three loaded roots and no next batch this is true; with "all" in the same state
    // it is false.
    return showsLoadMore() || (filter_ != QLatin1String("all") && !rootEvents_.empty());
}

QString PaneThreadList::emptyTitle() const
{
    return paneThreadListEmpty(filter_, partial()).title;
}

QString PaneThreadList::emptySubtitle() const
{
    return paneThreadListEmpty(filter_, partial()).subtitle;
}

void PaneThreadList::fetch(bool more)
{
    if (!tabShown_() || roomId_.isEmpty())
        return;
    if (more) {
        // Loading more needs a batch token and no other such load under way, so repeated calls do
        // not fetch one page twice.
        if (loadingMore_ || !hasMore_ || !nextBatch_)
            return;
        loadingMore_ = true;
    } else {
        loading_ = true;
        rootEvents_.clear();
        nextBatch_.reset();
        hasMore_ = true;
    }
    Q_EMIT changed();
    // Taken after changed(), so the number belongs to this fetch even if a listener started
    // another one.
    const int generation = ++generation_;
    // The lambda captures nothing because it is a temporary that is gone while the coroutine is
    // still suspended. Its parameters are kept in the coroutine frame, and the QPointer tells
    // whether the list still exists.
    [](QPointer<PaneThreadList> self, QString room, std::optional<QString> from, bool mine, bool more,
       int generation) -> QCoro::Task<void> {
        auto fetching = fetchThreadRootPage(room, from, mine);
        const std::optional<core::MatrixThreadsPage> page = co_await std::move(fetching);
        if (!self || self->roomId_ != room || self->generation_ != generation)
            co_return;
        // Without a page, the roots and the batch token stay as they are, so a failed load of more
        // can be tried again from the same place.
        if (page) {
            threadPageArrived(self->providers_, room);
            if (!more)
                self->rootEvents_.clear();
            self->rootEvents_.insert(self->rootEvents_.end(), page->rootEvents.begin(), page->rootEvents.end());
            self->nextBatch_ = page->nextBatch;
            // An empty page ends the paging even when the server sends another token.
            self->hasMore_ = page->nextBatch.has_value() && !page->rootEvents.empty();
        }
        self->loading_ = false;
        self->loadingMore_ = false;
        Q_EMIT self->changed();
    }(this, roomId_, more ? nextBatch_ : std::nullopt, filter_ == QLatin1String("my"), more, generation);
}

void PaneThreadList::selectFilter(const QString& filter)
{
    if (filter != QLatin1String("all") && filter != QLatin1String("unread") && filter != QLatin1String("my"))
        return;
    // The state must be saved under the old key before filter_ changes. From "all" to "unread"
    // both keys are "all", so the same pages are saved and restored and nothing is fetched. The
    // first switch to "my" finds no entry, starts empty and fetches.
    const QString from = keyOf(filter_);
    nextBatchByKey_.insert(from, nextBatch_);
    rootEventsByKey_.insert(from, rootEvents_);
    const QString to = keyOf(filter);
    filter_ = filter;
    ++generation_;
    loading_ = false;
    loadingMore_ = false;
    rootEvents_ = rootEventsByKey_.value(to);
    nextBatch_ = nextBatchByKey_.value(to);
    hasMore_ = nextBatch_.has_value();
    Q_EMIT changed();
    // Tests for the entry, not its value: a key saved without a batch token has still been
    // visited.
    if (!nextBatchByKey_.contains(to))
        fetch(false);
}

void PaneThreadList::markThreadRead(const QString& rootId)
{
    markThreadOpenedWith(providers_, roomId_, rootId);
}

} // namespace tessaly::features::chat

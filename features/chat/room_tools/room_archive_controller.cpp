/*
 * Sorts the messages held for a room into five archive tabs and hands each to QML as rows. Room,
 * active flag and component completion all meet in follow(), which starts or stops the timeline;
 * each timeline change then runs rebuild(), which replaces the whole archive. The row getters
 * compute their maps from that archive on each read, cut to the page limits for media, files and
 * links. A task change goes to the room service, and its row changes only through a later rebuild.
 */
#include "features/chat/room_tools/room_archive_controller.h"

#include "core/rooms/matrix_room_service.h"
#include "core/rooms/timeline_notifier.h"
#include "core/services/spawn_task.h"
#include "platform/state/view_providers.h"
#include "platform/ui/relative_time.h"
#include "shared/widgets/contacts/contact_interaction_utils.h"
#include "shared/widgets/feedback/shown_error.h"
#include "shared/widgets/rich_text/link_launcher.h"

#include <QPointer>

namespace tessaly::features::chat {
namespace {

using core::TimelineMessage;

// Options beyond this number appear only as a count: a poll with 5 options shows 3 and reports 2
// more.
constexpr int kArchivePollOptionsShown = 3;

// Second line of a row, such as the sender, a dot and the relative time in Vietnamese.
QString archiveDetail(const QString& sender, const QDateTime& time)
{
    return sender + QStringLiteral(" • ") + platform::RelativeTime::format(time, QStringLiteral("vi"));
}

// Copies at most limit items. A limit of 24 on 10 items gives 10, so page limits may run past the
// end of the list; a negative limit is not handled, and the callers start from a positive page
// size and only add to it.
template <class T>
std::vector<T> firstOf(const std::vector<T>& items, int limit)
{
    return {items.begin(), items.begin() + std::min<qsizetype>(limit, qsizetype(items.size()))};
}

} // namespace

RoomArchiveController::RoomArchiveController(QObject* parent)
    : RoomArchiveController(*platform::viewProviders(), parent)
{
}

// The timeline calls rebuild() on this object for each change it reports.
RoomArchiveController::RoomArchiveController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers), timeline_(providers, [this] { rebuild(); })
{
}

RoomArchiveController::~RoomArchiveController() = default;

void RoomArchiveController::setRoomId(const QString& roomId)
{
    // Setting the same room again returns here, so the pages already opened stay open.
    if (roomId == roomId_)
        return;
    roomId_ = roomId;
    // Back to one page per tab; otherwise a new room would open with as many rows as the last one
    // had been expanded to.
    mediaLimit_ = kMediaPage;
    fileLimit_ = kFilePage;
    linkLimit_ = kLinkPage;
    Q_EMIT roomIdChanged();
    follow();
}

void RoomArchiveController::setActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    // The page limits are not reset here, so an archive shown again for the same room keeps its
    // opened pages.
    follow();
}

void RoomArchiveController::componentComplete()
{
    // QML calls this after the initial properties are set. Until then the setters only store their
    // values, so the timeline is first followed with the final room and active flag.
    completed_ = true;
    follow();
}

void RoomArchiveController::follow()
{
    if (!completed_)
        return;
    // An inactive archive follows the empty room id in place of its own room.
    timeline_.follow(active_ ? roomId_ : QString());
    if (active_) {
        // Called directly, so rows for the room appear without waiting for a timeline change.
        rebuild();
    } else {
        // A hidden archive holds no messages; the getters return empty lists until it is active
        // again.
        archive_ = {};
        Q_EMIT changed();
    }
}

void RoomArchiveController::rebuild()
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    const core::TimelineState* state = timeline_.state();
    // Two sources are merged: the service's cached messages and those in the live timeline. Either
    // may be missing and then counts as empty, so the archive still builds from the other one.
    archive_ = buildRoomArchive(rooms ? rooms->getCachedMessages(roomId_) : std::vector<TimelineMessage>(),
                                state ? state->messages : std::vector<TimelineMessage>());
    Q_EMIT changed();
}

QVariantList RoomArchiveController::totals() const
{
    // The position is the tab number, so the order must stay media, files, links, polls, tasks.
    // The sizes are cast to int to be stored as plain QML numbers.
    return {int(archive_.media.size()), int(archive_.files.size()), int(archive_.links.size()),
            int(archive_.polls.size()), int(archive_.tasks.size())};
}

QVariantList RoomArchiveController::hasMore() const
{
    // Strictly less: 24 media at a limit of 24 have nothing more, 25 do. Polls and tasks have no
    // entry because they are listed in full.
    return {mediaLimit_ < int(archive_.media.size()), fileLimit_ < int(archive_.files.size()),
            linkLimit_ < int(archive_.links.size())};
}

void RoomArchiveController::showMore(int tab)
{
    const QVariantList more = hasMore();
    // The range check must come before the lookup. It also turns away tabs 3 and 4, as the list
    // has three entries.
    if (tab < 0 || tab >= more.size() || !more[tab].toBool())
        return;
    // With 50 media the limit goes from 24 to 48 to 72, and then hasMore() is false and further
    // calls do nothing.
    if (tab == 0)
        mediaLimit_ += kMediaPage;
    else if (tab == 1)
        fileLimit_ += kFilePage;
    else
        linkLimit_ += kLinkPage;
    Q_EMIT changed();
}

QVariantList RoomArchiveController::mediaRows() const
{
    QVariantList rows;
    for (const TimelineMessage& message : firstOf(archive_.media, mediaLimit_))
        rows.append(QVariantMap{{QStringLiteral("eventId"), message.eventId},
                                {QStringLiteral("isVideo"), message.type == core::MessageType::video ||
                                                                message.mimetype.value_or(QString()).startsWith(u"video/")},
                                {QStringLiteral("time"), message.timestamp.toString(QStringLiteral("dd/MM HH:mm"))}});
    return rows;
}

QVariantList RoomArchiveController::fileRows() const
{
    QVariantList rows;
    for (const TimelineMessage& message : firstOf(archive_.files, fileLimit_)) {
        // The body stands in only when no filename is set at all. Badge and name use the same
        // text, so they cannot disagree.
        const QString name = message.filename.value_or(message.body);
        rows.append(QVariantMap{{QStringLiteral("eventId"), message.eventId},
                                {QStringLiteral("badge"), archiveFileBadge(name)},
                                {QStringLiteral("name"), name},
                                {QStringLiteral("detail"), archiveDetail(message.senderName, message.timestamp)}});
    }
    return rows;
}

QVariantList RoomArchiveController::linkRows() const
{
    QVariantList rows;
    for (const ArchiveLink& link : firstOf(archive_.links, linkLimit_))
        rows.append(QVariantMap{{QStringLiteral("eventId"), link.eventId},
                                {QStringLiteral("url"), link.url},
                                {QStringLiteral("detail"), archiveDetail(link.senderName, link.time)}});
    return rows;
}

QVariantList RoomArchiveController::pollRows() const
{
    QVariantList rows;
    // A message in this list may lack its poll data. It still gets a row, with the body as
    // question, no options and zero votes.
    for (const TimelineMessage& message : archive_.polls) {
        const int total = message.poll ? message.poll->totalVotes() : 0;
        QVariantList options;
        if (message.poll)
            for (const core::PollOption& option : message.poll->options.mid(0, kArchivePollOptionsShown))
                options.append(QVariantMap{{QStringLiteral("text"), option.text},
                                           {QStringLiteral("votes"), int(option.voterIds.size())},
                                           {QStringLiteral("percent"), archiveVotePercent(int(option.voterIds.size()), total)}});
        const int optionCount = message.poll ? int(message.poll->options.size()) : 0;
        rows.append(QVariantMap{
            {QStringLiteral("eventId"), message.eventId},
            {QStringLiteral("closed"), message.poll && (message.poll->isClosed || message.poll->isExpired())},
            {QStringLiteral("detail"), archiveDetail(message.senderName, message.timestamp)},
            {QStringLiteral("question"), message.poll ? message.poll->question : message.body},
            {QStringLiteral("options"), options},
            {QStringLiteral("moreOptions"), std::max(0, optionCount - kArchivePollOptionsShown)},
            {QStringLiteral("totalVotes"), total}});
    }
    return rows;
}

QVariantList RoomArchiveController::taskRows() const
{
    QVariantList rows;
    for (const TimelineMessage& message : archive_.tasks) {
        // Without task data the row holds only these two keys, so the view must check hasTask
        // before it reads the others.
        QVariantMap row{{QStringLiteral("eventId"), message.eventId}, {QStringLiteral("hasTask"), message.task.has_value()}};
        if (const auto& task = message.task) {
            // A completed task is never reported as overdue, even when its deadline has passed.
            const bool completed = task->status == core::TaskStatus::completed;
            row.insert({{QStringLiteral("taskId"), task->id},
                        {QStringLiteral("title"), task->title},
                        {QStringLiteral("completed"), completed},
                        {QStringLiteral("overdue"), task->isOverdue() && !completed},
                        {QStringLiteral("deadline"), task->deadlineFormatted()},
                        {QStringLiteral("assignee"), task->assigneeName.value_or(QString())},
                        {QStringLiteral("notes"), int(task->notes.size())}});
        }
        rows.append(row);
    }
    return rows;
}

void RoomArchiveController::toggleTask(const QString& eventId)
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    // Looked up in the current archive, so an event that a rebuild has removed since the click is
    // ignored.
    const auto found = std::find_if(archive_.tasks.begin(), archive_.tasks.end(),
                                    [&eventId](const TimelineMessage& message) { return message.eventId == eventId; });
    if (!rooms || found == archive_.tasks.end() || !found->task)
        return;
    // Completed goes back to pending; each other status becomes completed.
    const core::TaskStatus next =
        found->task->status == core::TaskStatus::completed ? core::TaskStatus::pending : core::TaskStatus::completed;
    // The row follows the timeline; only a change that did not happen is told.
    [](QPointer<RoomArchiveController> self, core::MatrixRoomService* rooms, core::TaskStatus next, QString roomId,
       QString eventId, QString taskId) -> QCoro::Task<void> {
        QString failure;
        try {
            // An empty answer means the change was not made and is told like an error; any other
            // answer stays silent.
            if ((co_await rooms->updateTaskStatus(next, roomId, eventId, taskId)).isEmpty())
                failure = QStringLiteral("không tìm thấy phòng");
        } catch (const std::exception&) {
            failure = widgets::shownError(std::current_exception());
        }
        if (self && !failure.isEmpty())
            Q_EMIT self->failed(QStringLiteral("Không thể cập nhật nhiệm vụ: ") + failure);
    }(this, rooms, next, roomId_, eventId, found->task->id);
}

void RoomArchiveController::copyLink(QQuickItem* context, const QString& url)
{
    // The item is handed on as the context for the copy, together with the text that confirms it.
    widgets::ContactInteractionUtils::copyToClipboard(context, url, QStringLiteral("Đã sao chép liên kết"));
}

void RoomArchiveController::openLink(const QString& url)
{
    // Started without waiting for it, so the call from QML returns and no result of the launch is
    // reported here.
    core::spawn(widgets::LinkLauncher::launch(url));
}

} // namespace tessaly::features::chat

/*
 * Feeds the bar that shows a thread's latest reply. Once the component is complete, each change of
 * room or root goes through follow, which swaps the subscription and calls recompute; updates of
 * the room's summaries go to recompute directly. recompute picks the thread's summary or builds
 * one from the root message, and emits changed only when the result differs from the one held.
 */
#include "features/chat/threads/thread_summary_bar_controller.h"

#include "core/rooms/matrix_room_service.h"
#include "features/chat/thread_state/thread_summary_provider.h"
#include "platform/state/view_providers.h"

namespace tessaly::features::chat {

QString threadSummaryLine(const ThreadSummary& summary)
{
    // Both parts are escaped because the line is rich text and markup in a name or message must
    // stay plain characters. A name of only spaces is trimmed to empty and drops out with its
    // separator.
    const QString name = summary.latestReplySenderName.value_or(QString()).trimmed().toHtmlEscaped();
    const QString preview = summary.latestReplyPreview.trimmed().toHtmlEscaped();
    QString line;
    if (!name.isEmpty())
        line = QStringLiteral("<b>") + name + QStringLiteral("</b>");
    if (!name.isEmpty() && !preview.isEmpty())
        line += QStringLiteral(" : ");
    return line + preview;
}

ThreadSummaryBarController::ThreadSummaryBarController(QObject* parent)
    : ThreadSummaryBarController(*platform::viewProviders(), parent)
{
}

ThreadSummaryBarController::ThreadSummaryBarController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
    // Before completion only the values are stored, so setting both properties from QML leads to
    // one follow, run by componentComplete.
    connect(this, &ThreadSummaryBarController::sourceChanged, this, [this] {
        if (completed_)
            follow();
    });
}

QString ThreadSummaryBarController::line() const
{
    return threadSummaryLine(summary_);
}

void ThreadSummaryBarController::componentComplete()
{
    completed_ = true;
    follow();
}

void ThreadSummaryBarController::follow()
{
    // Drops the old room's subscription first, so an empty room id leaves none.
    subscription_ = {};
    if (!roomId_.isEmpty())
        subscription_ = providers_.listen(threadSummariesProvider(roomId_), [this](auto&) { recompute(); });
    recompute();
}

void ThreadSummaryBarController::recompute()
{
    std::optional<ThreadSummary> found;
    if (!roomId_.isEmpty())
        for (const ThreadSummary& summary : providers_.read(threadSummariesProvider(roomId_)).value())
            if (summary.rootEventId == rootEventId_)
                found = summary;
    if (!found) {
        // Not summarised yet: the root's own thread fields.
        ThreadSummaryInput input;
        input.rootEventId = rootEventId_;
        if (core::MatrixRoomService* rooms = core::MatrixRoomService::existing())
            if (const auto root = rooms->getMessageById(roomId_, rootEventId_)) {
                input.replyCount = root->threadReplyCount;
                input.latestReplyAt = root->threadLatestReplyAt;
                input.latestReplyIsMine = root->threadLatestReplyIsMine;
                input.latestReplyPreview = root->threadLatestReply;
            }
        found = ThreadSummaryFactory::build(input, std::nullopt);
    }
    if (*found == summary_)
        return;
    // Stored before the signal, since the getters that listeners call read summary_.
    summary_ = *found;
    Q_EMIT changed();
}

} // namespace tessaly::features::chat

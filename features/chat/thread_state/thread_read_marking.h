#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace tessaly::platform {
class ProviderContainer;
}

namespace tessaly::features::chat {

// What the marking reads of a room's thread summaries, and how it has them
// computed again, with the room's unread thread count, once it marked.
class ThreadSummaryAccess {
public:
    struct Thread {
        QString rootEventId;
        std::optional<QString> latestReplyEventId;
        bool unread = false;
    };

    virtual ~ThreadSummaryAccess() = default;
    // As computed now; read once, not watched.
    virtual std::vector<Thread> threadsOf(const QString& roomId) = 0;
    virtual void invalidate(const QString& roomId) = 0;
};

// The view that marks: its providers (for the signed-in user) and its room's summaries.
struct ThreadReadView {
    platform::ProviderContainer* providers = nullptr;
    ThreadSummaryAccess* summaries = nullptr;
};

// Each marks opened now, on this device and in memory, and receipts the
// latest reply on the server; nothing while the app is in the background.
// The signed-in user comes from the providers, else from the room service's
// client (MatrixServiceError "Matrix client not initialized" without one).

// A thread view opens the thread; without a reply id the summary's latest reply is receipted.
QCoro::Task<void> markThreadOpened(ThreadReadView view, QString roomId, QString threadRootId,
                                   std::optional<QString> latestReplyEventId = std::nullopt);
// New replies arrived in the thread a pane shows.
QCoro::Task<void> refreshOpenThreadReceipt(ThreadReadView view, QString roomId, QString threadRootId);
// The room's unread threads, in summary order; yields how many.
QCoro::Task<int> markAllThreadsOpened(ThreadReadView view, QString roomId);
// Every thread the room service holds of the room, without a view; the
// receipts go out without being waited for. Yields how many threads.
QCoro::Task<int> markAllRoomThreadsOpenedDirect(QString roomId);
// Forgets the opened times held in memory and the receipts sent.
void resetThreadReadStateForAccountSwitch();

} // namespace tessaly::features::chat

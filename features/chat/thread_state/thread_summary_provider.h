#pragma once

#include "core/providers/session_providers.h"
#include "core/rooms/timeline/timeline_message.h"
#include "features/chat/thread_state/thread_read_receipt.h"
#include "features/chat/thread_state/thread_summary.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::features::chat {

class ThreadStateSource;

// The one-line preview of a thread message; the root line has its own texts
// for a missing or empty root.
QString threadMessagePreview(const core::TimelineMessage* message, bool isRoot = false);

// The list row of one thread.
struct ThreadProjection {
    QString rootEventId;
    std::optional<core::TimelineMessage> root;
    // The newest reply held locally.
    std::optional<core::TimelineMessage> latestReply;
    int replyCount = 0;
    bool participated = false;
    // The room membership of the root's sender, "deactivated" for a locked account.
    std::optional<QString> senderMembership;

    QString rootPreview() const;
    // The later of the server's latest reply time and the local latest reply's.
    std::optional<QDateTime> latestAt() const;
    QString latestPreview() const;
    bool isSenderInactive() const;
};

// Rows are compared by identity: every recomputation gives new ones.
using ThreadProjections = std::vector<std::shared_ptr<const ThreadProjection>>;
using MembershipOf = std::function<std::optional<QString>(const QString& senderId)>;

// In the order the roots first appear; not sorted.
ThreadProjections projectThreads(const MembershipOf& membershipOf, const std::vector<core::TimelineMessage>& messages,
                                 const QString& userId, const QSet<QString>& participatedRootIds);

// What the device knows of the user's reading of each thread.
struct ThreadReadLookup {
    std::function<std::optional<QDateTime>(const QString& rootId)> openedAt;
    std::function<std::optional<ThreadReadReceipt>(const QString& rootId)> receipt;
};

// The summaries of the threads in the messages (merged by event id, a later
// copy winning), in the order the roots first appear; not sorted.
std::vector<ThreadSummary> summarizeThreads(const std::vector<core::TimelineMessage>& messages, const QString& userId,
                                            const ThreadReadLookup& lookup);

// A room's thread summaries. It builds again when a stored opened time
// that it asked for turns out newer than what memory held.
class ThreadSummaries : public platform::ObservableValue<std::vector<ThreadSummary>>, public platform::Buildable {
public:
    explicit ThreadSummaries(QString roomId) : roomId_(std::move(roomId)) {}
    void build(platform::Ref& ref) override;

private:
    QCoro::Task<void> loadOpenedAt(ThreadStateSource* source, QString userId, QString rootId);

    QString roomId_;
    std::function<void()> rebuild_;
};

extern const platform::Family<platform::Computed<ThreadProjections>> threadProjectionsProvider;
extern const platform::Family<ThreadSummaries> threadSummariesProvider;
// Threads in the state unread; the user's own latest reply does not count.
extern const core::DerivedFamily<int> unreadThreadCountProvider;

} // namespace tessaly::features::chat

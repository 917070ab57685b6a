#pragma once

#include "core/providers/session_providers.h"
#include "features/chat/thread_state/thread_read_receipt.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <optional>

namespace tessaly::features::chat {

// What the thread models read of state kept elsewhere: the device's memory
// and store of the times threads were opened, the user's own thread receipts
// as the Matrix client library records them, and the account status of
// senders.
class ThreadStateSource {
public:
    virtual ~ThreadStateSource() = default;

    // The opened time held in memory for the user and thread.
    virtual std::optional<QDateTime> cachedOpenedAt(const QString& userId, const QString& rootId) const = 0;
    virtual void putOpenedAt(const QString& userId, const QString& rootId, const QDateTime& openedAt) = 0;
    // Records that the stored time of the pair was looked up; false when it already was.
    virtual bool markQueried(const QString& userId, const QString& rootId) = 0;
    // The stored opened time; none when it cannot be read.
    virtual QCoro::Task<std::optional<QDateTime>> getOpenedAt(QString rootId, QString userId) = 0;
    // The later of the public and the private one; none for a room the client does not know.
    virtual std::optional<ThreadReadReceipt> ownThreadReceipt(const QString& roomId, const QString& rootId,
                                                              const QString& userId) const = 0;
    // The status label of a room member's account ("Đã khóa" for a locked one), if any.
    virtual std::optional<QString> senderAccountStatusLabel(const QString& roomId, const QString& userId) const = 0;
};

// This device's state; a test may put its own in place.
extern const core::Derived<ThreadStateSource*> threadStateSourceProvider;

} // namespace tessaly::features::chat

#pragma once

#include "features/chat/thread_state/thread_state_source.h"

namespace tessaly::features::chat {

// The thread state of this device: opened times in memory and in the
// preferences store, the own receipts the Matrix client library keeps, and
// the room service's account status of senders.
class DeviceThreadState : public ThreadStateSource {
public:
    static DeviceThreadState& instance();

    std::optional<QDateTime> cachedOpenedAt(const QString& userId, const QString& rootId) const override;
    void putOpenedAt(const QString& userId, const QString& rootId, const QDateTime& openedAt) override;
    bool markQueried(const QString& userId, const QString& rootId) override;
    QCoro::Task<std::optional<QDateTime>> getOpenedAt(QString rootId, QString userId) override;
    std::optional<ThreadReadReceipt> ownThreadReceipt(const QString& roomId, const QString& rootId,
                                                      const QString& userId) const override;
    std::optional<QString> senderAccountStatusLabel(const QString& roomId, const QString& userId) const override;
};

} // namespace tessaly::features::chat

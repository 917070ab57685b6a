#pragma once

#include <QHash>
#include <QString>

namespace tessaly::core {

// The last threaded receipt sent for each thread, so that opening a thread
// again sends nothing for a reply already receipted.
class ThreadReceiptSendGate {
public:
    // False for an empty id, a pending upload's local id, or the event last
    // sent for the thread.
    bool shouldSend(const QString& roomId, const QString& threadRootId, const QString& eventId) const;
    // Only after the server took the receipt; ignores empty ids.
    void markSent(const QString& roomId, const QString& threadRootId, const QString& eventId);
    void reset() { sentReceipts_.clear(); }

private:
    static QString key(const QString& roomId, const QString& threadRootId) { return roomId + u'#' + threadRootId; }

    QHash<QString, QString> sentReceipts_;
};

} // namespace tessaly::core

#pragma once

#include "core/stores/encrypted_receipt_store.h"
#include "platform/matrix/latest_receipts.h"

#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>
#include <vector>

namespace tessaly::core {

// One reader of one message: exact when the receipt names this very message,
// else the time of a receipt for a newer one that covers it.
struct MessageReadMarker {
    qint64 readAtMs = 0;
    bool timeIsExact = false;
    bool operator==(const MessageReadMarker&) const = default;
};

// What one message's readers are asked about.
struct ReadMarkerQuery {
    QString roomId;
    QString eventId;
    std::optional<qint64> originServerTs;
    std::optional<QString> ownUserId;
    QString senderId;
    std::optional<QString> threadRootId;
    bool sharesReceipts = false;
    // Event id -> index in the open timeline, 0 for the newest.
    QHash<QString, int> positions;
};

// When each user's public receipts were seen, per room, thread key ("global",
// "main" or a thread root) and event; the homeserver keeps only the latest
// receipt of each user, so the earlier times exist only here. Bounded: 4
// times per key, 64 events per user and thread, 512 keys per room.
class MessageReadEvidence {
public:
    using Clock = std::function<qint64()>; // milliseconds since the epoch

    static constexpr int kTimesPerKey = 4;
    static constexpr std::size_t kEventsPerUser = 64;
    static constexpr std::size_t kKeysPerRoom = 512;
    static constexpr qint64 kMaxAgeMs = EncryptedReceiptStore::kMaxAgeMs;

    explicit MessageReadEvidence(Clock now = {});

    // Files the public receipts of an m.receipt content; throws
    // std::invalid_argument for a content of another shape.
    void record(const QString& roomId, const nlohmann::ordered_json& content);
    // Merges the client's latest receipts of the room's other members (per
    // scope, positions as for readMarkers); true when it remembered something
    // the last hydration had not seen.
    bool hydrate(const QString& roomId, const platform::matrix::LatestReceiptState& state,
                 const QHash<QString, int>& positions);
    QHash<QString, MessageReadMarker> readMarkers(const ReadMarkerQuery& query) const;
    // The rows to persist, oldest first-seen first; keys older than 30 days are left out.
    std::vector<ReceiptEntry> snapshot() const;
    void restore(const std::vector<ReceiptEntry>& rows);
    void clear();

private:
    using Key = std::tuple<QString, QString, QString, QString>; // room, thread, user, event
    using UserKey = std::tuple<QString, QString, QString>;      // room, thread, user
    using Receipt = std::pair<QString, qint64>;                 // event id, receipt time

    void remember(const Key& key, qint64 receiptMs);
    bool hydrateScope(const QString& roomId, const QString& threadKey,
                      const platform::matrix::ReceiptsByUser& receipts, const QHash<QString, int>& positions);
    void evictOldestEventOfUser(const Key& key);
    void evictOldestKeysOfRoom(const QString& roomId, qint64 receiptMs);
    qint64 now() const;

    Clock now_;
    std::map<Key, std::vector<qint64>> receiptTimes_;
    std::map<UserKey, Receipt> latestReceipts_;
    // What the last hydration saw, so that an unchanged receipt is not remembered again.
    std::map<UserKey, Receipt> hydratedReceipts_;
    std::map<Key, qint64> firstSeenAt_;
};

} // namespace tessaly::core

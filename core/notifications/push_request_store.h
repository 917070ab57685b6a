#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::platform {
class SqliteDatabase;
}

namespace tessaly::core {

// The push journal and the alert-claim ledger in "veska_push_queue.db",
// shared with the background push handler, so that one event raises at most
// one alert and none once it was read. Without the file the ledger lives in
// memory. No operation throws.
class PushRequestStore {
public:
    static constexpr qint64 kClaimLifetimeMs = 604'800'000;
    static constexpr int kMaxClaims = 4'096;

    PushRequestStore(std::function<QString()> documentsFolder, std::function<qint64()> nowMs);
    ~PushRequestStore();
    static PushRequestStore& instance();
    // Tests point the process at a store of their own; null restores the default.
    static void setInstanceForTesting(PushRequestStore* store);

    QCoro::Task<bool> enqueue(QString eventId, QString roomId, QString userId);
    QCoro::Task<std::optional<QString>> claimAlert(QString owner, QString eventId, QString roomId,
                                                   QString producer = QStringLiteral("summary"));
    QCoro::Task<std::optional<QString>> claimUnknownAlert(QString roomId, QString eventId);
    QCoro::Task<void> finishAlert(QString token, bool delivered);
    QCoro::Task<bool> canUpdateClaim(QString roomId, QString eventId, bool allowPending = false);
    // True once the event was withdrawn (read, cancelled).
    QCoro::Task<bool> isTombstoned(QString roomId, QString eventId);
    QCoro::Task<std::optional<QString>> beginPromotionClaim(QString roomId, QString eventId, QString ownerUserId);
    QCoro::Task<void> finishPromotionClaim(QString token, bool delivered);
    QCoro::Task<std::optional<QString>> summaryClaimState(QString roomId, QString eventId);
    QCoro::Task<bool> isClaimedBySummary(QString roomId, QString eventId, std::optional<QString> ownerUserId);
    QCoro::Task<void> tombstoneAlerts(std::optional<QString> eventId, std::optional<QString> roomId);
    // Forgets every push request and alert claim.
    QCoro::Task<void> clearAll();

    // The account pushes are meant for; none or empty forgets it.
    static QCoro::Task<void> rememberActiveUser(std::optional<QString> userId);
    static std::optional<QString> readActiveUser();

    static QString scopeHash(const QString& owner, const QString& roomId, const QString& eventId);

private:
    struct MemoryClaim {
        QString state;
        QString eventId;
        QString roomId;
        QString token;
    };

    platform::SqliteDatabase* open();
    std::vector<QString> statesOf(const QString& roomId, const QString& eventId);
    std::optional<QString> claimInMemory(const QString& owner, const QString& scope, const QString& eventId,
                                         const QString& roomId);
    void tombstoneInMemory(const std::optional<QString>& eventId, const std::optional<QString>& roomId);
    void dropOldestInMemory();

    std::function<QString()> documentsFolder_;
    std::function<qint64()> nowMs_;
    std::unique_ptr<platform::SqliteDatabase> db_;
    // In insertion order, keyed by scope hash.
    QStringList memoryOrder_;
    QHash<QString, MemoryClaim> memory_;
    qint64 memoryCounter_ = 0;
};

} // namespace tessaly::core

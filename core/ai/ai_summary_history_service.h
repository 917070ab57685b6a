#pragma once

#include "core/ai/ai_summary_record.h"
#include "core/stores/encrypted_json_vault.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::core {

// Each user's newest AI room summaries on this device, sealed in the
// encrypted JSON vault "ai_summary_history" under the raw Matrix user id.
class AISummaryHistoryService : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    static constexpr int kMaxRecords = 200;

    // The vault named "ai_summary_history" unless a test hands in another.
    explicit AISummaryHistoryService(std::unique_ptr<EncryptedJsonVault> vault = nullptr,
                                     Clock clock = &QDateTime::currentDateTime, QObject* parent = nullptr);

    static AISummaryHistoryService& instance();

    // The stored record, or nothing for an empty user or text or when the
    // write failed (printed to the debug output).
    QCoro::Task<std::optional<AISummaryRecord>> add(QString userId, QString roomId, QString roomName, int count,
                                                    QString content);
    // Newest first; empty when nothing can be read.
    QCoro::Task<QList<AISummaryRecord>> load(QString userId);
    // Failures reach the caller, and then nothing is announced.
    QCoro::Task<void> remove(QString userId, QString recordId);
    QCoro::Task<void> clear(QString userId);

Q_SIGNALS:
    // The user id whose history just changed; delivered from the event loop.
    void changes(const QString& userId);

private:
    void announce(const QString& userId);

    std::unique_ptr<EncryptedJsonVault> vault_;
    Clock clock_;
};

} // namespace tessaly::core

#pragma once

#include "core/ai/ai_summary_record.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace tessaly::features::ai {

// The stored room summaries, searched and narrowed to one room; the search
// and the room filter last as long as the screen.
class AiSummaryHistoryController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasRecords READ hasRecords NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // "Tất cả" first, then one per room, newest first; empty below two rooms.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)

public:
    explicit AiSummaryHistoryController(QObject* parent = nullptr);
    explicit AiSummaryHistoryController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    bool loading() const;
    bool hasRecords() const;
    QString query() const { return query_; }
    void setQuery(const QString& query);
    QVariantList chips() const;
    QVariantList cards() const;

    Q_INVOKABLE void chooseChip(int index);
    Q_INVOKABLE QString deleteMessage(const QString& recordId) const;
    Q_INVOKABLE void remove(const QString& recordId);
    // Clears the room filter once the history is gone.
    Q_INVOKABLE void clearAll();
    Q_INVOKABLE void copy(const QString& recordId);

    static QString displayName(const core::AISummaryRecord& record);

Q_SIGNALS:
    void changed();
    void copied();

private:
    QList<core::AISummaryRecord> records() const;
    std::optional<core::AISummaryRecord> record(const QString& recordId) const;
    // Each room id once, with the display name of its newest record.
    QList<std::pair<QString, QString>> roomGroups() const;

    platform::ProviderContainer& providers_;
    QString query_;
    std::optional<QString> roomFilter_;
    std::vector<platform::Subscription> subscriptions_;
};

} // namespace tessaly::features::ai

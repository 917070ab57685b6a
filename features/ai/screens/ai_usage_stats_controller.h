#pragma once

#include "core/ai/ai_usage_report.h"
#include "platform/state/provider_container.h"

#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <vector>

namespace tessaly::features::ai {

// The usage statistics of the last 7, 30 or 90 days, recomputed from the
// user's usage log at every change.
class AIUsageStatsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int days READ days WRITE setDays NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // The whole stored log, not only the window.
    Q_PROPERTY(bool canClear READ canClear NOTIFY changed)
    Q_PROPERTY(bool hasCalls READ hasCalls NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QString callsText READ callsText NOTIFY changed)
    Q_PROPERTY(QString tokensText READ tokensText NOTIFY changed)
    Q_PROPERTY(QString errorsText READ errorsText NOTIFY changed)
    Q_PROPERTY(bool hasErrors READ hasErrors NOTIFY changed)
    // Oldest first: label, tooltip, height (share of the busiest day) and errorShare (of the bar).
    Q_PROPERTY(QVariantList bars READ bars NOTIFY changed)
    // Most calls first: label, figures and share of the window's calls.
    Q_PROPERTY(QVariantList providerRows READ providerRows NOTIFY changed)
    Q_PROPERTY(QVariantList featureRows READ featureRows NOTIFY changed)
    // The ten newest errors: title and subtitle.
    Q_PROPERTY(QVariantList errorTiles READ errorTiles NOTIFY changed)

public:
    using Clock = std::function<QDateTime()>;

    explicit AIUsageStatsController(QObject* parent = nullptr);
    AIUsageStatsController(platform::ProviderContainer& providers, Clock clock, QObject* parent = nullptr);

    int days() const { return days_; }
    void setDays(int days);
    bool loading() const;
    bool canClear() const;
    bool hasCalls() const { return report().totals.calls > 0; }
    QString emptyText() const;
    QString callsText() const;
    QString tokensText() const;
    QString errorsText() const;
    bool hasErrors() const { return report().totals.errors > 0; }
    QVariantList bars() const;
    QVariantList providerRows() const;
    QVariantList featureRows() const;
    QVariantList errorTiles() const;

    // Deletes the user's usage log; a failure leaves it as it was.
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void changed();

private:
    core::AIUsageReport report() const;

    platform::ProviderContainer& providers_;
    Clock clock_;
    int days_ = 7;
    std::vector<platform::Subscription> subscriptions_;
};

} // namespace tessaly::features::ai

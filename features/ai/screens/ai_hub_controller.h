#pragma once

#include "platform/state/provider_container.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tessaly::features::ai {

// The AI hub's header: the configured provider and model, today's calls and
// errors and the stored summaries; and its nine tiles.
class AIHubController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString providerLine READ providerLine NOTIFY changed)
    Q_PROPERTY(QString modelLine READ modelLine NOTIFY changed)
    Q_PROPERTY(QStringList pills READ pills NOTIFY changed)
    Q_PROPERTY(QVariantList tiles READ tiles CONSTANT)

public:
    explicit AIHubController(QObject* parent = nullptr);
    explicit AIHubController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString providerLine() const;
    QString modelLine() const;
    QStringList pills() const;
    // Each with route, icon, title, subtitle and color.
    static QVariantList tiles();
    Q_INVOKABLE int columnsFor(qreal windowWidth) const;

Q_SIGNALS:
    void changed();

private:
    platform::ProviderContainer& providers_;
    std::vector<platform::Subscription> subscriptions_;
};

} // namespace tessaly::features::ai

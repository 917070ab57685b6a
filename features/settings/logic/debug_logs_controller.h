#pragma once

#include "features/settings/logic/account_screen_controller.h"
#include "platform/state/provider_container.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::settings {

// The debug logs page: a fresh copy of the in-app log on every change of
// the filter, the search or the session, and the page's four actions.
class DebugLogsController : public AccountScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY changed)
    // Stored trimmed.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // Each {level, tag, message, details, time}, oldest first.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
    // Each {key, label}.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed)
    // "ok", "error" or "pending".
    Q_PROPERTY(QString bannerTone READ bannerTone NOTIFY changed)
    Q_PROPERTY(QString accountLine READ accountLine NOTIFY changed)
    Q_PROPERTY(QString accountHover READ accountHover NOTIFY changed)

public:
    explicit DebugLogsController(QObject* parent = nullptr);

    QString filter() const { return filter_; }
    void setFilter(const QString& key);
    QString query() const { return query_; }
    void setQuery(const QString& text);
    QVariantList entries() const;
    QVariantList chips() const;
    QString bannerText() const;
    QString bannerTone() const;
    QString accountLine() const;
    QString accountHover() const;

    Q_INVOKABLE void copyAll();
    Q_INVOKABLE void share();
    Q_INVOKABLE void reconnect();
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void changed();
    // tone: "primary" for the theme's colour, empty for the plain look.
    void message(const QString& text, int durationMs, const QString& tone);

private:
    QString connectionLabel() const;
    QString userId() const;

    platform::ProviderContainer* providers_ = nullptr;
    platform::Subscription stateSubscription_;
    QString filter_ = QStringLiteral("ALL");
    QString query_;
};

} // namespace tessaly::features::settings

#pragma once

#include "core/services/connectivity_service.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::home {

// The status the connection banner draws: the connectivity service's
// current one, replaced only by a status that differs.
class ConnectionStatusBannerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(int attempts READ attempts NOTIFY changed)

public:
    explicit ConnectionStatusBannerController(QObject* parent = nullptr);
    ~ConnectionStatusBannerController() override;

    static QString textFor(const core::ConnectionStatus& status);

    bool shown() const;
    QString text() const { return textFor(status_); }
    int attempts() const { return status_.attempts; }

Q_SIGNALS:
    void changed();

private:
    void take(const core::ConnectionStatus& status);

    core::ConnectionStatus status_;
    QMetaObject::Connection subscription_;
};

} // namespace tessaly::features::home

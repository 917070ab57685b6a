#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace QCoro {
template <typename T>
class Task;
}

namespace tessaly::features::cloud {

// Finds or creates the user's personal cloud room once per opening of the
// page, and again on each retry.
class MyCloudController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString roomId READ roomId NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    explicit MyCloudController(QObject* parent = nullptr);

    bool loading() const { return loading_; }
    QString roomId() const { return roomId_; }
    QString errorText() const { return errorText_; }

    Q_INVOKABLE void resolve();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> run(int attempt);
    void finish(int attempt, const QString& roomId, const QString& errorText);

    bool loading_ = true;
    QString roomId_;
    QString errorText_;
    int attempt_ = 0;
};

} // namespace tessaly::features::cloud

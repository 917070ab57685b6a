#pragma once

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

// Notices devices that appear on the own account after the first look.
class SecurityAlertService : public QObject {
    Q_OBJECT
public:
    static SecurityAlertService& instance();

    QCoro::Task<void> checkNewDevices(platform::matrix::MatrixClient& client);

Q_SIGNALS:
    void newDevice(const QString& userId, const QString& deviceId);

private:
    const platform::matrix::MatrixClient* client_ = nullptr;
    QString owner_;
    int generation_ = -1;
    bool baselined_ = false;
    QSet<QString> known_;
};

} // namespace tessaly::core

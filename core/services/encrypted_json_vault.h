#pragma once

#include <QCoroTask>
#include <QString>

namespace tessaly::core {

// Per-user JSON data of one feature, encrypted on the device.
class EncryptedJsonVault {
public:
    explicit EncryptedJsonVault(QString name) : name_(std::move(name)) {}

    const QString& name() const { return name_; }

    // Deletes the user's data and its key.
    QCoro::Task<void> remove(QString userId);

private:
    QString name_;
};

} // namespace tessaly::core

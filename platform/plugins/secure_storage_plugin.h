#pragma once

#include "platform/plugins/plugin.h"

#include <QCoroTask>
#include <optional>

namespace tessaly::plugins {

// Raised when the credential store cannot be reached or refuses a call.
class SecureStorageError : public std::runtime_error {
public:
    explicit SecureStorageError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// Key-value store backed by the operating system's credential store.
class SecureStoragePlugin : public Plugin {
public:
    static QString registrationKey() { return QStringLiteral("secure_storage"); }
    QString key() const override { return registrationKey(); }
    // Absent when the key has no value.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // The same answer, read where the store can off the UI thread, so that a busy UI thread does
    // not hold it up.
    virtual QCoro::Task<std::optional<QString>> readOffUiThread(QString key) { return read(std::move(key)); }
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    // Removing a missing key succeeds.
    virtual QCoro::Task<void> remove(QString key) = 0;
};

} // namespace tessaly::plugins

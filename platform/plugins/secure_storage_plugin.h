#pragma once

#include "platform/plugins/plugin.h"

#include <QCoroTask>
#include <functional>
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
    // A lookup that finds a value as read() does, on any thread and without an event loop, holding
    // nothing of the plug-in; its none says only that read() must answer. Empty when the store has
    // no such lookup.
    virtual std::function<std::optional<QString>(const QString& key)> anyThreadFinder() const { return {}; }
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    // Removing a missing key succeeds.
    virtual QCoro::Task<void> remove(QString key) = 0;
};

} // namespace tessaly::plugins

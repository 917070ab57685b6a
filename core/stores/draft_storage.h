#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::plugins {
class SecureStoragePlugin;
}

namespace tessaly::core {

// Where sealed blobs live: one string per key.
class SealedBlobStorage {
public:
    virtual ~SealedBlobStorage() = default;
    virtual std::optional<QString> read(const QString& key) const = 0;
    // Both raise DraftUnavailable when the change was not persisted.
    virtual void write(const QString& key, const QString& value) const = 0;
    virtual void remove(const QString& key) const = 0;
};

// Sealed blobs in the preferences store. Holds nothing: any number of them
// may coexist.
class PreferenceDraftStorage : public SealedBlobStorage {
public:
    // Reloads the store from disk first, so another process's write is seen.
    std::optional<QString> read(const QString& key) const override;
    void write(const QString& key, const QString& value) const override;
    void remove(const QString& key) const override;
};

// Data keys straight in the credential store; its errors pass through.
class SecureDraftKeys {
public:
    // Over the process's credential store, looked up at each call.
    SecureDraftKeys() = default;
    explicit SecureDraftKeys(plugins::SecureStoragePlugin& storage) : storage_(&storage) {}

    QCoro::Task<std::optional<QString>> read(QString key) const;
    // The same answer, not held up by a busy UI thread where the store allows.
    QCoro::Task<std::optional<QString>> readOffUiThread(QString key) const;
    // The store's lookup for any thread; empty when it has none (plugins::SecureStoragePlugin).
    std::function<std::optional<QString>(const QString& key)> anyThreadFinder() const;
    QCoro::Task<void> write(QString key, QString value) const;
    QCoro::Task<void> remove(QString key) const;

private:
    plugins::SecureStoragePlugin& storage() const;

    plugins::SecureStoragePlugin* storage_ = nullptr;
};

std::shared_ptr<const SealedBlobStorage> receiptDataStorage();
// Over the process's credential store: the operating system's, reached
// directly under the host's service name.
SecureDraftKeys receiptKeyStorage();
// Puts a test's own store in place of the operating system's; null goes back.
void setCredentialStoreForTesting(plugins::SecureStoragePlugin* storage);

} // namespace tessaly::core

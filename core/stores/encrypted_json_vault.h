#pragma once

#include "core/utils/compact_json.h"
#include "core/stores/draft_storage.h"
#include "core/utils/keyed_async_mutex.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::core {

// One JSON value per user under a feature's vault name, sealed on the device.
// Reads never fail: a value that cannot be read counts as absent, so the next
// update replaces it. Operations of one vault object and user run one at a
// time in call order.
class EncryptedJsonVault {
public:
    // Gets the current value (or nothing) and returns the value to store.
    using Updater = std::function<StoreJson(const std::optional<StoreJson>&)>;

    explicit EncryptedJsonVault(QString name);
    EncryptedJsonVault(QString name, std::shared_ptr<const SealedBlobStorage> data, SecureDraftKeys keys);

    const QString& name() const { return name_; }
    // SHA-256 (hex) of the compact JSON [vault name, user key].
    QString namespaceFor(const QString& userKey) const;

    QCoro::Task<std::optional<StoreJson>> read(QString userKey);
    // The stored value; fails with the updater's or the write's failure and
    // then leaves the earlier value in place.
    QCoro::Task<StoreJson> update(QString userKey, Updater updater);
    // Deletes the value and its key.
    QCoro::Task<void> remove(QString userKey);

private:
    QCoro::Task<std::optional<StoreJson>> readLogged(QString storageNamespace);
    QCoro::Task<std::optional<StoreJson>> readStored(QString storageNamespace);

    QString name_;
    std::shared_ptr<const SealedBlobStorage> data_;
    SecureDraftKeys keys_;
    KeyedAsyncMutex chains_;
};

} // namespace tessaly::core

#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/desktop/secret_service_lookup.h"
#include "platform/plugins/secure_storage_plugin.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

namespace tessaly::plugins {
namespace {

// Runs one keychain job to its end and raises on any error but "not found".
// Returns false when the entry did not exist.
QCoro::Task<bool> finish(QKeychain::Job& job)
{
    job.setAutoDelete(false);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    if (job.error() == QKeychain::EntryNotFound)
        co_return false;
    if (job.error() != QKeychain::NoError)
        throw SecureStorageError(QStringLiteral("Credential store error ") + QString::number(int(job.error()))
                                 + QStringLiteral(": ") + job.errorString());
    co_return true;
}

class KeychainSecureStorage final : public SecureStoragePlugin {
public:
    explicit KeychainSecureStorage(QString service) : service_(std::move(service)) {}

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        QKeychain::ReadPasswordJob job(service_);
        job.setKey(key);
        if (!co_await finish(job))
            co_return std::nullopt;
        co_return job.textData();
    }

    // The keychain's jobs hand their D-Bus replies to the UI thread's event loop; this asks the
    // Secret Service itself.
    std::function<std::optional<QString>(const QString& key)> anyThreadFinder() const override
    {
        return [service = service_](const QString& key) { return lookUpSecretServiceText(service, key); };
    }

    QCoro::Task<void> write(QString key, QString value) override
    {
        QKeychain::WritePasswordJob job(service_);
        job.setKey(key);
        job.setTextData(value);
        co_await finish(job);
    }

    QCoro::Task<void> remove(QString key) override
    {
        QKeychain::DeletePasswordJob job(service_);
        job.setKey(key);
        co_await finish(job);
    }

private:
    QString service_;
};

} // namespace

std::unique_ptr<SecureStoragePlugin> createKeychainSecureStorage(const QString& service)
{
    return std::make_unique<KeychainSecureStorage>(service);
}

} // namespace tessaly::plugins

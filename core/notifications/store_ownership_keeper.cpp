#include "core/notifications/store_ownership_keeper.h"

#include "core/utils/debug_console.h"
#include "platform/storage/preferences_store.h"

#include <QDateTime>
#include <nlohmann/json.hpp>

namespace tessaly::core {
namespace {

const QString kOwnerKey = QStringLiteral("veska_store_owner_v1");
const QString kForegroundKey = QStringLiteral("veska_app_foreground_v1");
constexpr const char* kOwner = "main";

QString json(nlohmann::ordered_json value) { return QString::fromStdString(value.dump()); }

} // namespace

StoreOwnershipKeeper& StoreOwnershipKeeper::instance()
{
    static StoreOwnershipKeeper keeper;
    return keeper;
}

qint64 StoreOwnershipKeeper::now() const
{
    return nowMs_ ? nowMs_() : QDateTime::currentMSecsSinceEpoch();
}

QCoro::Task<void> StoreOwnershipKeeper::start()
{
    if (started_)
        co_return;
    started_ = true;
    try {
        auto& prefs = platform::PreferencesStore::instance();
        prefs.setString(kForegroundKey, json({{"expires_at_ms", now() + kForegroundMs}}));
        prefs.sync();
        acquire();
        renewal_.setInterval(kRenewMs);
        QObject::connect(&renewal_, &QTimer::timeout, [this] { acquire(); });
        renewal_.start();
    } catch (const std::exception& e) {
        debugConsole(QStringLiteral("⚠️ Store ownership error: ") + QString::fromUtf8(e.what()));
    }
}

bool StoreOwnershipKeeper::acquire()
{
    auto& prefs = platform::PreferencesStore::instance();
    const qint64 at = now();
    if (const auto stored = prefs.getString(kOwnerKey)) {
        const auto lease = nlohmann::ordered_json::parse(stored->toStdString(), nullptr, false);
        const bool otherOwner = lease.is_object() && lease.value("owner", std::string{}) != kOwner;
        const bool unexpired = lease.is_object() && lease.value("expires_at_ms", qint64{0}) > at;
        if (otherOwner && unexpired) {
            holds_ = false;
            return false;
        }
    }
    prefs.setString(kOwnerKey, json({{"owner", kOwner}, {"expires_at_ms", at + kLeaseMs}}));
    prefs.sync();
    holds_ = true;
    return true;
}

} // namespace tessaly::core

/*
 * Keeps a lease and a foreground mark in the shared preferences as small JSON texts, each with its
 * own expiry time. Starting writes the mark, makes a first attempt at the lease and then repeats
 * that attempt on a timer, so a refused lease is asked for again and a held one is extended.
 * Lifecycle changes rewrite or remove the mark, and detaching also stops the keeper. The result of
 * the latest attempt lives in holds_, which decides whether stopping gives the lease back.
 * Preferences are synced around these accesses because another handler writes to the same store.
 */
#include "core/notifications/store_ownership_keeper.h"

#include "core/notifications/push_notification_service.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "platform/storage/preferences_store.h"
#include "platform/ui/app_lifecycle.h"

#include <QDateTime>
#include <nlohmann/json.hpp>

namespace tessaly::core {
namespace {

const QString kOwnerKey = QStringLiteral("veska_store_owner_v1");
const QString kForegroundKey = QStringLiteral("veska_app_foreground_v1");
constexpr const char* kOwner = "main";

QString json(nlohmann::ordered_json value) { return QString::fromStdString(value.dump()); }

struct StoredLease {
    QString owner;
    qint64 expiresAtMs = 0;
};

// A lease counts only with a non-empty owner text and an integer expiry.
std::optional<StoredLease> storedLease(platform::PreferencesStore& prefs)
{
    const std::optional<QString> stored = prefs.getString(kOwnerKey);
    if (!stored)
        return std::nullopt;
    // With exceptions turned off, malformed text yields a discarded value that is not an object.
    // It then counts as no lease, and acquire() overwrites it.
    const auto lease = nlohmann::ordered_json::parse(stored->toStdString(), nullptr, false);
    if (!lease.is_object())
        return std::nullopt;
    const auto owner = lease.find("owner");
    const auto expires = lease.find("expires_at_ms");
    if (owner == lease.end() || !owner->is_string() || owner->get<std::string>().empty() || expires == lease.end()
        || !expires->is_number_integer())
        return std::nullopt;
    return StoredLease{QString::fromStdString(owner->get<std::string>()), expires->get<qint64>()};
}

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
        lifecycle_ = QObject::connect(&platform::AppLifecycle::instance(), &platform::AppLifecycle::stateChanged,
                                      [this](platform::AppLifecycleState state) { onLifecycle(int(state)); });
        markForeground();
        if (!acquire())
            debugConsole(QStringLiteral("ℹ️ [StoreLock] Isolate chính chưa giành được khoá, sẽ thử lại"));
        // The timer starts even when the first attempt was refused, since tick() is what tries
        // again. At 45 s per tick against a 180 s lease, three renewals in a row can be missed
        // before the lease runs out.
        renewal_.setInterval(kRenewMs);
        QObject::connect(&renewal_, &QTimer::timeout, [this] { tick(); });
        renewal_.start();
    } catch (const std::exception& e) {
        debugConsole(QStringLiteral("⚠️ Store ownership error: ") + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> StoreOwnershipKeeper::stop()
{
    if (!started_)
        co_return;
    renewal_.stop();
    // Without this, a later start() would connect the timeout a second time and every interval
    // would tick twice.
    renewal_.disconnect();
    if (holds_)
        release();
    holds_ = false;
    QObject::disconnect(lifecycle_);
    started_ = false;
}

void StoreOwnershipKeeper::tick()
{
    // acquire() overwrites holds_, so the old value is saved first; the message then appears only
    // on the change from held to lost.
    const bool held = holds_;
    holds_ = acquire();
    if (held && !holds_)
        debugConsole(QStringLiteral("⚠️ [StoreLock] Isolate chính mất khoá, sẽ giành lại"));
}

void StoreOwnershipKeeper::onLifecycle(int state)
{
    switch (platform::AppLifecycleState(state)) {
    case platform::AppLifecycleState::resumed:
        markForeground();
        spawn(PushNotificationService::instance().cancelBackgroundSummaryOnResume());
        break;
    case platform::AppLifecycleState::detached:
        markBackground();
        spawn(stop());
        break;
    // Even a merely inactive app counts as background: the mark goes at once instead of waiting
    // for its expiry. The lease is kept and still renewed.
    case platform::AppLifecycleState::inactive:
    case platform::AppLifecycleState::hidden:
    case platform::AppLifecycleState::paused:
        markBackground();
        break;
    }
}

void StoreOwnershipKeeper::markForeground()
{
    auto& prefs = platform::PreferencesStore::instance();
    prefs.setString(kForegroundKey, json({{"expires_at_ms", now() + kForegroundMs}}));
    prefs.sync();
}

void StoreOwnershipKeeper::markBackground()
{
    auto& prefs = platform::PreferencesStore::instance();
    prefs.remove(kForegroundKey);
    prefs.sync();
}

// Another owner's lease stays, expired or not.
void StoreOwnershipKeeper::release()
{
    auto& prefs = platform::PreferencesStore::instance();
    prefs.sync();
    if (const std::optional<StoredLease> lease = storedLease(prefs); lease && lease->owner != QLatin1String(kOwner))
        return;
    prefs.remove(kOwnerKey);
    prefs.sync();
}

bool StoreOwnershipKeeper::acquire()
{
    auto& prefs = platform::PreferencesStore::instance();
    // Syncing first sees what the background handler wrote.
    prefs.sync();
    const qint64 at = now();
    // Only another owner's unexpired lease refuses us; our own is extended whether or not it has
    // run out. At time 1,000,000 a foreign expiry of 1,000,001 blocks, while 1,000,000 does not,
    // and the new lease then runs to 1,180,000.
    if (const std::optional<StoredLease> lease = storedLease(prefs); lease && lease->owner != QLatin1String(kOwner)
                                                                      && lease->expiresAtMs > at) {
        debugConsole(QStringLiteral("ℹ️ [StoreLock] \"main\" bị từ chối: \"") + lease->owner
                     + QStringLiteral("\" đang giữ khoá"));
        holds_ = false;
        return false;
    }
    prefs.setString(kOwnerKey, json({{"owner", kOwner}, {"expires_at_ms", at + kLeaseMs}}));
    prefs.sync();
    holds_ = true;
    return true;
}

} // namespace tessaly::core

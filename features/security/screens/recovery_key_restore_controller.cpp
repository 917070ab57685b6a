/*
 * Restores access to encrypted messages by recovery key, by passphrase or after another device
 * verified this one. Both typed inputs are checked first and then share one coroutine, which
 * blocks a second restore and rechecks after its awaits that page, session and notifier are still
 * those it began with. The device list merges the notifier's devices with the server's details. A
 * successful restore or verification reloads the active timelines and asks for the home page.
 */
#include "features/security/screens/recovery_key_restore_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/security/matrix_crypto_service.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "features/security/providers/e2ee_provider.h"
#include "platform/state/view_providers.h"

#include <QPointer>
#include <QRegularExpression>

namespace tessaly::features::security {

using namespace Qt::StringLiterals;

namespace {

const QString kRestoreFailed = u"Không thể khôi phục. Vui lòng kiểm tra lại thông tin và thử lại."_s;

} // namespace

RecoveryKeyRestoreController::RecoveryKeyRestoreController(QObject* parent)
    : RecoveryKeyRestoreController(*platform::viewProviders(), parent)
{
}

RecoveryKeyRestoreController::RecoveryKeyRestoreController(platform::ProviderContainer& providers, QObject* parent)
    : SecurityScreenController(providers, parent)
{
    // The timer fires once, 30 s into a restore; performRestore connects its timeout anew for each
    // run.
    slowNotice_.setSingleShot(true);
    slowNotice_.setInterval(30000);
}

RecoveryKeyRestoreController::~RecoveryKeyRestoreController()
{
    // QPointer is cleared only in the QObject base destructor, so raising the generation here
    // already makes the check of a running restore fail during destruction.
    ++restoreGeneration_;
}

// Outer white space goes and each inner run becomes one space: " ab  cd " gives "ab cd". Hyphens
// stay.
QString RecoveryKeyRestoreController::normalizeRecoveryKey(const QString& text)
{
    static const QRegularExpression whiteSpace(u"\\s+"_s);
    return text.trimmed().replace(whiteSpace, u" "_s);
}

bool RecoveryKeyRestoreController::isValidKey(const QString& normalized)
{
    static const QRegularExpression separators(u"[\\s-]"_s);
    // Only the length is tested, without spaces and hyphens. Six groups of four joined by five
    // hyphens are 29 characters, count as 24 and pass; one character fewer fails.
    return QString(normalized).remove(separators).size() >= 24;
}

QVariantList RecoveryKeyRestoreController::devices() const
{
    QVariantList rows;
    for (const OtherDeviceRow& device : devices_) {
        // An id of "ABC" without an IP gives "ID: ABC". A last-seen time of 0 or below leaves the
        // activity empty.
        QString detail = u"ID: "_s + device.deviceId;
        if (!device.lastSeenIp.isEmpty())
            detail += u" · IP: "_s + device.lastSeenIp;
        rows.append(QVariantMap{{u"deviceId"_s, device.deviceId},
                                {u"displayName"_s, device.displayName},
                                {u"verified"_s, device.verified},
                                {u"detail"_s, detail},
                                {u"activity"_s, device.lastSeenMs > 0 ? lastSeenText(device.lastSeenMs) : QString()}});
    }
    return rows;
}

void RecoveryKeyRestoreController::setError(const QString& text)
{
    errorText_ = text;
    Q_EMIT changed();
}

void RecoveryKeyRestoreController::clearError()
{
    // Without an error to clear, no change signal goes out.
    if (!errorText_.isEmpty())
        setError({});
}

void RecoveryKeyRestoreController::restoreWithKey(const QString& text)
{
    if (restoring_ || !view())
        return;
    const QString key = normalizeRecoveryKey(text);
    if (!isValidKey(key)) {
        setError(u"Khóa không hợp lệ. Vui lòng kiểm tra lại."_s);
        return;
    }
    core::spawn(performRestore([key](E2EENotifier& e2ee) { return e2ee.restoreFromBackup(key); }));
}

void RecoveryKeyRestoreController::restoreWithPassphrase(const QString& passphrase)
{
    if (restoring_ || !view())
        return;
    // Trimming serves the emptiness test alone; the passphrase is passed on as typed, as its
    // spaces may be part of it.
    if (passphrase.trimmed().isEmpty()) {
        setError(u"Vui lòng nhập mật khẩu bảo mật."_s);
        return;
    }
    core::spawn(
        performRestore([passphrase](E2EENotifier& e2ee) { return e2ee.restoreFromPassphrase(passphrase); }));
}

// Captures the session as it is now and returns a check that it is still the same. Client,
// generation, user, device and homeserver must all match, so a restore begun for one login does
// not report its result to another. Without a client the check is false from the start.
std::function<bool()> RecoveryKeyRestoreController::captureOwnerCheck() const
{
    auto& session = core::MatrixService::instance();
    QPointer<platform::matrix::MatrixClient> client = session.clientOrNull();
    if (!client)
        return [] { return false; };
    const int generation = session.sessionGeneration();
    const auto userId = client->userId();
    const auto deviceId = client->deviceId();
    const QUrl homeserver = client->homeserver();
    // The client pointer is tested first, as the later terms dereference it.
    return [&session, client, generation, userId, deviceId, homeserver] {
        return client && session.clientOrNull() == client.data() && session.sessionGeneration() == generation &&
               client->isLogged() && userId && deviceId && !homeserver.isEmpty() && client->userId() == userId &&
               client->deviceId() == deviceId && client->homeserver() == homeserver;
    };
}

// The action is taken by value, so the coroutine keeps the captured key or passphrase alive until
// the restore ends. It gives true for a restore that worked; false and an exception both lead to
// the same error text.
QCoro::Task<void> RecoveryKeyRestoreController::performRestore(RestoreAction action)
{
    if (!view() || restoring_)
        co_return;
    E2EENotifier& holder = e2ee();
    const std::function<bool()> owner = captureOwnerCheck();
    if (!owner())
        co_return;
    QPointer<RecoveryKeyRestoreController> self(this);
    const int generation = ++restoreGeneration_;
    E2EENotifier* const holderAtStart = &holder;
    // Comparing addresses catches a notifier that was replaced while the restore was running. self
    // comes first because the other terms use the object.
    const auto current = [self, generation, owner, holderAtStart] {
        return self && self->view() && self->restoreGeneration_ == generation && owner() &&
               &self->e2ee() == holderAtStart;
    };
    restoring_ = true;
    slow_ = false;
    errorText_.clear();
    Q_EMIT changed();
    // The connection of an earlier run is dropped first, or each retry would add another handler
    // to the same timer.
    slowNotice_.disconnect(this);
    connect(&slowNotice_, &QTimer::timeout, this, [this, current] {
        if (current() && restoring_) {
            // The notice changes only what is shown; the restore goes on.
            slow_ = true;
            Q_EMIT changed();
        }
    });
    slowNotice_.start();

    auto& crypto = core::MatrixCryptoService::instance();
    try {
        if (!crypto.isEncryptionEnabled()) {
            core::debugConsole(u"Restore: starting encryption first"_s);
            co_await crypto.initializeEncryption();
        }
        // Starting the encryption may have suspended, so the check is repeated before the key is
        // used.
        if (current()) {
            const bool restored = co_await action(holder);
            if (current() && restored) {
                if (auto* rooms = core::MatrixRoomService::existing())
                    rooms->reloadActiveTimelinesAfterKeyRestore();
            }
            if (current() && !restored)
                errorText_ = kRestoreFailed;
            if (current() && restored) {
                // The key can be right while the backup holds no message keys. That still counts
                // as restored and leads home, but with a warning shown for 8 s instead of the
                // success text.
                if (crypto.lastRestoreFoundEmptyBackup())
                    showSnackBar(u"Đã mở khoá bảo mật, nhưng bản sao lưu trên máy chủ chưa có khoá tin nhắn nào — tin "
                                 u"nhắn cũ vẫn chưa đọc được."_s,
                                 Tone::warning, std::chrono::seconds(8));
                else
                    showSnackBar(u"Khôi phục thành công!"_s, Tone::success);
                Q_EMIT homeRequested();
            }
        }
    } catch (const std::exception&) {
        if (current())
            errorText_ = kRestoreFailed;
    }
    // A handler of homeRequested may have destroyed the page, and so may anything that ran during
    // the awaits.
    if (!self)
        co_return;
    slowNotice_.stop();
    if (current()) {
        restoring_ = false;
        slow_ = false;
        Q_EMIT changed();
    }
}

void RecoveryKeyRestoreController::loadOtherDevices()
{
    core::spawn(loadDevices());
}

QCoro::Task<void> RecoveryKeyRestoreController::loadDevices()
{
    QPointer<RecoveryKeyRestoreController> self(this);
    loadingDevices_ = true;
    Q_EMIT devicesChanged();
    try {
        const auto devices = co_await e2ee().getOtherDevices();
        // The server's list only adds details. If it fails, the error is logged and the rows are
        // built with the details kept from the last load that worked.
        try {
            const auto server = co_await core::MatrixCryptoService::instance().getDevicesDeduped();
            if (self && server) {
                serverDevices_.clear();
                for (const auto& device : *server)
                    serverDevices_.insert(QString::fromStdString(device.deviceId), device);
            }
        } catch (const std::exception& error) {
            core::debugConsole(u"Restore: the server's device list failed: "_s + QString::fromUtf8(error.what()));
        }
        if (self && view())
            devices_ = orderOtherDevices(devices, serverDevices_);
    } catch (const std::exception&) {
        // The list keeps what it showed.
    }
    if (!self || !view())
        co_return;
    loadingDevices_ = false;
    Q_EMIT devicesChanged();
}

void RecoveryKeyRestoreController::openDeviceVerification(const QString& deviceId)
{
    if (view())
        Q_EMIT deviceVerificationRequested(deviceId);
}

void RecoveryKeyRestoreController::deviceVerificationClosed()
{
    core::spawn(afterVerification());
}

QCoro::Task<void> RecoveryKeyRestoreController::afterVerification()
{
    if (!view())
        co_return;
    // The verification page gives no result of its own: a device that is now
    // verified counts as the verification having succeeded.
    if (!core::MatrixCryptoService::instance().isDeviceVerified()) {
        // Still unverified: the list is loaded again so that it shows the devices' present state,
        // and the page stays open.
        co_await loadDevices();
        co_return;
    }
    // The reload is skipped when no room service exists yet.
    if (auto* rooms = core::MatrixRoomService::existing())
        rooms->reloadActiveTimelinesAfterKeyRestore();
    showSnackBar(u"Đã xác thực thiết bị thành công! Đang đồng bộ tin nhắn mã hóa..."_s, Tone::success);
    Q_EMIT homeRequested();
}

} // namespace tessaly::features::security

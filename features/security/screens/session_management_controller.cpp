/*
 * Feeds the account's device list and the actions on it. load() opens a round in store_ and gets
 * an Owner; the result is published only while that owner still matches the present client, so an
 * answer for an earlier session is dropped. Rows, counts and key texts are derived from the
 * store's snapshot on each call, with this device split off from the others. Renaming and key
 * upload start a fresh load after success, and the selection toggles do nothing while a removal
 * runs.
 */
#include "features/security/screens/session_management_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/security/matrix_crypto_service.h"
#include "core/services/guarded_zone.h"
#include "core/utils/with_timeout.h"
#include "features/security/models/device_icons.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <exception>
#include <stdexcept>

namespace tessaly::features::security {

using core::DeviceSessionInfo;
using core::MatrixCryptoService;
using core::MatrixService;

namespace {

using namespace std::chrono_literals;

constexpr auto kLoadLimit = 10s;

// One static shared by all controllers. Empty means kLoadLimit; set to 50ms, it makes runLoad()
// turn to the fallback after 50ms instead of 10s.
std::optional<std::chrono::milliseconds>& loadLimitForTesting()
{
    static std::optional<std::chrono::milliseconds> limit;
    return limit;
}

std::function<QCoro::Task<void>()> detailedSessionsInto(std::shared_ptr<std::vector<DeviceSessionInfo>> into)
{
    // A lambda's captures live in the closure object, not in the coroutine frame. The copy into
    // target puts the pointer into the frame before the first suspension, so the write after the
    // await has a target even when the closure is gone.
    return [into]() -> QCoro::Task<void> {
        const auto target = into;
        *target = co_await MatrixCryptoService::instance().getDetailedSessions();
    };
}

QString keyOrMissing(const std::optional<QString>& key)
{
    return key && !key->isEmpty() ? *key : QStringLiteral("Chưa khởi tạo");
}

} // namespace

SessionManagementController::SessionManagementController(QObject* parent) : QObject(parent) {}

SessionManagementController::~SessionManagementController() = default;

void SessionManagementController::setLoadLimitForTesting(std::optional<std::chrono::milliseconds> limit)
{
    loadLimitForTesting() = limit;
}

void SessionManagementController::setView(QQuickItem* view)
{
    if (view_ == view)
        return;
    view_ = view;
    Q_EMIT viewChanged();
}

void SessionManagementController::showSnackBar(const QString& text, bool error, std::optional<QColor> background,
                                               std::chrono::milliseconds duration) const
{
    // With no messenger found for the view the message is dropped. Without a chosen background an
    // invalid QColor is passed.
    if (auto* messenger = widgets::SnackBarMessenger::nearest(view_))
        messenger->showSnackBar({.message = text, .error = error, .background = background.value_or(QColor()),
                                 .duration = duration});
}

// --- what the list shows

const std::vector<DeviceSessionInfo>& SessionManagementController::sessions() const
{
    // The static empty list lets this return a reference even before a snapshot exists.
    static const std::vector<DeviceSessionInfo> none;
    return store_.snapshot() ? *store_.snapshot() : none;
}

bool SessionManagementController::isThisDevice(const DeviceSessionInfo& session) const
{
    // Either sign is enough: the flag that came with the session, or the id noted from the owner
    // when the load began.
    return session.isCurrentDevice || (currentDeviceId_ && session.deviceId == *currentDeviceId_);
}

std::vector<DeviceSessionInfo> SessionManagementController::others() const
{
    std::vector<DeviceSessionInfo> rows;
    std::copy_if(sessions().begin(), sessions().end(), std::back_inserter(rows),
                 [this](const DeviceSessionInfo& session) { return !isThisDevice(session); });
    return rows;
}

const DeviceSessionInfo* SessionManagementController::findSession(const QString& deviceId) const
{
    // The result points into the snapshot, so use it before anything suspends or publishes a new
    // list.
    const auto found = std::find_if(sessions().begin(), sessions().end(),
                                    [&](const DeviceSessionInfo& session) { return session.deviceId == deviceId; });
    return found == sessions().end() ? nullptr : &*found;
}

QVariantMap SessionManagementController::row(const DeviceSessionInfo& session) const
{
    return {
        {QStringLiteral("deviceId"), session.deviceId},
        {QStringLiteral("displayName"), session.displayName},
        {QStringLiteral("icon"), sessionDeviceIcon(session.displayName, session.deviceId)},
        {QStringLiteral("verified"), session.isVerified},
        {QStringLiteral("lastSeen"),
         session.lastSeen ? session.lastSeen->toLocalTime().toString(QStringLiteral("HH:mm - dd/MM/yyyy")) : QString()},
        {QStringLiteral("lastSeenIp"), session.lastSeenIp.value_or(QString())},
        {QStringLiteral("curve25519"), keyOrMissing(session.curve25519Key)},
        {QStringLiteral("ed25519"), keyOrMissing(session.ed25519Key)},
        {QStringLiteral("selected"), store_.selection.contains(session.deviceId)},
    };
}

QVariantMap SessionManagementController::currentSession() const
{
    const auto found = std::find_if(sessions().begin(), sessions().end(),
                                    [this](const DeviceSessionInfo& session) { return isThisDevice(session); });
    return found == sessions().end() ? QVariantMap() : row(*found);
}

QVariantList SessionManagementController::otherSessions() const
{
    QVariantList rows;
    for (const DeviceSessionInfo& session : others())
        rows << row(session);
    return rows;
}

int SessionManagementController::unverifiedCount() const
{
    const auto rows = others();
    return int(std::count_if(rows.begin(), rows.end(), [](const DeviceSessionInfo& s) { return !s.isVerified; }));
}

bool SessionManagementController::allSelected() const
{
    const int count = int(others().size());
    // An empty list never counts as fully selected: 0 others gives false, 3 others with 3 selected
    // gives true.
    return count > 0 && selectedCount() == count;
}

QString SessionManagementController::accountUserId() const
{
    return MatrixService::instance().userId().value_or(QString());
}

QString SessionManagementController::homeserverText() const
{
    return MatrixService::instance().homeserverUrl().value_or(MatrixService::defaultHomeserverUrl());
}

QString SessionManagementController::encryptionText() const
{
    // The Olm and Megolm library this client is built on.
    return QStringLiteral("libolm Megolm v1 (Chia sẻ tất cả)");
}

QString SessionManagementController::keyDetailsText(const QString& deviceId) const
{
    const DeviceSessionInfo* session = findSession(deviceId);
    if (!session)
        return {};
    return QStringLiteral("Device ID: ") + session->deviceId + QStringLiteral("\nCurve25519: ")
           + keyOrMissing(session->curve25519Key) + QStringLiteral("\nEd25519: ") + keyOrMissing(session->ed25519Key);
}

void SessionManagementController::copy(const QString& text, const QString& confirmation, int durationMs, bool success)
{
    QGuiApplication::clipboard()->setText(text);
    showSnackBar(confirmation, false, success ? std::optional<QColor>(kSuccessColor) : std::nullopt,
                 std::chrono::milliseconds(durationMs));
}

// --- loading

void SessionManagementController::load()
{
    core::spawn(runLoad());
}

QCoro::Task<void> SessionManagementController::runLoad()
{
    QPointer<SessionManagementController> self(this);
    // Without a client this fails before anything changes.
    platform::matrix::MatrixClient& client = MatrixService::instance().client();
    const Owner owner = store_.begin(client);
    selectionOrder_.clear();
    loading_ = true;
    errorText_.clear();
    selectionMode_ = false;
    currentDeviceId_ = owner.deviceId ? std::optional<QString>(QString::fromStdString(*owner.deviceId)) : std::nullopt;
    Q_EMIT changed();

    // Holds self and owner by value and looks up the client afresh on each call. The order
    // matters: self is tested before store_ is reached through it, and having no client gives
    // false.
    const auto stillOurs = [self, owner] {
        auto* present = MatrixService::instance().clientOrNull();
        return self && present && self->store_.accepts(owner, *present);
    };
    try {
        // Work past the limit goes on and writes here; the load may be gone by then.
        const auto detailed = std::make_shared<std::vector<DeviceSessionInfo>>();
        bool timedOut = false;
        try {
            std::function<QCoro::Task<void>()> load = detailedSessionsInto(detailed);
            co_await core::awaitWithin(std::move(load), loadLimitForTesting().value_or(kLoadLimit));
        } catch (const core::TimeoutError&) {
            // Only noted here, since co_await is not allowed inside a catch handler; the fallback
            // is awaited after it.
            timedOut = true;
        }
        // Copied, not moved, as late work may still write to the shared vector. After a timeout
        // the fallback list replaces this copy.
        std::vector<DeviceSessionInfo> list = *detailed;
        if (timedOut) {
            // The outer handler asks stillOurs() again and gets no, so this throw ends the round
            // without an error text.
            if (!stillOurs())
                throw std::runtime_error("Session changed");
            list = co_await fallbackSessions(owner);
            if (!stillOurs())
                throw std::runtime_error("Session changed");
        }
        // No suspension lies between the check and publish(), so the session cannot change in
        // between on this thread. loading_ is cleared only if the store takes the list.
        if (stillOurs() && self->store_.publish(owner, MatrixService::instance().client(), std::move(list))) {
            loading_ = false;
            Q_EMIT changed();
        }
    } catch (...) {
        if (stillOurs()) {
            errorText_ = QStringLiteral("Không thể tải danh sách thiết bị: ") + core::describeError(std::current_exception());
            loading_ = false;
            Q_EMIT changed();
        }
    }
    // Sent after success, failure and a superseded round alike, so a listener must read the state
    // to learn which it was.
    if (self)
        Q_EMIT loadSettled();
}

QCoro::Task<std::vector<DeviceSessionInfo>> SessionManagementController::fallbackSessions(Owner owner)
{
    // The locally known device keys, in their order, without last-seen data.
    const auto records = co_await MatrixCryptoService::instance().getMyDevices();
    std::vector<DeviceSessionInfo> list;
    for (const auto& record : records) {
        DeviceSessionInfo session;
        // An empty id becomes Unknown in the row, but the test for this device below uses the
        // record's own id, so the placeholder is not what gets compared.
        session.deviceId = record.deviceId.isEmpty() ? QStringLiteral("Unknown") : record.deviceId;
        const QString name = record.displayName.trimmed();
        // A blank name is passed as none: "  " becomes nullopt, while " Phone " becomes "Phone".
        session.displayName = DeviceSessionInfo::resolveDisplayName(
            name.isEmpty() ? std::nullopt : std::optional<QString>(name), session.deviceId);
        session.isCurrentDevice = owner.deviceId && record.deviceId == QString::fromStdString(*owner.deviceId);
        session.isVerified = record.verified;
        session.curve25519Key = record.curve25519Key;
        session.ed25519Key = record.ed25519Key;
        list.push_back(std::move(session));
    }
    co_return list;
}

// --- renaming and key upload

void SessionManagementController::renameDevice(const QString& deviceId, const QString& newName)
{
    const DeviceSessionInfo* session = findSession(deviceId);
    if (!session)
        return;
    const QString name = newName.trimmed();
    // Compared after trimming: if the device is already called Phone, typing " Phone " sends no
    // request.
    if (name.isEmpty() || name == session->displayName)
        return;
    core::spawn(runRename(deviceId, name));
}

// Both strings are taken by value because the coroutine may go on after the caller's references
// have ended.
QCoro::Task<void> SessionManagementController::runRename(QString deviceId, QString newName)
{
    QPointer<SessionManagementController> self(this);
    try {
        co_await MatrixCryptoService::instance().updateDeviceDisplayName(deviceId, newName);
        if (!self)
            co_return;
        showSnackBar(QStringLiteral("Đã đổi tên thiết bị thành \"") + newName + u'"', false, kSuccessColor);
        // The snapshot still has the old name; the new one can show only after this reload.
        load();
    } catch (...) {
        if (self)
            showSnackBar(QStringLiteral("Lỗi đổi tên: ") + core::describeError(std::current_exception()), true);
    }
}

void SessionManagementController::syncDeviceKeys()
{
    if (keySyncRunning_)
        return;
    core::spawn(runKeySync());
}

QCoro::Task<void> SessionManagementController::runKeySync()
{
    QPointer<SessionManagementController> self(this);
    keySyncRunning_ = true;
    Q_EMIT changed();
    try {
        co_await MatrixCryptoService::instance().forceSyncAndUploadDeviceKeys();
        if (self) {
            showSnackBar(QStringLiteral("Đã đồng bộ và đăng tải khóa mã hóa (OTKs) lên máy chủ Matrix thành công!"), false,
                         kSuccessColor);
            load();
        }
    } catch (...) {
        if (self)
            showSnackBar(QStringLiteral("Lỗi đồng bộ khóa: ") + core::describeError(std::current_exception()), true);
    }
    // Reached after success and failure, as the handler catches everything, so the flag is cleared
    // on both paths while the controller lives.
    if (!self)
        co_return;
    keySyncRunning_ = false;
    Q_EMIT changed();
}

// --- selection

void SessionManagementController::setSelection(QStringList ids)
{
    // The list keeps the order in which ids were picked, the set serves the lookup in row(). The
    // toggles pass through here so that both change together.
    selectionOrder_ = std::move(ids);
    store_.selection = QSet<QString>(selectionOrder_.begin(), selectionOrder_.end());
    Q_EMIT changed();
}

void SessionManagementController::setSelectionMode(bool on)
{
    if (removalRunning_)
        return;
    // Set before setSelection(), whose changed() then announces the mode as well. Entering and
    // leaving both start with an empty selection.
    selectionMode_ = on;
    setSelection({});
}

void SessionManagementController::toggleSelection(const QString& deviceId)
{
    // removalOwnerGuard() returns a check that is run at once; when it says no, the selection
    // stays as it is.
    if (removalRunning_ || !removalOwnerGuard()())
        return;
    QStringList ids = selectionOrder_;
    if (ids.contains(deviceId))
        ids.removeAll(deviceId);
    else
        ids << deviceId;
    setSelection(ids);
}

void SessionManagementController::toggleSelectAll()
{
    if (removalRunning_ || !removalOwnerGuard()())
        return;
    // Works as a switch: with A and B as the others and only A selected, the first call selects
    // both and the next one clears them.
    if (allSelected()) {
        setSelection({});
        return;
    }
    QStringList ids;
    for (const DeviceSessionInfo& session : others())
        ids << session.deviceId;
    setSelection(ids);
}

} // namespace tessaly::features::security

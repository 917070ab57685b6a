#pragma once

#include "core/matrix/session_removal_snapshot_store.h"
#include "core/matrix/session_removal_uia.h"
#include "core/security/device_session_info.h"
#include "core/utils/pending_answer.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::features::security {

// The account's sessions: this device apart from the others, with their
// details, renaming, this device's key upload and the sign-out of other
// sessions under one removal lock. Every result is bound to the list the
// user looked at: a newer load, or another client, account, device or
// homeserver, drops it without a word.
class SessionManagementController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The screen's root item; messages go to the nearest snack bar host above it.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool keySyncRunning READ keySyncRunning NOTIFY changed)
    Q_PROPERTY(bool selectionMode READ selectionMode NOTIFY changed)
    Q_PROPERTY(bool removalRunning READ removalRunning NOTIFY changed)
    // This device's row (empty when the list has none), and every other one.
    // Rows: deviceId, displayName, icon, verified, lastSeen ("HH:mm - dd/MM/yyyy"
    // or empty), lastSeenIp, curve25519, ed25519, selected.
    Q_PROPERTY(QVariantMap currentSession READ currentSession NOTIFY changed)
    Q_PROPERTY(QVariantList otherSessions READ otherSessions NOTIFY changed)
    Q_PROPERTY(int unverifiedCount READ unverifiedCount NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(bool allSelected READ allSelected NOTIFY changed)
    Q_PROPERTY(QString accountUserId READ accountUserId NOTIFY changed)
    Q_PROPERTY(QString homeserverText READ homeserverText NOTIFY changed)
    // The encryption this client speaks, as the current device's card names it.
    Q_PROPERTY(QString encryptionText READ encryptionText CONSTANT)

public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    explicit SessionManagementController(QObject* parent = nullptr);
    ~SessionManagementController() override;

    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    bool loading() const { return loading_; }
    QString errorText() const { return errorText_; }
    bool keySyncRunning() const { return keySyncRunning_; }
    bool selectionMode() const { return selectionMode_; }
    bool removalRunning() const { return removalRunning_; }
    QVariantMap currentSession() const;
    QVariantList otherSessions() const;
    int unverifiedCount() const;
    int selectedCount() const { return int(selectionOrder_.size()); }
    bool allSelected() const;
    QString accountUserId() const;
    QString homeserverText() const;
    QString encryptionText() const;

    // --- loading, renaming, key upload, details
    Q_INVOKABLE void load();
    Q_INVOKABLE void syncDeviceKeys();
    // The rename dialog's text as typed; blank, unchanged or from a gone screen sends nothing.
    Q_INVOKABLE void renameDevice(const QString& deviceId, const QString& newName);
    // "Device ID: …", "Curve25519: …", "Ed25519: …" of that session.
    Q_INVOKABLE QString keyDetailsText(const QString& deviceId) const;
    // Puts the text on the clipboard and says so.
    Q_INVOKABLE void copy(const QString& text, const QString& confirmation, int durationMs = 4000, bool success = false);

    // --- selection
    Q_INVOKABLE void setSelectionMode(bool on);
    Q_INVOKABLE void toggleSelection(const QString& deviceId);
    Q_INVOKABLE void toggleSelectAll();

    // --- sign-out of other sessions
    Q_INVOKABLE void removeSession(const QString& deviceId);
    Q_INVOKABLE void removeSelectedSessions();
    Q_INVOKABLE void removeAllOtherSessions();
    Q_INVOKABLE void removeUnverifiedSessions();
    // The view's answers to the questions it was asked.
    Q_INVOKABLE void answerConfirmation(bool confirmed);
    // Cancelled when `confirmed` is false; the password is taken exactly as typed.
    Q_INVOKABLE void answerPassword(const QString& password, bool confirmed);
    Q_INVOKABLE void answerBrowser(bool finished);

    // Tests replace the browser and shorten the wait for the detailed list.
    static void setUrlOpenerForTesting(UrlOpener opener);
    static void setLoadLimitForTesting(std::optional<std::chrono::milliseconds> limit);

Q_SIGNALS:
    void viewChanged();
    void changed();
    // A load settled (published, failed or dropped).
    void loadSettled();
    void confirmationRequested(const QString& title, const QString& body, const QString& confirmLabel);
    // The UIA password dialog: "Máy chủ yêu cầu xác nhận mật khẩu để " + actionText + ":".
    void passwordRequested(const QString& actionText);
    void browserConfirmationRequested();

private:
    using Owner = core::SessionRemovalSnapshotOwner;
    using Guard = std::function<bool()>;
    using RemovalCall = std::function<QCoro::Task<int>(QStringList, std::optional<nlohmann::ordered_json>)>;
    struct RemovalRun;
    // The green of a snack bar that reports a success.
    inline static const QColor kSuccessColor{0x2E, 0x7D, 0x32};

    QCoro::Task<void> runLoad();
    QCoro::Task<std::vector<core::DeviceSessionInfo>> fallbackSessions(Owner owner);
    QCoro::Task<void> runKeySync();
    QCoro::Task<void> runRename(QString deviceId, QString newName);

    // --- removal (session_management_removal.cpp)
    QCoro::Task<void> withRemovalLock(std::function<QCoro::Task<void>()> action);
    Guard removalOwnerGuard();
    std::optional<Owner> currentPublishedOwner() const;
    QCoro::Task<void> removeSessionLocked(core::DeviceSessionInfo session);
    QCoro::Task<void> removeSelectedSessionsLocked();
    QCoro::Task<void> removeAllOtherSessionsLocked();
    QCoro::Task<void> removeUnverifiedSessionsLocked();
    // What each sign-out asks, sends and reports.
    RemovalRun singleRemoval(const core::DeviceSessionInfo& session);
    RemovalRun selectedRemoval(const QStringList& ids);
    RemovalRun allOtherRemoval(const QStringList& ids);
    RemovalRun unverifiedRemoval(const QStringList& ids);
    // Confirms, then authenticates and removes; reports the outcome while the guard holds.
    QCoro::Task<void> confirmAndRemove(RemovalRun run);
    QCoro::Task<void> runBulkRemoval(RemovalRun run);
    QCoro::Task<std::optional<int>> startUia(const RemovalRun& run, QUrl homeserver, QString userId, bool preferSso);
    QCoro::Task<std::optional<QString>> promptPasswordForUia(QString actionText);
    QCoro::Task<bool> openFallback(QUrl url, Guard guard);
    QCoro::Task<std::optional<bool>> ask(QString title, QString body, QString confirmLabel);

    // --- what the list shows
    const std::vector<core::DeviceSessionInfo>& sessions() const;
    bool isThisDevice(const core::DeviceSessionInfo& session) const;
    std::vector<core::DeviceSessionInfo> others() const;
    const core::DeviceSessionInfo* findSession(const QString& deviceId) const;
    QVariantMap row(const core::DeviceSessionInfo& session) const;
    void showSnackBar(const QString& text, bool error, std::optional<QColor> background = std::nullopt,
                      std::chrono::milliseconds duration = std::chrono::milliseconds(4000)) const;
    void setSelection(QStringList ids);

    QPointer<QQuickItem> view_;
    core::SessionRemovalSnapshotStore<core::DeviceSessionInfo> store_;
    core::SessionRemovalUia removal_;
    // The selection in the order it was made; the store keeps the set.
    QStringList selectionOrder_;
    bool loading_ = true;
    QString errorText_;
    bool keySyncRunning_ = false;
    std::optional<QString> currentDeviceId_;
    bool selectionMode_ = false;
    bool removalRunning_ = false;

    std::shared_ptr<core::PendingAnswer<bool>> confirmation_;
    std::shared_ptr<core::PendingAnswer<QString>> password_;
    std::shared_ptr<core::PendingAnswer<bool>> browser_;
};

} // namespace tessaly::features::security

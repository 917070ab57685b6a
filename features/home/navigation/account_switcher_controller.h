#pragma once

#include "core/matrix/matrix_account_session.h"

#include <QCoroTask>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <optional>

namespace tessaly::core {
struct MatrixProfile;
}
namespace tessaly::widgets {
class SnackBarMessenger;
}

namespace tessaly::features::home {

// The saved accounts of the device and the steps of the account switcher:
// loading them, switching the active one and signing one out of the device.
class AccountSwitcherController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Each account as a map of userId, shortName, homeserver, avatarUrl, current and switching.
    Q_PROPERTY(QVariantList accounts READ accounts NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString switchingUserId READ switchingUserId NOTIFY changed)
    // Off while a switch or a removal runs.
    Q_PROPERTY(bool canRemove READ canRemove NOTIFY changed)
    // Where the results are shown; the opener's, since the sheet closes first.
    Q_PROPERTY(QObject* messenger READ messenger WRITE setMessenger NOTIFY changed)
    // The fill of the snack bar that confirms a switch.
    Q_PROPERTY(QColor primaryColor MEMBER primaryColor_ NOTIFY changed)

public:
    explicit AccountSwitcherController(QObject* parent = nullptr);
    ~AccountSwitcherController() override;

    QVariantList accounts() const;
    bool loading() const { return loading_; }
    QString switchingUserId() const { return switchingUserId_.value_or(QString()); }
    bool canRemove() const { return !switchingUserId_ && !removing_; }
    QObject* messenger() const;
    void setMessenger(QObject* messenger);

    Q_INVOKABLE void load();
    Q_INVOKABLE void switchTo(const QString& userId);
    // After the user confirmed it.
    Q_INVOKABLE void removeAccount(const QString& userId);
    Q_INVOKABLE void finish(const QString& result) { Q_EMIT finished(result); }

    // The list the sheet shows: the live session's own entry when nothing is
    // saved, else the saved list with the current entry's profile applied.
    static QList<core::MatrixAccountSession> mergeWithSession(QList<core::MatrixAccountSession> saved,
                                                             const std::optional<core::MatrixAccountSession>& live,
                                                             const std::optional<core::MatrixProfile>& profile);

Q_SIGNALS:
    void changed();
    // The sheet is to close without a result.
    void closeRequested();
    // Nothing is left to switch to: the sign-in screen follows.
    void signInRequested();
    // The sheet has closed, with its result ("" for none).
    void finished(const QString& result);

private:
    QCoro::Task<void> runLoad();
    QCoro::Task<void> runSwitch(QString userId);
    QCoro::Task<void> runRemoval(QString userId);
    void invalidateSessionState();
    void show(const QString& text, const QColor& background, std::chrono::milliseconds duration);

    QList<core::MatrixAccountSession> accounts_;
    bool loading_ = true;
    std::optional<QString> switchingUserId_;
    bool removing_ = false;
    QPointer<widgets::SnackBarMessenger> messenger_;
    QColor primaryColor_;
};

} // namespace tessaly::features::home

/*
 * Exposes the about page's data and actions to QML. Build and organisation details are constant
 * properties; the rest follow the two notifiers kept as pointers beside their subscriptions. The
 * update properties are taken from update() on each read instead of being cached here, so bindings
 * to them refresh when updateChanged is emitted. The tap count and the developer-mode flag share
 * one signal.
 */
#pragma once

#include "core/services/app_update_state.h"
#include "features/settings/logic/account_screen_controller.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace tessaly::core {
// Forward declarations are enough because the class holds these only by pointer; a source that
// calls them needs the full definitions.
class AppUpdateNotifier;
class DeveloperModeNotifier;
} // namespace tessaly::core

namespace tessaly::features::settings {

// The about page: the build, the update card over the app's update check,
// the organisation's links and the hidden developer-mode gesture.
class AboutAppController : public AccountScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString versionChip READ versionChip CONSTANT)
    Q_PROPERTY(QString displayVersion READ displayVersion CONSTANT)
    Q_PROPERTY(QString packageVersion READ packageVersion CONSTANT)
    Q_PROPERTY(QString buildTime READ buildTime CONSTANT)
    Q_PROPERTY(QString buildCode READ buildCode CONSTANT)
    Q_PROPERTY(QString environment READ environment CONSTANT)
    Q_PROPERTY(QString legalName READ legalName CONSTANT)
    Q_PROPERTY(QString domain READ domain CONSTANT)
    Q_PROPERTY(QString contactEmail READ contactEmail CONSTANT)
    Q_PROPERTY(QString legalNotice READ legalNotice CONSTANT)
    Q_PROPERTY(bool developerMode READ developerMode NOTIFY developerModeChanged)
    Q_PROPERTY(int tapCount READ tapCount NOTIFY developerModeChanged)
    Q_PROPERTY(bool newerRelease READ newerRelease NOTIFY updateChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY updateChanged)
    Q_PROPERTY(bool applying READ applying NOTIFY updateChanged)
    Q_PROPERTY(QString updateTitle READ updateTitle NOTIFY updateChanged)
    Q_PROPERTY(QString updateSubtitle READ updateSubtitle NOTIFY updateChanged)
    // Trimmed; empty when there is no newer release.
    Q_PROPERTY(QString releaseNotes READ releaseNotes NOTIFY updateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY updateChanged)

public:
    explicit AboutAppController(QObject* parent = nullptr);

    QString versionChip() const;
    QString displayVersion() const;
    QString packageVersion() const;
    QString buildTime() const;
    QString buildCode() const;
    QString environment() const;
    QString legalName() const;
    QString domain() const;
    QString contactEmail() const;
    QString legalNotice() const;
    bool developerMode() const;
    // Notifies through developerModeChanged, so that signal has to follow a change of taps_ even
    // while the mode itself stays the same, or bindings keep the old count.
    int tapCount() const { return taps_; }
    bool newerRelease() const { return update().isNewer(); }
    bool checking() const { return update().isChecking; }
    bool applying() const { return update().isApplying; }
    QString updateTitle() const;
    QString updateSubtitle() const;
    QString releaseNotes() const;
    // No error reads as an empty string, so QML can test for emptiness instead of handling an
    // absent value.
    QString errorMessage() const { return update().errorMessage.value_or(QString()); }

    // The seventh tap turns developer mode on; the count starts at 0 with each page.
    Q_INVOKABLE void tapVersion();
    Q_INVOKABLE void checkForUpdate();
    Q_INVOKABLE void applyUpdate();
    Q_INVOKABLE void openWebsite() const;
    Q_INVOKABLE void openContactMail() const;
    Q_INVOKABLE void openTerms() const;
    Q_INVOKABLE void openPrivacy() const;

Q_SIGNALS:
    void developerModeChanged();
    void updateChanged();
    // tone: "success" for the green look, empty for the plain one.
    void message(const QString& text, int durationMs, const QString& tone);

private:
    // Returns a copy, so each getter above works on its own snapshot of the state.
    core::AppUpdateState update() const;
    // A member coroutine does not keep the controller alive, so whatever touches members after a
    // co_await depends on the object still existing.
    QCoro::Task<void> runManualCheck();

    core::AppUpdateNotifier* updates_ = nullptr;
    core::DeveloperModeNotifier* developerMode_ = nullptr;
    // Kept as members so that both last as long as the controller does.
    platform::Subscription updateSubscription_;
    platform::Subscription developerSubscription_;
    int taps_ = 0;
};

} // namespace tessaly::features::settings

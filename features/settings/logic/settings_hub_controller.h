#pragma once

#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::settings {

// The settings hub's values: the account header, the about entry's version
// line, the developer group and the logout. It keeps no state of its own;
// everything is read again whenever a watched value changes.
class SettingsHubController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString userId READ userId NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    Q_PROPERTY(QString matrixIdLine READ matrixIdLine NOTIFY changed)
    Q_PROPERTY(QString connectionText READ connectionText NOTIFY changed)
    Q_PROPERTY(QColor connectionColor READ connectionColor NOTIFY changed)
    Q_PROPERTY(QString aboutSubtitle READ aboutSubtitle NOTIFY changed)
    Q_PROPERTY(bool newReleaseKnown READ newReleaseKnown NOTIFY changed)
    Q_PROPERTY(bool developerMode READ developerMode NOTIFY changed)
    Q_PROPERTY(int errorCount READ errorCount NOTIFY changed)
    Q_PROPERTY(int warningCount READ warningCount NOTIFY changed)
    Q_PROPERTY(QString syncSubtitle READ syncSubtitle NOTIFY changed)
    Q_PROPERTY(bool loggingOut READ loggingOut NOTIFY loggingOutChanged)

public:
    explicit SettingsHubController(QObject* parent = nullptr);

    QString userId() const { return userId_; }
    QString displayName() const { return displayName_; }
    QString avatarUrl() const { return avatarUrl_; }
    QString matrixIdLine() const;
    QString connectionText() const { return connectionText_; }
    QColor connectionColor() const { return connectionColor_; }
    QString aboutSubtitle() const { return aboutSubtitle_; }
    bool newReleaseKnown() const { return newReleaseKnown_; }
    bool developerMode() const { return developerMode_; }
    int errorCount() const { return errorCount_; }
    int warningCount() const { return warningCount_; }
    QString syncSubtitle() const { return syncSubtitle_; }
    bool loggingOut() const { return loggingOut_; }

    // Publishes the flag at once; the store write is not waited for.
    Q_INVOKABLE void setDeveloperMode(bool enabled);
    // Starts the sync again and has the session and room list read afresh.
    Q_INVOKABLE void restartSync();
    // Ends the session; logoutFinished follows also when it failed.
    Q_INVOKABLE void logout();
    // Reads every value again, the log counts included.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void changed();
    void loggingOutChanged();
    void logoutFinished();

private:
    QCoro::Task<void> runLogout();

    platform::ProviderContainer* providers_ = nullptr;
    std::vector<platform::Subscription> subscriptions_;
    QString userId_;
    QString displayName_;
    QString avatarUrl_;
    QString connectionText_;
    QColor connectionColor_;
    QString aboutSubtitle_;
    bool newReleaseKnown_ = false;
    bool developerMode_ = false;
    int errorCount_ = 0;
    int warningCount_ = 0;
    QString syncSubtitle_;
    bool loggingOut_ = false;
};

} // namespace tessaly::features::settings

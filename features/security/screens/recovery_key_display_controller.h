#pragma once

#include "features/security/screens/security_screen_controller.h"

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace tessaly::plugins {
class FileSelectorPlugin;
}

namespace tessaly::features::security {

// The recovery key this device stores for the signed-in user: shown, masked,
// copied or shared; never changed here.
class RecoveryKeyDisplayController : public SecurityScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString key READ key NOTIFY changed)
    Q_PROPERTY(bool copied READ copied NOTIFY changed)
    Q_PROPERTY(bool keyVisible READ keyVisible NOTIFY changed)
    // The key as shown: the key itself, or the mask.
    Q_PROPERTY(QString shownKey READ shownKey NOTIFY changed)

public:
    // Where a shared key goes: the text and the subject of the share.
    using ShareSink = std::function<void(const QString& text, const QString& subject)>;

    static const QString kMask;
    static const QString kShareSubject;
    static QString shareText(const QString& key);
    // Tests see what would be shared; an empty sink restores the desktop's,
    // which copies the text and offers to save it to a file the user picks.
    static void setShareSinkForTesting(ShareSink sink);
    // The host's save dialog; none without one.
    static void setFileSelector(plugins::FileSelectorPlugin* files);

    using SecurityScreenController::SecurityScreenController;

    bool loading() const { return loading_; }
    QString key() const { return key_.value_or(QString()); }
    bool copied() const { return copied_; }
    bool keyVisible() const { return keyVisible_; }
    QString shownKey() const { return keyVisible_ ? key() : kMask; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void toggleKeyVisibility();
    Q_INVOKABLE void copy();
    // Asks the view to warn first; the share follows its yes.
    Q_INVOKABLE void share();
    Q_INVOKABLE void confirmShare();

Q_SIGNALS:
    void changed();
    void shareConfirmationRequested();

private:
    QCoro::Task<void> readKey();
    // The desktop's share: the clipboard, then a file of the user's choice.
    void shareOnDesktop(const QString& text);

    bool loading_ = true;
    std::optional<QString> key_;
    bool copied_ = false;
    bool keyVisible_ = true;
};

} // namespace tessaly::features::security

#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::settings {

// The help page's ways out of the app: the organisation's web site, its
// support mail, and the feedback as a new mail to the same address.
class HelpSupportController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A feedback is on its way to the mail program.
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)

public:
    using QObject::QObject;

    // A new mail to the organisation's contact address; subject and body percent-encoded.
    static QUrl feedbackMailUrl(const QString& subject, const QString& body);

    bool sending() const { return sending_; }

    Q_INVOKABLE void openHelpCentre() const;
    Q_INVOKABLE void openSupportMail() const;
    // Answers with feedbackSent once the mail program took the feedback, with
    // feedbackFailed when the system had none to give it to. One at a time.
    Q_INVOKABLE void sendFeedback(const QString& subject, const QString& body);

    // Opens the address outside the app when the platform can; nothing otherwise.
    static QCoro::Task<bool> launchUrl(QUrl url);

Q_SIGNALS:
    void sendingChanged();
    void feedbackSent();
    void feedbackFailed();

private:
    QCoro::Task<void> deliver(QUrl mail);

    bool sending_ = false;
};

} // namespace tessaly::features::settings

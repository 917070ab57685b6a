#pragma once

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

public:
    using QObject::QObject;

    // A new mail to the organisation's contact address; subject and body percent-encoded.
    static QUrl feedbackMailUrl(const QString& subject, const QString& body);

    Q_INVOKABLE void openHelpCentre() const;
    Q_INVOKABLE void openSupportMail() const;
    // Whether the mail program was opened with the feedback.
    Q_INVOKABLE bool sendFeedback(const QString& subject, const QString& body) const;

    // Opens the address outside the app when the platform can; nothing otherwise.
    static bool launchUrl(const QUrl& url);
};

} // namespace tessaly::features::settings

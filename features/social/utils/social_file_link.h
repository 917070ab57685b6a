#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// Where a file link of a post may lead: the homeserver's media (an mxc URI,
// or a media address read as the mxc it names) or a web page.
struct SocialFileLinkTarget {
    enum class Kind { none, invalid, homeserverMedia, web };
    Kind kind = Kind::none;
    // The mxc URI, or the web address.
    QString address;
    bool operator==(const SocialFileLinkTarget&) const = default;

    // None for an empty link; invalid for a local path, "file:", "javascript:"
    // and anything else that is neither.
    static SocialFileLinkTarget of(const QString& link);
};

// Opens a post's file link on a tap. Homeserver media are downloaded through
// the media API with the session's token and saved to the Downloads folder
// under their cleaned name; a picture or film then opens only once the user
// agrees, as a copy of the known type. Web pages open in the browser. The
// token never leaves the app; failures are told as toasts.
class SocialFileLinkOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY languageCodeChanged)

public:
    using QObject::QObject;

    bool busy() const { return busy_; }
    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);

    Q_INVOKABLE void open(const QString& fileName, const QString& link);
    // The user's answer to openOffered.
    Q_INVOKABLE void openSaved();
    Q_INVOKABLE void forgetSaved();

    // Awaitable for tests: the whole of one open.
    QCoro::Task<void> openLink(QString fileName, QString link);

Q_SIGNALS:
    void busyChanged();
    void languageCodeChanged();
    // A saved picture or film that may be opened with the system's program.
    void openOffered(const QString& savedName);
    // The file as saved, with its path.
    void saved(const QString& path);
    // The tapped view shows it as a toast while it is shown.
    void toastRequested(const QString& text, const QString& icon);

private:
    QCoro::Task<void> download(QString fileName, QString mxc);
    QString label(const char* role) const;
    void setBusy(bool busy);

    bool busy_ = false;
    QString languageCode_ = QStringLiteral("vi");
    QByteArray offeredBytes_;
};

} // namespace tessaly::features::social

#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::core {
class MatrixAuthNotifier;
}
namespace tessaly::platform {
class ProviderContainer;
}

namespace tessaly::features::auth {

// What the homeserver forms share: the homeserver field's text and the
// auth notifier's running request and last error.
class AuthFormController : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString homeserver READ homeserver WRITE setHomeserver NOTIFY homeserverChanged)
    // The public Matrix homeserver's host name.
    Q_PROPERTY(QString homeserverHint READ homeserverHint CONSTANT)
    Q_PROPERTY(bool authLoading READ authLoading NOTIFY authChanged)
    Q_PROPERTY(QString authError READ authError NOTIFY authChanged)

public:
    QString homeserver() const { return homeserver_; }
    void setHomeserver(const QString& text);
    static QString homeserverHint();
    bool authLoading() const;
    QString authError() const;

Q_SIGNALS:
    void homeserverChanged();
    void authChanged();

protected:
    // Over the given container's auth notifier and desktop frame.
    AuthFormController(platform::ProviderContainer& providers, QObject* parent);

    platform::ProviderContainer& providers_;
    core::MatrixAuthNotifier& auth_;

private:
    QString homeserver_;
};

} // namespace tessaly::features::auth

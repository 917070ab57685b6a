#pragma once

#include "features/auth/logic/login_homeserver.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace tessaly::platform {
class ProviderContainer;
}

namespace tessaly::features::auth {

// How a notice of the login screen looks.
enum class LoginNoticeLook { error, success, primary };
using LoginNotify = std::function<void(const QString& message, LoginNoticeLook look)>;

// The homeserver of the login screen: the field's text, the homeserver
// discovered from it, and what the two name.
class LoginHomeserverChoice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of LoginController")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool discovering READ discovering NOTIFY discoveringChanged)
    // Empty while nothing is discovered.
    Q_PROPERTY(QString discoveredBaseUrl READ discoveredBaseUrl NOTIFY sourceChanged)
    Q_PROPERTY(SsoCard ssoCard READ ssoCard NOTIFY sourceChanged)
    Q_PROPERTY(RegistrationNotice registrationNotice READ registrationNotice NOTIFY sourceChanged)
    Q_PROPERTY(QString publicMatrixDomain READ publicMatrixDomain CONSTANT)
    Q_PROPERTY(QString identityProviderHost READ identityProviderHost CONSTANT)

public:
    enum SsoCard { NoSsoCard, OrganisationSsoCard, PublicMatrixSsoCard };
    Q_ENUM(SsoCard)
    enum RegistrationNotice { NoRegistrationNotice, PublicMatrixNotice, OrganisationNotice };
    Q_ENUM(RegistrationNotice)

    LoginHomeserverChoice(platform::ProviderContainer* providers, LoginNotify notify, QObject* parent = nullptr);

    QString text() const { return text_; }
    // A change drops the discovered homeserver, so the new text counts.
    void setText(const QString& text);
    bool discovering() const { return discovering_; }
    QString discoveredBaseUrl() const { return discovered_.value_or(QString()); }
    SsoCard ssoCard() const;
    RegistrationNotice registrationNotice() const;
    QString publicMatrixDomain() const { return recognition_.publicMatrixDomain; }
    QString identityProviderHost() const { return identityProviderHost_; }

    // The discovered base URL, else the field's text.
    QString source() const;
    QString loginUrl() const { return loginHomeserverUrl(source()); }
    // "oidc" for the organisation's homeserver, else empty.
    QString identityProviderIdFor(const QString& ssoHomeserverUrl) const;

    Q_INVOKABLE void discover();
    // Nothing happens for a blank name; the last result to arrive is kept.
    QCoro::Task<void> discoverHomeserver();

Q_SIGNALS:
    void textChanged();
    void discoveringChanged();
    void sourceChanged();

private:
    void setDiscovering(bool discovering);

    platform::ProviderContainer* providers_;
    LoginNotify notify_;
    HomeserverRecognition recognition_;
    QString identityProviderHost_;
    QString text_;
    std::optional<QString> discovered_;
    bool discovering_ = false;
};

} // namespace tessaly::features::auth

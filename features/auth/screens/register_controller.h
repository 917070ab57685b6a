#pragma once

#include "core/matrix/homeserver_capabilities.h"
#include "features/auth/logic/registration_flow_policy.h"
#include "features/auth/screens/auth_form_controller.h"

#include <QCoroTask>
#include <QVariant>
#include <optional>

namespace tessaly::features::auth {

// The registration screen's state: the homeserver check and its decision,
// the form's validation and the registration through the auth notifier.
class RegisterController : public AuthFormController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool checking READ checking NOTIFY checkChanged)
    Q_PROPERTY(bool hasDecision READ hasDecision NOTIFY checkChanged)
    Q_PROPERTY(bool showForm READ showForm NOTIFY checkChanged)
    Q_PROPERTY(bool decisionDisabled READ decisionDisabled NOTIFY checkChanged)
    Q_PROPERTY(QString decisionMessage READ decisionMessage NOTIFY checkChanged)
    Q_PROPERTY(QString uiaHint READ uiaHint NOTIFY hintChanged)
    Q_PROPERTY(bool invalidAddress READ invalidAddress NOTIFY checkChanged)
    // Which fields failed the last submit.
    Q_PROPERTY(bool homeserverBlank READ homeserverBlank NOTIFY validationChanged)
    Q_PROPERTY(bool usernameBlank READ usernameBlank NOTIFY validationChanged)
    Q_PROPERTY(bool passwordEmpty READ passwordEmpty NOTIFY validationChanged)
    Q_PROPERTY(bool confirmationDiffers READ confirmationDiffers NOTIFY validationChanged)

public:
    explicit RegisterController(QObject* parent = nullptr);
    // Over the given container's auth notifier and desktop frame.
    RegisterController(platform::ProviderContainer& providers, QObject* parent);

    bool checking() const { return checking_; }
    bool hasDecision() const { return decision_.has_value(); }
    bool showForm() const { return decision_ && decision_->mode == RegistrationMode::matrixForm; }
    bool decisionDisabled() const { return decision_ && decision_->mode == RegistrationMode::disabled; }
    QString decisionMessage() const { return decision_ ? decision_->message : QString(); }
    QString uiaHint() const;
    bool invalidAddress() const { return invalidAddress_; }
    bool homeserverBlank() const { return homeserverBlank_; }
    bool usernameBlank() const { return usernameBlank_; }
    bool passwordEmpty() const { return passwordEmpty_; }
    bool confirmationDiffers() const { return confirmationDiffers_; }

    // The field starts with the route's homeserver, else the public homeserver.
    Q_INVOKABLE void start(const QVariant& homeserverInput);
    Q_INVOKABLE void discover();
    Q_INVOKABLE void submit(const QString& username, const QString& password, const QString& confirmation);
    Q_INVOKABLE void openTerms() const;
    Q_INVOKABLE void openPrivacy() const;

    QCoro::Task<void> discoverNow();
    QCoro::Task<void> submitNow(QString username, QString password, QString confirmation);

Q_SIGNALS:
    void checkChanged();
    void hintChanged();
    void validationChanged();
    // The account exists and is signed in; the view leaves for the home route.
    void registered();

private:
    bool validate(const QString& username, const QString& password, const QString& confirmation);

    std::optional<RegistrationDecision> decision_;
    std::optional<core::HomeserverCapabilities> capabilities_;
    bool checking_ = false;
    bool invalidAddress_ = false;
    bool homeserverBlank_ = false;
    bool usernameBlank_ = false;
    bool passwordEmpty_ = false;
    bool confirmationDiffers_ = false;
};

} // namespace tessaly::features::auth

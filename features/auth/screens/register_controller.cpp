/*
 * Registers an account in two steps: a check of what the homeserver allows, then the form itself.
 * start() fills in the address, and discoverNow() asks the capability service and stores both the
 * capabilities and the decision made from them. showForm() reads that decision, and submitNow()
 * sends nothing unless it allows the form. The hint depends on the stored capabilities and the
 * current address, so a change of either announces it.
 */
#include "features/auth/screens/register_controller.h"

#include "core/matrix/homeserver_capability_service.h"
#include "core/matrix/matrix_auth_notifier.h"
#include "core/providers/web_frame_providers.h"
#include "core/services/guarded_zone.h"
#include "features/auth/logic/auth_settings.h"
#include "features/auth/logic/homeserver_address.h"
#include "features/auth/logic/registration_uia_hint.h"
#include "features/auth/logic/web_pages.h"
#include "platform/state/view_providers.h"

#include <QPointer>

namespace tessaly::features::auth {

RegisterController::RegisterController(QObject* parent) : RegisterController(*platform::viewProviders(), parent) {}

RegisterController::RegisterController(platform::ProviderContainer& providers, QObject* parent)
    : AuthFormController(providers, parent)
{
    // The hint needs an address in the field.
    connect(this, &AuthFormController::homeserverChanged, this, &RegisterController::hintChanged);
}

QString RegisterController::uiaHint() const
{
    const auto address = registrationHomeserverUri(homeserver());
    // No hint before a check has answered, after one that failed, or while the field holds no
    // readable address.
    if (!capabilities_ || !address)
        return {};
    return registrationUiaHint(*address, capabilities_->registrationFlows).value_or(QString());
}

void RegisterController::start(const QVariant& homeserverInput)
{
    // A route without the parameter gives an invalid or null value; any other value, even an empty
    // string, counts as given.
    const bool given = homeserverInput.isValid() && !homeserverInput.isNull();
    setHomeserver(given ? homeserverInput.toString() : AuthSettings::publicMatrixHomeserver().toString());
}

void RegisterController::discover()
{
    core::spawn(discoverNow());
}

void RegisterController::submit(const QString& username, const QString& password, const QString& confirmation)
{
    core::spawn(submitNow(username, password, confirmation));
}

void RegisterController::openTerms() const
{
    openWebPage(QStringLiteral("/terms/"));
}

void RegisterController::openPrivacy() const
{
    openWebPage(QStringLiteral("/privacy/"));
}

QCoro::Task<void> RegisterController::discoverNow()
{
    const auto address = registrationHomeserverUri(homeserver());
    if (!address || address->host().isEmpty()) {
        invalidAddress_ = true;
        Q_EMIT checkChanged();
        co_return;
    }
    checking_ = true;
    invalidAddress_ = false;
    // The old answer goes before the request starts, so showForm() is false and submitNow()
    // refuses while the check runs.
    decision_.reset();
    capabilities_.reset();
    Q_EMIT checkChanged();
    Q_EMIT hintChanged();

    QPointer<RegisterController> self(this);
    const QString requester = QStringLiteral("anonymous");
    std::optional<core::HomeserverCapabilities> answer;
    try {
        answer = co_await core::HomeserverCapabilityService::instance().discover(*address, requester, true);
    } catch (const std::exception&) {
        // An answer that cannot be judged: decided as if nothing were known.
    }
    if (!self)
        co_return;
    // After a failed request this stays empty and so does the hint, while the decision is still
    // made, from default capabilities. All fields are set before the signals, so a slot never sees
    // a new decision with checking still on.
    capabilities_ = answer;
    decision_ = RegistrationFlowPolicy::decide(answer.value_or(core::HomeserverCapabilities{}));
    checking_ = false;
    Q_EMIT checkChanged();
    Q_EMIT hintChanged();
}

bool RegisterController::validate(const QString& username, const QString& password, const QString& confirmation)
{
    homeserverBlank_ = homeserver().trimmed().isEmpty();
    // Judged trimmed, as submitNow() sends it: a name of three spaces is blank. The password and
    // its confirmation are compared exactly, so "abc" and "abc " differ.
    usernameBlank_ = username.trimmed().isEmpty();
    passwordEmpty_ = password.isEmpty();
    confirmationDiffers_ = confirmation != password;
    Q_EMIT validationChanged();
    return !homeserverBlank_ && !usernameBlank_ && !passwordEmpty_ && !confirmationDiffers_;
}

// Takes copies, since the caller's references may be gone when the coroutine resumes.
QCoro::Task<void> RegisterController::submitNow(QString username, QString password, QString confirmation)
{
    // validate() comes first so that the field messages are refreshed even when no decision allows
    // the form yet.
    if (!validate(username, password, confirmation) || !showForm())
        co_return;
    const auto address = registrationHomeserverUri(homeserver());
    if (!address)
        co_return;
    invalidAddress_ = false;
    Q_EMIT checkChanged();

    QPointer<RegisterController> self(this);
    const QString target = address->toString();
    const QString name = username.trimmed();
    const bool done = co_await auth_.registerAccount(target, name, password);
    // A refused registration emits nothing here, and a controller destroyed meanwhile must not be
    // used for the steps below.
    if (!done || !self)
        co_return;
    core::showAllChatsWithoutRoom(providers_);
    Q_EMIT registered();
}

} // namespace tessaly::features::auth

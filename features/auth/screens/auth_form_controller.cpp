#include "features/auth/screens/auth_form_controller.h"

#include "core/matrix/matrix_auth_notifier.h"
#include "features/auth/logic/auth_settings.h"

namespace tessaly::features::auth {

AuthFormController::AuthFormController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers), auth_(providers.read(core::matrixAuthProvider))
{
    connect(&auth_, &platform::Observable::changed, this, &AuthFormController::authChanged);
}

void AuthFormController::setHomeserver(const QString& text)
{
    if (text == homeserver_)
        return;
    homeserver_ = text;
    Q_EMIT homeserverChanged();
}

QString AuthFormController::homeserverHint()
{
    return AuthSettings::publicMatrixDomain();
}

bool AuthFormController::authLoading() const
{
    return auth_.value().isLoading;
}

QString AuthFormController::authError() const
{
    return auth_.value().error.value_or(QString());
}

} // namespace tessaly::features::auth

/*
 * Keeps the homeserver typed into a sign-in form next to an address discovered from it, and
 * derives the single sign-on card, the registration notice and the sign-in URL from whichever
 * counts. source() makes that choice: the discovered address first, then the text. discover()
 * starts discoverHomeserver(), which looks the text up, stores or clears the address and reports
 * the outcome through the notify callback. Editing the text drops an address already found.
 */
#include "features/auth/screens/login_homeserver_choice.h"

#include "core/matrix/homeserver_discovery_notifier.h"
#include "core/services/guarded_zone.h"
#include "core/matrix/organisation_settings.h"
#include "platform/state/provider_container.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

namespace tessaly::features::auth {

// The field starts with the default homeserver. That value is read from recognition_, which must
// stay declared before text_, since members initialise in declaration order.
LoginHomeserverChoice::LoginHomeserverChoice(platform::ProviderContainer* providers, LoginNotify notify,
                                             QObject* parent)
    : QObject(parent), providers_(providers), notify_(std::move(notify)),
      recognition_(HomeserverRecognition::configured()),
      identityProviderHost_(core::OrganisationSettings::identityProviderHost()), text_(recognition_.defaultHomeserverUrl)
{
}

void LoginHomeserverChoice::setText(const QString& text)
{
    // Writing the same text again keeps the discovered address.
    if (text == text_)
        return;
    text_ = text;
    discovered_.reset();
    Q_EMIT textChanged();
    // The card and the notice notify through sourceChanged, and dropping the address changes what
    // they are derived from.
    Q_EMIT sourceChanged();
}

QString LoginHomeserverChoice::source() const
{
    return discovered_.value_or(text_).trimmed();
}

LoginHomeserverChoice::SsoCard LoginHomeserverChoice::ssoCard() const
{
    const QString address = source();
    if (recognition_.isOrganisation(address))
        return OrganisationSsoCard;
    return recognition_.isPublicMatrix(address) ? PublicMatrixSsoCard : NoSsoCard;
}

// The public homeserver's notice wins here, the organisation's card above.
LoginHomeserverChoice::RegistrationNotice LoginHomeserverChoice::registrationNotice() const
{
    const QString address = source();
    if (recognition_.isPublicMatrix(address))
        return PublicMatrixNotice;
    return recognition_.isOrganisation(address) ? OrganisationNotice : NoRegistrationNotice;
}

QString LoginHomeserverChoice::identityProviderIdFor(const QString& ssoHomeserverUrl) const
{
    return recognition_.identityProviderFor(ssoHomeserverUrl).value_or(QString());
}

void LoginHomeserverChoice::discover()
{
    core::spawn(discoverHomeserver());
}

QCoro::Task<void> LoginHomeserverChoice::discoverHomeserver()
{
    const QString serverName = discoveryServerName(text_);
    if (serverName.isEmpty())
        co_return;
    // The controller can be destroyed while the lookup is awaited; no member may be touched after
    // it until this pointer is checked.
    QPointer<LoginHomeserverChoice> self(this);
    setDiscovering(true);
    std::optional<core::HomeserverInfo> info;
    std::optional<QString> reason;
    try {
        info = co_await providers_->read(core::homeserverDiscoveryProvider).discover(serverName);
    } catch (const std::exception&) {
        reason = widgets::shownError(std::current_exception());
    }
    if (!self)
        co_return;
    // Neither a result nor an exception: the reason is the error the notifier holds in its own
    // state.
    if (!info && !reason)
        reason = providers_->read(core::homeserverDiscoveryProvider).value().error;
    // A document without an address names no homeserver: the field's text stays the source.
    if (info && info->baseUrl.trimmed().isEmpty()) {
        info.reset();
        reason = serverName;
    }
    // A failed lookup also clears an earlier address, so source() falls back to the text.
    discovered_ = info ? std::optional(info->baseUrl) : std::nullopt;
    Q_EMIT sourceChanged();
    if (info)
        notify_(QStringLiteral("Đã tìm thấy server: ") + info->baseUrl, LoginNoticeLook::success);
    else
        notify_(QStringLiteral("Không tìm thấy server: ") + reason.value_or(QString()), LoginNoticeLook::error);
    setDiscovering(false);
}

void LoginHomeserverChoice::setDiscovering(bool discovering)
{
    if (discovering_ == discovering)
        return;
    discovering_ = discovering;
    Q_EMIT discoveringChanged();
}

} // namespace tessaly::features::auth

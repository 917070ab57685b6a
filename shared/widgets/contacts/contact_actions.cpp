/*
 * Gives QML the contact rows' actions by forwarding each to ContactInteractionUtils, where numbers
 * are cleaned and links built. Launches are coroutines handed to core::spawn with their bool
 * result dropped, so a row learns no outcome. The regional messenger's state and name come from
 * the shared link settings.
 */
#include "shared/widgets/contacts/contact_actions.h"

#include "core/services/spawn_task.h"
#include "shared/widgets/contacts/contact_interaction_utils.h"

namespace tessaly::widgets {

using Utils = ContactInteractionUtils;

bool ContactActions::hasRegionalMessenger() const { return Utils::linkSettings().hasRegionalMessenger(); }

QString ContactActions::regionalMessengerName() const { return Utils::linkSettings().regionalMessengerName; }

void ContactActions::call(const QString& phone) const { core::spawn(Utils::launchDirectPhoneCall(phone.trimmed())); }

void ContactActions::sms(const QString& phone) const { core::spawn(Utils::launchSms(phone.trimmed())); }

void ContactActions::whatsApp(const QString& phone) const { core::spawn(Utils::launchWhatsApp(phone.trimmed())); }

void ContactActions::regionalMessenger(const QString& phone) const
{
    core::spawn(Utils::launchRegionalMessenger(phone.trimmed()));
}

void ContactActions::email(const QString& address) const { core::spawn(Utils::launchEmail(address.trimmed())); }

void ContactActions::mapSearch(const QString& address) const { core::spawn(Utils::launchMapSearch(address.trimmed())); }

void ContactActions::copy(QQuickItem* context, const QString& value, const QString& confirmationPrefix) const
{
    // A blank value makes copyToClipboard() return early, so the prefix is not shown alone. With
    // "Copied: " and " 0123 " the bar reads "Copied: 0123".
    Utils::copyToClipboard(context, value.trimmed(), confirmationPrefix + value.trimmed());
}

} // namespace tessaly::widgets

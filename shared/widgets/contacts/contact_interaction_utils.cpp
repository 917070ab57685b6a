#include "shared/widgets/contacts/contact_interaction_utils.h"

#include "platform/plugins/plugin_registry.h"
#include "platform/plugins/url_launcher_plugin.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tessaly::widgets {
namespace {

const plugins::PluginRegistry*& registry()
{
    static const plugins::PluginRegistry* value = nullptr;
    return value;
}

ContactLinkSettings& settings()
{
    static ContactLinkSettings value = ContactLinkSettings::deployed();
    return value;
}

plugins::UrlLauncherPlugin* launcher()
{
    return registry() ? registry()->get<plugins::UrlLauncherPlugin>() : nullptr;
}

QUrl schemeAddress(const QString& scheme, const QString& path)
{
    QUrl address;
    address.setScheme(scheme);
    address.setPath(path);
    return address;
}

} // namespace

void ContactInteractionUtils::copyToClipboard(QQuickItem* context, const QString& value, const QString& confirmation)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(trimmed);
    if (SnackBarMessenger* messenger = SnackBarMessenger::nearest(context)) {
        messenger->hideCurrent();
        messenger->showSnackBar({.message = confirmation, .duration = std::chrono::seconds(2)});
    }
}

bool ContactInteractionUtils::launchDirectPhoneCall(const QString& phone)
{
    const QString number = cleanPhoneForDirectCall(phone);
    return !number.isEmpty() && launchSystemScheme(schemeAddress(QStringLiteral("tel"), number));
}

bool ContactInteractionUtils::launchSms(const QString& phone)
{
    const QString number = cleanPhoneForDirectCall(phone);
    return !number.isEmpty() && launchSystemScheme(schemeAddress(QStringLiteral("sms"), number));
}

bool ContactInteractionUtils::launchEmail(const QString& email)
{
    const QString address = email.trimmed();
    return !address.isEmpty() && launchSystemScheme(schemeAddress(QStringLiteral("mailto"), address));
}

bool ContactInteractionUtils::launchMapSearch(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return false;
    // Encoded as a URI component: only letters, digits and -_.!~*'() stay.
    const QByteArray query = QUrl::toPercentEncoding(trimmed, "!*'()");
    return launchExternal(settings().mapSearchBase + QStringLiteral("/maps/search/?api=1&query=") +
                          QString::fromLatin1(query));
}

bool ContactInteractionUtils::launchWhatsApp(const QString& phone)
{
    const QString digits = cleanPhoneForWhatsApp(phone);
    return !digits.isEmpty() && launchExternal(settings().whatsAppBase + QLatin1Char('/') + digits);
}

bool ContactInteractionUtils::launchRegionalMessenger(const QString& phone)
{
    const QString digits = cleanPhoneForRegionalMessenger(phone);
    const QString& base = settings().regionalMessengerBase;
    return !digits.isEmpty() && !base.isEmpty() && launchExternal(base + QLatin1Char('/') + digits);
}

bool ContactInteractionUtils::launchSystemScheme(const QUrl& address)
{
    // The desktop launcher has a single mode, so there is no second one to fall back to.
    try {
        auto* target = launcher();
        return target && target->launch(address);
    } catch (const std::exception&) {
        return false;
    }
}

bool ContactInteractionUtils::launchExternal(const QString& address)
{
    return launchSystemScheme(QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode));
}

void ContactInteractionUtils::setPluginRegistry(const plugins::PluginRegistry* value) { registry() = value; }

ContactLinkSettings ContactLinkSettings::deployed()
{
    ContactLinkSettings settings;
    settings.regionalMessengerBase = qEnvironmentVariable("TESSALY_REGIONAL_MESSENGER_URL").trimmed();
    settings.regionalMessengerName = qEnvironmentVariable("TESSALY_REGIONAL_MESSENGER_NAME").trimmed();
    return settings;
}

const ContactLinkSettings& ContactInteractionUtils::linkSettings() { return settings(); }

void ContactInteractionUtils::setLinkSettings(ContactLinkSettings value) { settings() = std::move(value); }

} // namespace tessaly::widgets

/*
 * Turns a contact's phone, e-mail or address into a link for the URL launcher plugin, or puts a
 * value on the clipboard and confirms it in a snack bar. Each launch normalises its input, stops
 * with false when nothing is left, builds a QUrl and ends in launchSystemScheme(), which turns a
 * missing launcher or a thrown std::exception into false. The plugin registry and link settings
 * are process-wide statics, so the registry has to be set before a launch can succeed.
 */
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
    // The environment is read once, at the first call; later changes to the variables have no
    // effect, while setLinkSettings() replaces the whole value.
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
    // setPath() takes decoded text, so a ? or # in an e-mail address is percent-encoded and cannot
    // start a query or fragment.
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
        // Drops the bar now showing so the confirmation need not wait out its time; bars already
        // queued behind it still come first.
        messenger->hideCurrent();
        messenger->showSnackBar({.message = confirmation, .duration = std::chrono::seconds(2)});
    }
}

QCoro::Task<bool> ContactInteractionUtils::launchDirectPhoneCall(QString phone)
{
    const QString number = cleanPhoneForDirectCall(phone);
    if (number.isEmpty())
        co_return false;
    co_return co_await launchSystemScheme(schemeAddress(QStringLiteral("tel"), number));
}

QCoro::Task<bool> ContactInteractionUtils::launchSms(QString phone)
{
    const QString number = cleanPhoneForDirectCall(phone);
    if (number.isEmpty())
        co_return false;
    co_return co_await launchSystemScheme(schemeAddress(QStringLiteral("sms"), number));
}

QCoro::Task<bool> ContactInteractionUtils::launchEmail(QString email)
{
    const QString address = email.trimmed();
    if (address.isEmpty())
        co_return false;
    co_return co_await launchSystemScheme(schemeAddress(QStringLiteral("mailto"), address));
}

QCoro::Task<bool> ContactInteractionUtils::launchMapSearch(QString address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        co_return false;
    // Encoded as a URI component: only letters, digits and -_.!~*'() stay.
    const QByteArray query = QUrl::toPercentEncoding(trimmed, "!*'()");
    // Encoding keeps the address inside one parameter: "A&B 5" becomes "A%26B%205", where a bare &
    // would start another parameter.
    co_return co_await launchExternal(settings().mapSearchBase + QStringLiteral("/maps/search/?api=1&query=") +
                                      QString::fromLatin1(query));
}

QCoro::Task<bool> ContactInteractionUtils::launchWhatsApp(QString phone)
{
    const QString digits = cleanPhoneForWhatsApp(phone);
    if (digits.isEmpty())
        co_return false;
    co_return co_await launchExternal(settings().whatsAppBase + QLatin1Char('/') + digits);
}

QCoro::Task<bool> ContactInteractionUtils::launchRegionalMessenger(QString phone)
{
    const QString digits = cleanPhoneForRegionalMessenger(phone);
    const QString base = settings().regionalMessengerBase;
    if (digits.isEmpty() || base.isEmpty())
        co_return false;
    co_return co_await launchExternal(base + QLatin1Char('/') + digits);
}

QCoro::Task<bool> ContactInteractionUtils::launchSystemScheme(QUrl address)
{
    // The desktop launcher has a single mode, so there is no second one to fall back to.
    plugins::UrlLauncherPlugin* target = launcher();
    if (!target)
        co_return false;
    try {
        // Awaiting inside the try lets an exception from the running launch, not just from
        // starting it, reach the catch.
        co_return co_await target->launch(std::move(address));
    } catch (const std::exception&) {
        co_return false;
    }
}

QCoro::Task<bool> ContactInteractionUtils::launchExternal(const QString& address)
{
    // Not a coroutine: the QUrl is built at once and held by value in launchSystemScheme()'s
    // frame, so the caller's string may be a temporary. fromEncoded() keeps existing %XX sequences
    // instead of encoding them again.
    return launchSystemScheme(QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode));
}

// The pointer is borrowed, so the registry must outlive the launches or be reset to nullptr first.
void ContactInteractionUtils::setPluginRegistry(const plugins::PluginRegistry* value) { registry() = value; }

ContactLinkSettings ContactLinkSettings::deployed()
{
    ContactLinkSettings settings;
    settings.regionalMessengerBase = qEnvironmentVariable("TESSALY_REGIONAL_MESSENGER_URL").trimmed();
    settings.regionalMessengerName = qEnvironmentVariable("TESSALY_REGIONAL_MESSENGER_NAME").trimmed();
    return settings;
}

const ContactLinkSettings& ContactInteractionUtils::linkSettings() { return settings(); }

// ContactActions exposes the messenger settings as CONSTANT properties, so set them before QML
// reads those; bindings get no change signal.
void ContactInteractionUtils::setLinkSettings(ContactLinkSettings value) { settings() = std::move(value); }

} // namespace tessaly::widgets

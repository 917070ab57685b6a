#pragma once

#include "core/utils/contact_field_values.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QQuickItem;

namespace tessaly::plugins {
class PluginRegistry;
}

namespace tessaly::widgets {

// Where the map search and the messenger chat links go. Without an address
// or a name the regional messenger is not offered.
struct ContactLinkSettings {
    QString mapSearchBase = QStringLiteral("https://www.google.com");
    QString whatsAppBase = QStringLiteral("https://wa.me");
    QString regionalMessengerBase;
    // Labels its badge and completes its tooltip.
    QString regionalMessengerName;

    // The defaults with the regional messenger the deployment names
    // (TESSALY_REGIONAL_MESSENGER_URL and TESSALY_REGIONAL_MESSENGER_NAME).
    static ContactLinkSettings deployed();

    bool hasRegionalMessenger() const { return !regionalMessengerBase.isEmpty() && !regionalMessengerName.isEmpty(); }
};

// Multi-valued contact fields (phone, e-mail, address) and the ways of
// reaching a person through them.
struct ContactInteractionUtils : core::ContactFieldValues {
    // Puts the trimmed value on the clipboard and confirms it in a snack bar
    // of the nearest host for 2 s; a blank value does nothing.
    static void copyToClipboard(QQuickItem* context, const QString& value, const QString& confirmation);

    // True when the system accepted the address; false for nothing to open,
    // a refused address or no URL launcher.
    static bool launchDirectPhoneCall(const QString& phone);
    static bool launchSms(const QString& phone);
    static bool launchEmail(const QString& email);
    static bool launchMapSearch(const QString& address);
    static bool launchWhatsApp(const QString& phone);
    static bool launchRegionalMessenger(const QString& phone);

    static void setPluginRegistry(const plugins::PluginRegistry* registry);
    static const ContactLinkSettings& linkSettings();
    static void setLinkSettings(ContactLinkSettings settings);

private:
    static bool launchSystemScheme(const QUrl& address);
    static bool launchExternal(const QString& address);
};

} // namespace tessaly::widgets

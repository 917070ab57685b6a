#pragma once

#include "core/utils/contact_field_values.h"

#include <QCoroTask>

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
    static QCoro::Task<bool> launchDirectPhoneCall(QString phone);
    static QCoro::Task<bool> launchSms(QString phone);
    static QCoro::Task<bool> launchEmail(QString email);
    static QCoro::Task<bool> launchMapSearch(QString address);
    static QCoro::Task<bool> launchWhatsApp(QString phone);
    static QCoro::Task<bool> launchRegionalMessenger(QString phone);

    static void setPluginRegistry(const plugins::PluginRegistry* registry);
    static const ContactLinkSettings& linkSettings();
    static void setLinkSettings(ContactLinkSettings settings);

private:
    static QCoro::Task<bool> launchSystemScheme(QUrl address);
    static QCoro::Task<bool> launchExternal(const QString& address);
};

} // namespace tessaly::widgets

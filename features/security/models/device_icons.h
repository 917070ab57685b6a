#pragma once

#include <QString>

namespace tessaly::features::security {

// The icon of a device in the verification lists, from its name: a laptop
// for browsers, a phone for mobile systems, a desktop for desktop systems,
// the generic devices icon otherwise (the groups are tried in that order).
QString verificationDeviceIcon(const QString& displayName);
// Whether that icon is the phone, which the lists tint blue.
bool isPhoneIcon(const QString& icon);

// The icon of a session in the session list, from its name and id: a globe
// for browsers, a laptop for desktop systems, an Apple or Android phone, the
// generic devices icon otherwise (tried in that order).
QString sessionDeviceIcon(const QString& displayName, const QString& deviceId);

} // namespace tessaly::features::security

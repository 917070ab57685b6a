#pragma once

#include <QUrl>

namespace tessaly::plugins {

// Web, mail, telephone and text-message addresses: handed to the system
// without asking first whether it has a handler for them.
bool isStandardLaunchAddress(const QUrl& url);

} // namespace tessaly::plugins

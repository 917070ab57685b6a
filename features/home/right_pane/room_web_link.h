#pragma once

#include <QString>

namespace tessaly::features::home {

// The web chat client's address, the setting TESSALY_WEB_CHAT_URL, else
// "https://chat." and the organisation's domain; without a trailing slash.
QString webChatBaseUrl();
// The base address, "/#/room/" and the room id as it stands.
QString roomWebLink(const QString& roomId);

} // namespace tessaly::features::home

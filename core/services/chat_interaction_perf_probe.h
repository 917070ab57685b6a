#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace tessaly::core {

// Timing probe of chat interactions. So far it only names key-backup
// downloads and counts sessions; it keeps no samples yet.
class ChatInteractionPerfProbe {
public:
    ChatInteractionPerfProbe() = delete;

    // "version", "all", "room" or "session" for a key-backup download
    // (GET), nothing for any other request.
    static std::optional<QString> backupKind(const QByteArray& method, const QUrl& url);

    // A new session starts: what was measured before belongs to the old one.
    static void resetForSession();
    static int sessionNumber();
};

} // namespace tessaly::core

#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QQuickItem>
#include <QString>
#include <optional>

namespace tessaly::plugins {
class SharePlugin;
}

namespace tessaly::features::chat {

// How handing one attachment to the share sheet went.
struct MediaShareOutcome {
    // The decrypted file could be had.
    bool prepared = false;
    // The system's share sheet took it.
    bool opened = false;
    // Why the file could not be had, when known.
    std::optional<QString> error;
};

// Hands a message's decrypted attachment on: to the host's share sheet as a
// plain copy in the private share folder, made from the bytes given or else
// downloaded and decrypted through the room service; or into Downloads.
class ChatMediaFiles {
public:
    ChatMediaFiles() = delete;

    // The host's share sheet, handed over once at start-up; none shares nothing.
    static void setSharePlugin(plugins::SharePlugin* share);
    static QCoro::Task<MediaShareOutcome> shareEvent(QString eventId, QString fileName, QString roomId,
                                                    std::optional<QString> mimeType,
                                                    std::optional<QByteArray> existingBytes = std::nullopt);
    // Whether the share sheet took the bytes.
    static bool shareBytes(const QByteArray& bytes, const QString& fileName, const QString& mimeType);
    // Saves into Downloads, telling the user how it went on the view's messenger.
    static void save(QQuickItem* view, const QString& eventId, const QString& fileName, const QString& mediaUrl,
                     const QString& roomId, const std::optional<QString>& mimeType);
    // A snack bar on the messenger nearest to the view; nothing without one.
    static void tell(QQuickItem* view, const QString& text, int durationMs, bool error = false);
};

} // namespace tessaly::features::chat

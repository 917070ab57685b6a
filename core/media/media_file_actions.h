#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

namespace tessaly::plugins {
class SharePlugin;
}

namespace tessaly::core {

// A message as copying it reads it.
struct CopiedMessage {
    QString eventId;
    bool isImage = false;
    QString body;
    std::optional<QString> filename;
};

// Where the copy of an image message looks for its bytes, in this order: the
// media cache's memory, then the room service while one exists.
struct MessageImageSources {
    std::function<std::optional<QByteArray>(const QString& eventId)> memoryCache;
    // Empty while there is no room service.
    std::function<QCoro::Task<std::optional<QByteArray>>()> roomService;
};

// The view that asked for an action; its toasts show only while it lives.
struct ToastTarget {
    QPointer<QObject> view;
    std::function<void(const QString& message)> show;
};

// Hands decrypted media to the rest of the system. Nothing here raises:
// every failure gives false. A peer's file name only ever names a file, it
// never reaches a command line.
class MediaFileActions {
public:
    MediaFileActions() = delete;

    // Writes the bytes to a fresh file in the private share folder and shares
    // that; false for empty bytes.
    static bool shareDecryptedBytes(plugins::SharePlugin* share, const QByteArray& bytes, const QString& fileName,
                                    const std::optional<QString>& mimeType);
    // True when shared or when the user closed the share sheet; false when
    // the file is missing or the system has no share sheet. A copy in the
    // private share folder goes at once when the share fails, else when the
    // app quits (the receiving program may still be reading it).
    static bool shareDecryptedFile(plugins::SharePlugin* share, const QString& fileName,
                                   const std::optional<QString>& mimeType, const QString& path);
    // Opens the file with the system's default application, or the folder it
    // lies in when opening would run it as a program; false when it is not a
    // file or the system could not open it.
    static bool openFile(const QString& path);
    // An image message copies its file name once its bytes can be had; any
    // other message its body. True when something was copied.
    static QCoro::Task<bool> copyMessageToClipboard(ToastTarget view, CopiedMessage message,
                                                    MessageImageSources images);
    // Once per process: whatever was handed to another program goes when the app quits.
    static void removeSharedCopiesAtExit();
    // Deletes every decrypted copy made for sharing; the session calls it at logout.
    static void removeSharedCopies();
};

} // namespace tessaly::core

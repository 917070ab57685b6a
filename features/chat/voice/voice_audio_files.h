#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

namespace tessaly::core {
class SharedCompletion;
}

namespace tessaly::features::chat {

// The loader gave no bytes.
class VoiceAudioMissing : public std::runtime_error {
public:
    VoiceAudioMissing() : std::runtime_error("no audio bytes for the voice message") {}
};

// The decrypted files voice messages play from, in a private folder: one per
// message, named from the SHA-256 of its event id (never from what a sender
// wrote), written whole before its path is handed out, kept while a player
// holds it and deleted when the last one lets go, and at exit.
class VoiceAudioFiles {
public:
    using Loader = std::function<QCoro::Task<QByteArray>()>;

    static VoiceAudioFiles& instance();
    explicit VoiceAudioFiles(QString folderName);
    ~VoiceAudioFiles();

    // The message's file, loaded once however many ask at the same time;
    // every successful call is paired with a release(). Raises
    // VoiceAudioMissing when the loader gives no bytes, and what the writing
    // raised when the file cannot be written.
    QCoro::Task<QString> acquire(QString eventId, QString extension, Loader load);
    void release(const QString& eventId);
    // Every file this process wrote.
    void removeAll();

    static QString fileNameFor(const QString& eventId, const QString& extension);

private:
    struct Entry {
        int holders = 0;
        QString path;
        std::shared_ptr<core::SharedCompletion> pending;
    };
    QCoro::Task<void> load(QString eventId, QString extension, Loader loader,
                           std::shared_ptr<core::SharedCompletion> done);
    void dropIfUnheld(const QString& eventId);

    QString folderName_;
    QHash<QString, Entry> entries_;
};

} // namespace tessaly::features::chat

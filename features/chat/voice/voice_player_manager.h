#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace tessaly::features::chat {

// At most one voice message plays in the whole process, and all of them
// share one audio player. The last message registered owns it until another
// registers: then the owner's callback pauses it and lets the player go,
// even when it had already been paused and unregistered.
class VoicePlayerManager {
public:
    static VoicePlayerManager& instance();
    VoicePlayerManager();
    ~VoicePlayerManager();

    void registerPlaying(const QString& id, std::function<void()> stop);
    // Only when the id is the registered one.
    void unregisterPlaying(const QString& id);
    // A message that goes away gives the player up without a callback.
    void releaseOwner(const QString& id);
    QString playingId() const { return playingId_; }

    // Created on first use.
    QMediaPlayer& player();
    // Stops the player and lets go of its file and its audio output.
    void releasePlayer();

private:
    QString playingId_;
    QString ownerId_;
    std::function<void()> stop_;
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
};

} // namespace tessaly::features::chat

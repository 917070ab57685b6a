/*
 * Shares one audio player between voice messages known by id. Registering an id first runs the
 * stop callback of a different owner, then stores the new one. The playing id and the owner id are
 * separate: pausing clears the first, while the second stays, so a paused message still hears when
 * it loses the player.
 */
#include "features/chat/voice/voice_player_manager.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>

namespace tessaly::features::chat {

VoicePlayerManager& VoicePlayerManager::instance()
{
    static VoicePlayerManager manager;
    // Set up once, with the first call. The player is torn down on aboutToQuit, while the
    // application object still exists, rather than during static destruction.
    static const bool releasedAtExit = [] {
        if (QCoreApplication::instance())
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                             [] { manager.releasePlayer(); });
        return true;
    }();
    Q_UNUSED(releasedAtExit);
    return manager;
}

VoicePlayerManager::VoicePlayerManager() = default;

VoicePlayerManager::~VoicePlayerManager()
{
    releasePlayer();
}

void VoicePlayerManager::registerPlaying(const QString& id, std::function<void()> stop)
{
    if (!ownerId_.isEmpty() && ownerId_ != id) {
        // Cleared first: the callback may unregister itself.
        std::function<void()> previous = std::exchange(stop_, nullptr);
        playingId_.clear();
        ownerId_.clear();
        if (previous)
            previous();
    }
    playingId_ = id;
    ownerId_ = id;
    stop_ = std::move(stop);
}

void VoicePlayerManager::unregisterPlaying(const QString& id)
{
    if (id == playingId_)
        playingId_.clear();
}

void VoicePlayerManager::releaseOwner(const QString& id)
{
    unregisterPlaying(id);
    if (id != ownerId_)
        return;
    ownerId_.clear();
    stop_ = nullptr;
}

QMediaPlayer& VoicePlayerManager::player()
{
    if (!player_) {
        output_ = std::make_unique<QAudioOutput>();
        player_ = std::make_unique<QMediaPlayer>();
        player_->setAudioOutput(output_.get());
    }
    return *player_;
}

void VoicePlayerManager::releasePlayer()
{
    if (player_) {
        player_->stop();
        player_->setSource(QUrl());
    }
    // The player goes before the output, because it holds a plain pointer to it.
    player_.reset();
    output_.reset();
}

} // namespace tessaly::features::chat

/*
 * Wraps one media player that is built late and remembers the settings made before it exists. The
 * video output and the muted flag are stored first and applied once the player or its sound device
 * is there. Loading sets the source but does not start playback.
 */
#include "core/media/playback_player.h"

#include "core/media/playback_files.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace tessaly::core {

PlaybackPlayer::PlaybackPlayer(QObject* parent) : QObject(parent) {}

PlaybackPlayer::~PlaybackPlayer()
{
    // The player is a child object, deleted after file_ has been let go, so playback is stopped
    // before that.
    if (player_)
        player_->stop();
}

QMediaPlayer& PlaybackPlayer::player()
{
    if (player_)
        return *player_;
    player_ = new QMediaPlayer(this);
    player_->setLoops(1);
    // Connected before a source is set, so the first film's sound is noticed. The audio output is
    // made once and stays for later films.
    connect(player_, &QMediaPlayer::hasAudioChanged, this, [this](bool hasAudio) {
        if (hasAudio && !audio_) {
            audio_ = new QAudioOutput(player_);
            audio_->setMuted(muted_);
            player_->setAudioOutput(audio_);
        }
    });
    player_->setVideoOutput(videoOutput_.data());
    return *player_;
}

bool PlaybackPlayer::playing() const
{
    return player_ && player_->playbackState() == QMediaPlayer::PlayingState;
}

void PlaybackPlayer::setVideoOutput(QObject* output)
{
    videoOutput_ = output;
    if (player_)
        player_->setVideoOutput(output);
}

void PlaybackPlayer::setMuted(bool muted)
{
    muted_ = muted;
    if (audio_)
        audio_->setMuted(muted);
}

void PlaybackPlayer::load(std::shared_ptr<PlaybackFile> file)
{
    file_ = std::move(file);
    // A null file counts as nothing loaded and clears the source.
    loaded_ = file_ != nullptr;
    player().setSource(file_ ? QUrl::fromLocalFile(file_->path()) : QUrl());
}

void PlaybackPlayer::loadOwnFile(const QString& path)
{
    // No PlaybackFile is made for this path, so letting go of it does not delete the user's file.
    file_.reset();
    loaded_ = true;
    player().setSource(QUrl::fromLocalFile(path));
}

void PlaybackPlayer::release()
{
    loaded_ = false;
    if (player_) {
        player_->stop();
        // The source is cleared before file_ is reset, since that reset may delete the file.
        player_->setSource(QUrl());
    }
    file_.reset();
}

} // namespace tessaly::core

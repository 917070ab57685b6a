/*
 * Plays one film through three states: Loading, then Ready or Failed. A new address, a change of
 * the preview flag, a retry and the end of QML creation all lead to restart(), which drops the
 * current film and starts setUp(). That coroutine resolves the address, downloads homeserver media
 * or takes the own file, and hands the result to film_; the player's signals then move the state
 * on. attempt_ ties a set-up to its restart, so a download that ends after a newer restart changes
 * nothing.
 */
#include "features/social/widgets/social_video_playback.h"

#include "core/matrix/matrix_service.h"
#include "core/media/playback_files.h"
#include "core/media/playback_player.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "features/social/widgets/social_video_source.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"

#include <QMediaPlayer>
#include <algorithm>

namespace tessaly::features::social {
namespace {

using Kind = SocialVideoSource::Kind;

// Empty when there is no client, no session or no known homeserver; resolve() can then still
// accept an mxc reference, but no web address.
std::optional<QUrl> signedInHomeserver()
{
    const auto* client = core::MatrixService::instance().clientOrNull();
    if (!client || !client->isLogged() || client->homeserver().isEmpty())
        return std::nullopt;
    return client->homeserver();
}

} // namespace

SocialVideoPlayback::SocialVideoPlayback(QObject* parent)
    : QObject(parent), film_(new core::PlaybackPlayer(this))
{
}

SocialVideoPlayback::~SocialVideoPlayback() = default;

QString SocialVideoPlayback::clockText(qint64 milliseconds)
{
    // A negative time counts as 0 and parts of a second are cut off: 65999 ms gives 65 s and
    // "01:05", while 3725000 ms, 62 minutes and 5 seconds, gives "02:05".
    const qint64 seconds = std::max<qint64>(0, milliseconds) / 1000;
    return QStringLiteral("%1:%2")
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void SocialVideoPlayback::setUrl(const QString& url)
{
    if (url_ == url)
        return;
    url_ = url;
    Q_EMIT urlChanged();
    restart();
}

void SocialVideoPlayback::setLocalPreview(bool localPreview)
{
    if (localPreview_ == localPreview)
        return;
    localPreview_ = localPreview;
    Q_EMIT urlChanged();
    restart();
}

void SocialVideoPlayback::setLooping(bool looping)
{
    if (looping_ == looping)
        return;
    looping_ = looping;
    // Without a player the flag is just kept; connectPlayer() applies it later.
    if (film_->hasPlayer())
        film_->player().setLoops(looping ? QMediaPlayer::Infinite : 1);
    Q_EMIT optionsChanged();
}

void SocialVideoPlayback::setMuted(bool muted)
{
    if (muted_ == muted)
        return;
    muted_ = muted;
    film_->setMuted(muted);
    Q_EMIT optionsChanged();
}

void SocialVideoPlayback::setVideoOutput(QObject* output)
{
    if (videoOutput_ == output)
        return;
    videoOutput_ = output;
    film_->setVideoOutput(output);
    Q_EMIT videoOutputChanged();
}

bool SocialVideoPlayback::playing() const
{
    return film_->playing();
}

qint64 SocialVideoPlayback::position() const
{
    return film_->hasPlayer() ? film_->player().position() : 0;
}

qint64 SocialVideoPlayback::duration() const
{
    return film_->hasPlayer() ? film_->player().duration() : 0;
}

double SocialVideoPlayback::played() const
{
    const qint64 length = duration();
    // A length of 0 means none is known and must not be divided by; 3000 ms of 12000 ms gives
    // 0.25.
    return length > 0 ? std::clamp(double(position()) / double(length), 0.0, 1.0) : 0.0;
}

double SocialVideoPlayback::buffered() const
{
    return film_->hasPlayer() ? double(film_->player().bufferProgress()) : 0.0;
}

QString SocialVideoPlayback::timeText() const
{
    return clockText(position()) + QStringLiteral(" / ") + clockText(duration());
}

void SocialVideoPlayback::retry()
{
    // setUrl() ignores an unchanged address, so this is how the same one is tried again after a
    // failure.
    restart();
}

void SocialVideoPlayback::togglePlay()
{
    if (state_ != State::Ready || !film_->loaded())
        return;
    QMediaPlayer& player = film_->player();
    if (player.playbackState() == QMediaPlayer::PlayingState) {
        player.pause();
        return;
    }
    if (player.mediaStatus() == QMediaPlayer::EndOfMedia)
        player.setPosition(0);
    player.play();
}

void SocialVideoPlayback::seek(double fraction)
{
    // A positive duration implies a player, so player() needs no test of its own. The fraction is
    // clamped to 0 to 1: 0.25 of 8000 ms moves to 2000 ms.
    if (state_ == State::Ready && duration() > 0)
        film_->player().setPosition(qint64(std::clamp(fraction, 0.0, 1.0) * double(duration())));
}

void SocialVideoPlayback::componentComplete()
{
    // QML calls this once the initial properties are set, so url and localPreview cause one set-up
    // together, whatever their order. An object made in C++ starts with complete_ true and sets up
    // on its first change.
    complete_ = true;
    restart();
}

void SocialVideoPlayback::restart()
{
    ++attempt_;
    film_->release();
    setState(State::Loading);
    Q_EMIT progressChanged();
    if (complete_)
        core::spawn(setUp(QPointer<SocialVideoPlayback>(this), attempt_));
}

QCoro::Task<void> SocialVideoPlayback::setUp(QPointer<SocialVideoPlayback> self, quint64 attempt)
{
    // A QCoro task runs at once up to its first suspension, so self is still alive here and needs
    // no check before the download.
    const SocialVideoSource source = SocialVideoSource::resolve(self->url_, self->localPreview_, signedInHomeserver());
    if (source.kind == Kind::refused) {
        self->fail(QStringLiteral("the address is neither a homeserver film nor the own file"));
        co_return;
    }
    if (source.kind == Kind::localFile) {
        self->connectPlayer();
        self->film_->loadOwnFile(source.path);
        co_return;
    }
    platform::matrix::MatrixClient* client = core::MatrixService::instance().clientOrNull();
    // An mxc reference resolves without a session, so the login is tested again here.
    if (!client || !client->isLogged()) {
        self->fail(QStringLiteral("Not logged in"));
        co_return;
    }
    QByteArray bytes;
    QString error;
    try {
        bytes = co_await client->api()->downloadMedia(source.mxc.toStdString());
    } catch (const std::exception& failure) {
        error = core::errorText(failure);
    }
    // During the download the object may have been destroyed or restarted; self is tested first
    // because attempt_ is read through it. The error of a stale download is dropped here too.
    if (!self || self->attempt_ != attempt)
        co_return;
    if (error.isEmpty() && bytes.isEmpty())
        error = QStringLiteral("the homeserver sent no bytes");
    if (!error.isEmpty()) {
        self->fail(error);
        co_return;
    }
    try {
        std::shared_ptr<core::PlaybackFile> file = core::PlaybackFiles::hold(bytes, source.fileName);
        // The handlers are connected before load(), or an early status could be missed and the
        // state would stay Loading.
        self->connectPlayer();
        self->film_->load(std::move(file));
    } catch (const std::exception& failure) {
        self->fail(core::errorText(failure));
    }
}

void SocialVideoPlayback::connectPlayer()
{
    if (film_->hasPlayer())
        return;
    QMediaPlayer& player = film_->player();
    player.setLoops(looping_ ? QMediaPlayer::Infinite : 1);
    film_->setMuted(muted_);
    connect(&player, &QMediaPlayer::mediaStatusChanged, this, [this, &player](QMediaPlayer::MediaStatus status) {
        // LoadedMedia and BufferedMedia can both arrive, and again later. Only the first one
        // during Loading counts, so autoplay does not restart a film the user has paused.
        if (state_ != State::Loading || !film_->loaded())
            return;
        if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) {
            setState(State::Ready);
            if (autoplay_)
                player.play();
        }
    });
    connect(&player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& error) {
        if (film_->loaded())
            fail(error.isEmpty() ? QStringLiteral("the film cannot be played") : error);
    });
    connect(&player, &QMediaPlayer::playbackStateChanged, this, &SocialVideoPlayback::playingChanged);
    connect(&player, &QMediaPlayer::positionChanged, this, &SocialVideoPlayback::progressChanged);
    connect(&player, &QMediaPlayer::durationChanged, this, &SocialVideoPlayback::progressChanged);
    connect(&player, &QMediaPlayer::bufferProgressChanged, this, &SocialVideoPlayback::progressChanged);
}

void SocialVideoPlayback::setState(State state)
{
    if (state_ == state)
        return;
    state_ = state;
    Q_EMIT stateChanged();
}

void SocialVideoPlayback::fail(const QString& error)
{
    core::debugConsole(QStringLiteral("⚠️ SocialVideoPlayerWidget init error: ") + error);
    // The failed attempt becomes stale too, so a download still under way cannot alter the Failed
    // state. The error text goes to the console alone; the view sees just the state.
    ++attempt_;
    film_->release();
    setState(State::Failed);
}

} // namespace tessaly::features::social

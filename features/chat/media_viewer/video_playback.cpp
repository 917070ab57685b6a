/*
 * Plays, saves and shares the video of one message. play() enters Loading and spawns start(),
 * which fetches the bytes, holds them as a file and hands that to film_; the player's own signal
 * then turns Loading into Ready, while fail() releases the film and ends in Failed. The event id
 * ties a fetch to its message: setting another one returns to Idle, and a result for the old id is
 * dropped when it arrives. Saving and sharing work from the message alone and do not need the film
 * to be loaded.
 */
#include "features/chat/media_viewer/video_playback.h"

#include "core/media/playback_files.h"
#include "core/media/playback_player.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/media/media_saver.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "features/chat/media_viewer/chat_media_files.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QMediaPlayer>
#include <QUrl>

namespace tessaly::features::chat {
namespace {

const QString kVideoMime = QStringLiteral("video/mp4");

} // namespace

VideoPlayback::VideoPlayback(QObject* parent) : QObject(parent), film_(new core::PlaybackPlayer(this)) {}

VideoPlayback::~VideoPlayback() = default;

void VideoPlayback::setRoomId(const QString& roomId)
{
    if (roomId_ == roomId)
        return;
    roomId_ = roomId;
    Q_EMIT messageChanged();
}

void VideoPlayback::setEventId(const QString& eventId)
{
    if (message_.eventId == eventId)
        return;
    // Changed before the release, so a start() still waiting for the old message sees a different
    // id when it resumes.
    message_.eventId = eventId;
    // Another message: what was played belongs to the one before.
    film_->release();
    // Leaving Loading matters as well: play() returns at once in that state, so the new message
    // could not be started.
    setState(State::Idle);
    Q_EMIT messageChanged();
}

void VideoPlayback::setFileName(const QString& fileName)
{
    if (fileName == this->fileName())
        return;
    // An empty name is stored as none, so the value_or defaults used for saving and sharing apply.
    message_.filename = fileName.isEmpty() ? std::nullopt : std::optional<QString>(fileName);
    Q_EMIT messageChanged();
}

void VideoPlayback::setMediaUrl(const QString& mediaUrl)
{
    if (mediaUrl == this->mediaUrl())
        return;
    // Empty becomes none here too; unavailableText tells a missing URL from a present one.
    message_.mediaUrl = mediaUrl.isEmpty() ? std::nullopt : std::optional<QString>(mediaUrl);
    Q_EMIT messageChanged();
}

void VideoPlayback::setSurface(Surface surface)
{
    if (surface_ == surface)
        return;
    surface_ = surface;
    Q_EMIT messageChanged();
}

void VideoPlayback::setVideoOutput(QObject* output)
{
    if (videoOutput_ == output)
        return;
    videoOutput_ = output;
    film_->setVideoOutput(output);
    Q_EMIT videoOutputChanged();
}

void VideoPlayback::setView(QQuickItem* view)
{
    if (view_ == view)
        return;
    view_ = view;
    Q_EMIT viewChanged();
}

bool VideoPlayback::playing() const
{
    return film_->playing();
}

// Creates the player on first use and connects its signals once: later calls find it through
// hasPlayer and return early. That test has to come before film_->player(), which would bring the
// player into being without these connections.
QMediaPlayer& VideoPlayback::player()
{
    if (film_->hasPlayer())
        return film_->player();
    QMediaPlayer* player = &film_->player();
    connect(player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState playback) {
        // Ready means that playback has really begun, not merely that a file was loaded. Resuming
        // after a pause finds the state already Ready and just reports playingChanged.
        if (playback == QMediaPlayer::PlayingState && state_ == State::Loading)
            setState(State::Ready);
        Q_EMIT playingChanged();
    });
    connect(player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& error) {
        // Errors in Idle or Failed are ignored, so a late one cannot replace the first error or
        // disturb a message that is not being played.
        if (state_ == State::Loading || state_ == State::Ready)
            fail(error.isEmpty() ? QStringLiteral("Không phát được video") : error);
    });
    return *player;
}

void VideoPlayback::play()
{
    // A second press while the fetch runs is ignored, so it does not start another fetch.
    if (state_ == State::Loading)
        return;
    if (state_ == State::Ready && film_->loaded()) {
        QMediaPlayer& player = film_->player();
        // At the end of the film, play means from the beginning; after a pause it goes on from
        // where it stopped.
        if (player.mediaStatus() == QMediaPlayer::EndOfMedia)
            player.setPosition(0);
        player.play();
        return;
    }
    // Reached from Idle and from Failed, so pressing play after an error is the retry.
    setState(State::Loading);
    core::spawn(start(QPointer<VideoPlayback>(this)));
}

void VideoPlayback::pause()
{
    // The test keeps a pause before the first play from creating a player.
    if (film_->hasPlayer())
        film_->player().pause();
}

QCoro::Task<void> VideoPlayback::start(QPointer<VideoPlayback> self)
{
    // Copied because the message may be changed, or this object destroyed, while the fetch is
    // under way.
    const core::TimelineMessage message = self->message_;
    const QString roomId = self->roomId_;
    std::optional<QByteArray> bytes;
    // Without a service bytes stays empty, and the method ends in unavailableText below.
    if (core::MatrixRoomService* rooms = core::MatrixRoomService::existing()) {
        try {
            bytes = co_await rooms->getMediaBytes(roomId, message);
        } catch (const std::exception&) {
            // An error that belongs to an earlier message must not mark the present one as failed.
            if (self && self->message_.eventId == message.eventId)
                self->fail(widgets::shownError(std::current_exception()));
            co_return;
        }
    }
    // Goes on only if the object lives, still has the same message and still waits for it. No
    // await follows, so the check holds for the steps below.
    if (!self || self->message_.eventId != message.eventId || self->state_ != State::Loading)
        co_return;
    if (!bytes || bytes->isEmpty()) {
        self->fail(self->unavailableText());
        co_return;
    }
    std::shared_ptr<core::PlaybackFile> file;
    try {
        file = core::PlaybackFiles::hold(*bytes, message.filename.value_or(QString()));
    } catch (const std::exception&) {
        self->fail(widgets::shownError(std::current_exception()));
        co_return;
    }
    // Called for its connections: they must be in place before loading, or an early error or the
    // change to Ready would be missed.
    self->player();
    self->film_->load(std::move(file));
    self->film_->player().play();
}

QString VideoPlayback::unavailableText() const
{
    if (surface_ == Surface::ViewerPage)
        return QStringLiteral("Không có nguồn phát video");
    if (!message_.mediaUrl)
        return QStringLiteral("Dữ liệu video không khả dụng.");
    // Only the homeserver's media are fetched, and they came through the room service.
    if (!core::MatrixRoomService::existing() || !message_.mediaUrl->trimmed().startsWith(QStringLiteral("mxc://")))
        return QStringLiteral("Không có dữ liệu media URL.");
    return QStringLiteral("Dữ liệu video không khả dụng.");
}

void VideoPlayback::setState(State state, const QString& errorText)
{
    // The text is compared too, so a second failure with a different error still reaches
    // listeners.
    if (state_ == state && errorText_ == errorText)
        return;
    state_ = state;
    errorText_ = errorText;
    Q_EMIT stateChanged();
}

void VideoPlayback::fail(const QString& errorText)
{
    core::debugConsole((surface_ == Surface::ViewerPage ? QStringLiteral("RoomMediaViewer Video Error: ")
                                                  : QStringLiteral("⚠️ Error initializing video player: "))
                 + errorText);
    // Release and state come before the failed signal, so its handlers find the film gone and the
    // error text already set.
    film_->release();
    setState(State::Failed, errorText);
    Q_EMIT failed(errorText);
}

void VideoPlayback::save()
{
    ChatMediaFiles::save(view_, message_.eventId, message_.filename.value_or(QStringLiteral("Video")), mediaUrl(),
                         roomId_, kVideoMime);
}

void VideoPlayback::share()
{
    core::spawn(runShare(QPointer<VideoPlayback>(this)));
}

QCoro::Task<void> VideoPlayback::runShare(QPointer<VideoPlayback> self)
{
    ChatMediaFiles::tell(self->view_, QStringLiteral("Đang chuẩn bị video để chia sẻ..."), 2000);
    const MediaShareOutcome outcome = co_await ChatMediaFiles::shareEvent(
        self->message_.eventId, self->message_.filename.value_or(QStringLiteral("video.mp4")), self->roomId_,
        kVideoMime);
    // Success needs no message. Otherwise a file that was prepared but not opened gets its own
    // text, and a failed preparation shows the outcome's error, or a general text if it has none.
    if (!self || outcome.opened)
        co_return;
    if (outcome.prepared)
        ChatMediaFiles::tell(self->view_, QStringLiteral("Không thể mở bảng chia sẻ video."), 4000);
    else
        ChatMediaFiles::tell(self->view_, outcome.error.value_or(QStringLiteral("Không thể chuẩn bị video để chia sẻ.")), 4000, true);
}

} // namespace tessaly::features::chat

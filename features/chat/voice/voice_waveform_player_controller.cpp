/*
 * Plays one voice message through the process-wide player and transcribes it on request. A tap
 * registers the message with the manager, which makes the former owner let go, then prepares a
 * source (a local file, or a plain URL when the audio is missing) and connects to the player's
 * signals. ownsPlayer_ tells whether this message may touch the shared player; positionMs_ keeps
 * its place while another has it, and pendingSeekMs_ carries that place into a source still
 * loading. The play and transcribe coroutines hold a QPointer, since the message can be destroyed
 * while they wait.
 */
#include "features/chat/voice/voice_waveform_player_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/media/media_mime_resolver.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/media/voice/voice_waveform.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "features/chat/media_ai/ai_room_consent_gate.h"
#include "features/chat/media_ai/direct_ai_client.h"
#include "features/chat/media_ai/media_ai_errors.h"
#include "features/chat/media_ai/media_ai_sheet_host.h"
#include "features/chat/voice/voice_audio_files.h"
#include "features/chat/voice/voice_duration_text.h"
#include "features/chat/voice/voice_player_manager.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QMediaPlayer>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tessaly::features::chat {
namespace {

// Worded so that the classifier takes it for an empty file.
std::runtime_error missingAudio(const QString& text)
{
    return std::runtime_error((text + QStringLiteral(": empty audio")).toStdString());
}

} // namespace

const QString VoiceWaveformPlayerController::kNoAudioText = QStringLiteral("Không tìm thấy dữ liệu âm thanh");
const QString VoiceWaveformPlayerController::kNoUrlText = QStringLiteral("Đường dẫn mxc không hợp lệ hoặc rỗng");
const QString VoiceWaveformPlayerController::kNothingHeardText =
    QStringLiteral("Không nhận diện được giọng nói trong đoạn này.");
const QString VoiceWaveformPlayerController::kTranscribeErrorPrefix = QStringLiteral("Lỗi chuyển thành văn bản: ");

VoiceWaveformPlayerController::VoiceWaveformPlayerController(QObject* parent) : QObject(parent) {}

VoiceWaveformPlayerController::~VoiceWaveformPlayerController()
{
    VoicePlayerManager& manager = VoicePlayerManager::instance();
    // Asking the manager for its player would create one, so that is done just for a message that
    // has it. The reference is taken first because letGoOfPlayer() clears ownsPlayer_.
    if (ownsPlayer_) {
        QMediaPlayer& player = manager.player();
        letGoOfPlayer(false);
        // The file goes below: the player must not hold it open.
        player.stop();
        player.setSource(QUrl());
    }
    // Drops the stored callback, so a later registration has nothing to call for this message.
    manager.releaseOwner(eventId_);
    if (holdsFile_)
        VoiceAudioFiles::instance().release(eventId_);
}

void VoiceWaveformPlayerController::componentComplete()
{
    // Messages without a waveform of their own get one generated from the event id.
    samples_ = !messageWaveform_.isEmpty() ? messageWaveform_ : core::generateVisualWaveform(eventId_);
    durationMs_ = std::max<qint64>(0, messageDurationMs_);
    Q_EMIT changed();
}

qreal VoiceWaveformPlayerController::progress() const
{
    // The position can run past the stated duration, so it is clamped: 61,000 of 60,000 ms gives
    // 1. An unknown duration gives 0.
    return durationMs_ >= 1 ? std::clamp(double(positionMs_) / double(durationMs_), 0.0, 1.0) : 0.0;
}

QString VoiceWaveformPlayerController::timeText() const
{
    // A message that is playing or was left midway shows its position, an untouched one its full
    // length.
    if (playing_ || positionMs_ > 0)
        return voiceDurationText(positionMs_);
    return voiceDurationText(durationMs_);
}

QString VoiceWaveformPlayerController::speedText() const
{
    // Exact comparison works because 1.0, 1.5 and 2.0, the speeds cycleSpeed() sets, are exact in
    // binary.
    if (speed_ == 1.0)
        return QStringLiteral("1x");
    return QString::number(speed_, 'f', 1) + u'x';
}

QString VoiceWaveformPlayerController::transcribeLabel() const
{
    if (transcribing_)
        return QStringLiteral("Đang chép văn bản...");
    if (!transcript_)
        return QStringLiteral("Chuyển thành chữ");
    return showTranscript_ ? QStringLiteral("Ẩn văn bản") : QStringLiteral("Hiện văn bản");
}

void VoiceWaveformPlayerController::togglePlay()
{
    if (loading_)
        return;
    core::spawn(runTogglePlay());
}

QCoro::Task<void> VoiceWaveformPlayerController::runTogglePlay()
{
    QPointer<VoiceWaveformPlayerController> self(this);
    VoicePlayerManager& manager = VoicePlayerManager::instance();
    // After an error the tap is a retry: clearing prepared_ makes the source be fetched again
    // instead of reusing the one that failed.
    if (error_) {
        error_.reset();
        prepared_ = false;
        Q_EMIT changed();
    }
    // Pausing keeps the player. The message is no longer the playing one, but it stays the
    // manager's owner, so its callback still runs when another message registers.
    if (playing_) {
        if (ownsPlayer_)
            manager.player().pause();
        playing_ = false;
        manager.unregisterPlaying(eventId_);
        Q_EMIT changed();
        co_return;
    }
    // Registered before loading, so the other message falls silent at once and the playing id
    // names the latest tap during the wait. The manager can outlive this object, hence the
    // QPointer in the callback.
    manager.registerPlaying(eventId_, [self] {
        if (self)
            self->letGoOfPlayer(true);
    });
    if (!prepared_) {
        loading_ = true;
        Q_EMIT changed();
        // Copied because the file may have to be released by id after this object is gone.
        const QString eventId = eventId_;
        try {
            const Source source = co_await prepareSource();
            // The acquired file has no holder left to release it in a destructor, so it is given
            // back here.
            if (!self) {
                if (source.ownFile)
                    VoiceAudioFiles::instance().release(eventId);
                co_return;
            }
            // A retry can acquire the file a second time. The extra hold is returned at once,
            // which leaves one for the destructor to release.
            if (source.ownFile && std::exchange(holdsFile_, true))
                VoiceAudioFiles::instance().release(eventId);
            source_ = source.url;
            prepared_ = true;
        } catch (...) {
            if (self)
                self->fail(std::current_exception(), QStringLiteral("⚠️ Error loading voice message audio: "));
            co_return;
        }
        // The source stays prepared even if another message has taken the turn meanwhile, so the
        // next tap goes straight to the player.
        loading_ = false;
        Q_EMIT changed();
        // Another message began while this one loaded.
        if (manager.playingId() != eventId_)
            co_return;
    }
    takeOverPlayer();
}

QCoro::Task<VoiceWaveformPlayerController::Source> VoiceWaveformPlayerController::prepareSource()
{
    // What is needed after the await is copied into locals first, because this object may be
    // destroyed during it. The room service may go too, so it is held by a QPointer and tested
    // again.
    QPointer<core::MatrixRoomService> rooms = core::MatrixRoomService::existing();
    const QString roomId = roomId_;
    core::TimelineMessage message;
    message.eventId = eventId_;
    const QString extension = core::MediaMimeResolver::audioExtensionForMime(
        mimeType_.isEmpty() ? std::nullopt : std::optional(mimeType_),
        fileName_.isEmpty() ? std::nullopt : std::optional(fileName_));
    VoiceAudioFiles::Loader load = [rooms, roomId, message]() -> QCoro::Task<QByteArray> {
        if (!rooms)
            co_return QByteArray();
        const std::optional<QByteArray> bytes = co_await rooms->getMediaBytes(roomId, message);
        co_return bytes.value_or(QByteArray());
    };
    const QString eventId = eventId_;
    const bool encrypted = encrypted_;
    const QString mediaUrl = mediaUrl_;
    QString path;
    bool missing = false;
    try {
        path = co_await VoiceAudioFiles::instance().acquire(eventId, extension, std::move(load));
    } catch (const VoiceAudioMissing&) {
        // This one exception leads on to the URL. Any other leaves through the caller, which
        // reports it as a loading failure.
        missing = true;
    }
    if (!missing) {
        if (path.isEmpty())
            throw missingAudio(kNoAudioText);
        co_return Source{QUrl::fromLocalFile(path), true};
    }
    // The address serves the file as the sender uploaded it: only a plain one can be played from there.
    if (encrypted || mediaUrl.isEmpty() || !rooms)
        throw missingAudio(kNoAudioText);
    // A timeline row carries the homeserver's download URL already.
    const QString url =
        mediaUrl.startsWith(u"mxc://") ? core::MatrixService::instance().mxcToHttpUrl(mediaUrl) : mediaUrl;
    if (url.isEmpty())
        throw missingAudio(kNoUrlText);
    // Nothing was acquired for a remote URL, so there is nothing to release.
    co_return Source{QUrl(url), false};
}

void VoiceWaveformPlayerController::takeOverPlayer()
{
    QMediaPlayer& player = VoicePlayerManager::instance().player();
    // A message can take the player again without having let it go, as after a pause. Dropping the
    // old connections keeps each signal from being handled twice.
    for (const QMetaObject::Connection& connection : playerConnections_)
        disconnect(connection);
    playerConnections_ = {
        connect(&player, &QMediaPlayer::playbackStateChanged, this,
                [this](QMediaPlayer::PlaybackState state) {
                    playing_ = state == QMediaPlayer::PlayingState;
                    applyPendingSeek();
                    Q_EMIT changed();
                }),
        connect(&player, &QMediaPlayer::seekableChanged, this, [this] { applyPendingSeek(); }),
        connect(&player, &QMediaPlayer::mediaStatusChanged, this,
                [this](QMediaPlayer::MediaStatus status) { onMediaStatus(int(status)); }),
        connect(&player, &QMediaPlayer::positionChanged, this,
                [this](qint64 position) {
                    // A newly loaded source reports its own position, often 0. Storing that would
                    // lose the place still waiting to be sought.
                    if (pendingSeekMs_) {
                        applyPendingSeek();
                        return;
                    }
                    positionMs_ = position;
                    Q_EMIT changed();
                }),
        connect(&player, &QMediaPlayer::durationChanged, this,
                [this](qint64 duration) {
                    // A player that does not know the length yet reports 0, which must not replace
                    // the duration the message came with.
                    if (duration > 0) {
                        durationMs_ = duration;
                        Q_EMIT changed();
                    }
                }),
        connect(&player, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString& text) {
                    fail(std::make_exception_ptr(std::runtime_error(text.toStdString())),
                         QStringLiteral("⚠️ Error playing voice message audio: "));
                }),
    };
    ownsPlayer_ = true;
    // The player is shared and may still run at the speed of the previous message.
    player.setPlaybackRate(speed_);
    // The pending place is set before the source, because changing the source can emit position
    // signals at once, and the handler above then leaves positionMs_ alone.
    if (player.source() != source_) {
        // Seeks wait until the new source has loaded.
        if (positionMs_ > 0)
            pendingSeekMs_ = positionMs_;
        player.setSource(source_);
    } else if (positionMs_ != player.position()) {
        player.setPosition(positionMs_);
    }
    player.play();
}

void VoiceWaveformPlayerController::onMediaStatus(int status)
{
    QMediaPlayer& player = VoicePlayerManager::instance().player();
    if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) {
        applyPendingSeek();
    } else if (status == QMediaPlayer::EndOfMedia) {
        // Back to the start and paused, so the next tap plays from the beginning. Ownership is
        // kept, as with an ordinary pause.
        positionMs_ = 0;
        playing_ = false;
        player.setPosition(0);
        player.pause();
        VoicePlayerManager::instance().unregisterPlaying(eventId_);
        Q_EMIT changed();
    } else if (status == QMediaPlayer::InvalidMedia) {
        fail(std::make_exception_ptr(std::runtime_error("unsupported or corrupt audio")),
             QStringLiteral("⚠️ Error playing voice message audio: "));
    }
}

// A seek asked for before the source was playing: the pipeline drops those.
void VoiceWaveformPlayerController::applyPendingSeek()
{
    QMediaPlayer& player = VoicePlayerManager::instance().player();
    // Called from several signals, as it is not known which comes last. The seek waits until the
    // source is seekable and playing, and the earlier calls do nothing.
    if (!pendingSeekMs_ || !player.isSeekable() || player.playbackState() != QMediaPlayer::PlayingState)
        return;
    // Emptied before the seek, since setPosition() can emit positionChanged at once, and the
    // handler would otherwise come back here with the seek still pending.
    positionMs_ = *std::exchange(pendingSeekMs_, std::nullopt);
    player.setPosition(positionMs_);
    Q_EMIT changed();
}

// Another message took the player over, or this one goes away.
void VoiceWaveformPlayerController::letGoOfPlayer(bool keepPosition)
{
    // Makes a repeated call harmless, and keeps a message without the player from pausing someone
    // else's playback.
    if (!ownsPlayer_)
        return;
    QMediaPlayer& player = VoicePlayerManager::instance().player();
    // While a seek is pending the player has not reached that place yet, and positionMs_ already
    // holds the wanted one.
    if (keepPosition && !pendingSeekMs_)
        positionMs_ = player.position();
    player.pause();
    // Without this, the next message's position and state would show up in this one too.
    for (const QMetaObject::Connection& connection : playerConnections_)
        disconnect(connection);
    playerConnections_.clear();
    pendingSeekMs_.reset();
    ownsPlayer_ = false;
    playing_ = false;
    Q_EMIT changed();
}

void VoiceWaveformPlayerController::fail(const std::exception_ptr& error, const QString& label)
{
    const core::AudioPlayerErrorInfo info = core::AudioPlayerErrorClassifier::classify(error);
    core::debugConsole(label + core::errorText(error) + QStringLiteral(" -> ") + info.technical);
    // Comes first so that the position is read from the player before anything else changes; the
    // retry then resumes from there.
    letGoOfPlayer(true);
    VoicePlayerManager::instance().unregisterPlaying(eventId_);
    loading_ = false;
    playing_ = false;
    error_ = info;
    Q_EMIT changed();
    if (widgets::SnackBarMessenger* messenger = widgets::SnackBarMessenger::nearest(view_)) {
        // The snack bar may still be shown after the message is gone, so its action tests the
        // pointer.
        QPointer<VoiceWaveformPlayerController> self(this);
        messenger->showSnackBar({.message = info.message,
                                 .actionLabel = QStringLiteral("Thử lại"),
                                 .action = [self] {
                                     if (self)
                                         self->togglePlay();
                                 },
                                 .duration = std::chrono::seconds(3)});
    }
}

void VoiceWaveformPlayerController::cycleSpeed()
{
    // Runs 1, 1.5, 2 and back to 1. Without the player the choice is just stored, and
    // takeOverPlayer() applies it.
    speed_ = speed_ == 1.0 ? 1.5 : speed_ == 1.5 ? 2.0 : 1.0;
    if (ownsPlayer_)
        VoicePlayerManager::instance().player().setPlaybackRate(speed_);
    Q_EMIT changed();
}

void VoiceWaveformPlayerController::seekToFraction(qreal fraction)
{
    if (durationMs_ <= 0)
        return;
    // A quarter of 60,000 ms is 15,000; fractions outside 0..1 land on the nearer end.
    const qint64 target = std::llround(std::clamp(fraction, 0.0, 1.0) * double(durationMs_));
    // Here the player's own positionChanged brings the new place back into positionMs_.
    if (ownsPlayer_ && !pendingSeekMs_) {
        VoicePlayerManager::instance().player().setPosition(target);
    } else {
        // Played from there once this message has the player.
        positionMs_ = target;
        if (pendingSeekMs_)
            pendingSeekMs_ = target;
        Q_EMIT changed();
    }
}

void VoiceWaveformPlayerController::transcribe()
{
    if (transcribing_)
        return;
    // Once there is a text, further calls show or hide it and send no new request.
    if (transcript_) {
        showTranscript_ = !showTranscript_;
        Q_EMIT changed();
        return;
    }
    core::spawn(runTranscribe());
}

QCoro::Task<void> VoiceWaveformPlayerController::runTranscribe()
{
    QPointer<VoiceWaveformPlayerController> self(this);
    DirectAIClient* client = DirectAIClient::instance();
    if (!client) {
        transcript_ = kTranscribeErrorPrefix + QString::fromUtf8(MediaAiUnavailableException().what());
        showTranscript_ = true;
        Q_EMIT changed();
        co_return;
    }
    // Set before the consent question, so that a second tap while it is open returns early.
    transcribing_ = true;
    Q_EMIT changed();
    const bool consented = co_await AiRoomConsentGate::ensure(consentHost_.data(), encrypted_, roomId_);
    if (!self)
        co_return;
    if (!consented) {
        transcribing_ = false;
        Q_EMIT changed();
        co_return;
    }
    // Opened before the result arrives, so the text appears as soon as it is stored.
    showTranscript_ = true;
    Q_EMIT changed();
    // In an encrypted room only the provider the user consented to may hear it.
    const AiCandidateChain chain = encrypted_ ? AiCandidateChain::configuredOnly : AiCandidateChain::withBackups;
    const QString mimeType = mimeType_.isEmpty() ? QStringLiteral("audio/mp4") : mimeType_;
    std::optional<QString> text;
    QString failure;
    try {
        core::TimelineMessage message;
        message.eventId = eventId_;
        std::optional<QByteArray> bytes;
        if (core::MatrixRoomService* rooms = core::MatrixRoomService::existing())
            bytes = co_await rooms->getMediaBytes(roomId_, message);
        // Ends here when the message is gone, before its audio is sent for transcription.
        if (!self)
            co_return;
        if (!bytes || bytes->isEmpty())
            throw std::runtime_error("Không nạp được tệp âm thanh");
        text = co_await client->transcribeAudio(*bytes, mimeType, chain);
    } catch (const std::exception& error) {
        failure = DirectAIClient::formatErrorFor(error).remove(QStringLiteral("Exception: "));
        // An empty failure counts as success further down, so an error must always leave some
        // text.
        if (failure.isEmpty())
            failure = core::errorText(std::current_exception());
    }
    if (!self)
        co_return;
    // Cleared after either outcome. A result of nothing but spaces is shown as no speech heard
    // rather than as a blank text.
    transcribing_ = false;
    if (!failure.isEmpty())
        transcript_ = kTranscribeErrorPrefix + failure;
    else
        transcript_ = text && !text->trimmed().isEmpty() ? *text : kNothingHeardText;
    Q_EMIT changed();
}

} // namespace tessaly::features::chat

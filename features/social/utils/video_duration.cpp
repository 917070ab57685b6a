#include "features/social/utils/video_duration.h"

#include <QCoroSignal>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <memory>

namespace tessaly::features::social {

QCoro::Task<std::optional<qint64>> readVideoDurationMs(QString path)
{
    auto player = std::make_unique<QMediaPlayer>();
    QPointer<QMediaPlayer> watched(player.get());
    player->setSource(QUrl::fromLocalFile(path));
    // The duration is known once the media has loaded; a file it cannot read ends as invalid.
    while (watched->mediaStatus() == QMediaPlayer::LoadingMedia || watched->mediaStatus() == QMediaPlayer::NoMedia) {
        const auto changed = co_await qCoro(watched.data(), &QMediaPlayer::mediaStatusChanged, std::chrono::seconds(30));
        if (!changed || !watched)
            co_return std::nullopt;
    }
    if (watched->mediaStatus() == QMediaPlayer::InvalidMedia || watched->duration() <= 0)
        co_return std::nullopt;
    co_return watched->duration();
}

} // namespace tessaly::features::social

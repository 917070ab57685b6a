#include "core/notifications/notification_media_preview_service.h"

#include "core/notifications/notification_session.h"
#include "core/utils/error_type_name.h"
#include "core/utils/debug_console.h"
#include "core/utils/json_fields.h"

#include <QBuffer>
#include <QImage>
#include <nlohmann/json.hpp>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

bool acceptable(const std::optional<QByteArray>& bytes)
{
    return bytes && !bytes->isEmpty() && bytes->size() <= NotificationMediaPreviewService::kMaxFetchedBytes;
}

} // namespace

NotificationMediaPreviewService& NotificationMediaPreviewService::instance()
{
    static NotificationMediaPreviewService service;
    return service;
}

std::optional<QByteArray> NotificationMediaPreviewService::peek(const QString& accountId, const QString& eventId) const
{
    if (accountId.isEmpty() || eventId.isEmpty())
        return std::nullopt;
    return previews_.peek(accountId + u'|' + eventId);
}

QCoro::Task<std::optional<QByteArray>> NotificationMediaPreviewService::resolve(QString accountId, QString roomId,
                                                                                QString eventId, Json content)
{
    if (accountId.isEmpty() || eventId.isEmpty() || !content.is_object())
        co_return std::nullopt;
    const QString key = accountId + u'|' + eventId;
    NotificationPictureStore::Fetch download = [this, accountId, roomId, eventId, content, key] {
        return fetch(accountId, roomId, eventId, content, key);
    };
    std::optional<QByteArray> preview = co_await previews_.resolve(key, std::move(download));
    co_return preview;
}

QCoro::Task<std::optional<QByteArray>> NotificationMediaPreviewService::fetch(QString accountId, QString roomId,
                                                                              QString eventId, Json content, QString key)
{
    if (!session_ || session_->currentUserId() != accountId)
        co_return std::nullopt;
    const int generation = previews_.generation();
    try {
        const QString msgtype = json_fields::stringMember(content, "msgtype").value_or(QString());
        const Json info = json_fields::objectMember(content, "info");
        const bool hasThumbnail = info.contains("thumbnail_url") || info.contains("thumbnail_file");
        if (msgtype != QLatin1String("m.image") && msgtype != QLatin1String("m.sticker") && !hasThumbnail) {
            previews_.fail(key);
            co_return std::nullopt;
        }
        std::optional<QByteArray> bytes;
        // An encrypted attachment has no server thumbnail worth asking for.
        const bool encrypted = content.contains("file") && content["file"].is_object();
        const bool thumbnailEncrypted = info.contains("thumbnail_file") && info["thumbnail_file"].is_object();
        if (!encrypted && !(hasThumbnail && thumbnailEncrypted)) {
            const QString url = json_fields::stringMember(hasThumbnail ? info : content,
                                                          hasThumbnail ? "thumbnail_url" : "url")
                                    .value_or(QString());
            if (url.startsWith(QLatin1String("mxc://"))) {
                bytes = co_await session_->thumbnail(url, 512, 6'000);
                if (!acceptable(bytes))
                    bytes.reset();
            }
        }
        if (!bytes) {
            bytes = co_await session_->mediaBytes(roomId, eventId, hasThumbnail, 8'000);
            if (!acceptable(bytes))
                bytes.reset();
        }
        const std::optional<QByteArray> preview =
            bytes ? NotificationImageDownscaler::shrinkForNotification(*bytes) : std::nullopt;
        if (!preview || preview->isEmpty()) {
            previews_.fail(key);
            co_return std::nullopt;
        }
        if (session_->currentUserId() != accountId || !previews_.keep(key, generation, *preview))
            co_return std::nullopt;
        co_return preview;
    } catch (const std::exception&) {
        previews_.fail(key);
        debugConsole(QStringLiteral("ℹ️ Notification media preview unavailable for ") + eventId + QStringLiteral(": ")
                     + errorTypeName(std::current_exception()));
    }
    co_return std::nullopt;
}

std::optional<QByteArray> NotificationImageDownscaler::shrinkForNotification(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > NotificationMediaPreviewService::kMaxFetchedBytes)
        return std::nullopt;
    if (bytes.size() <= NotificationMediaPreviewService::kMaxPreviewBytes)
        return bytes;
    QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return std::nullopt;
    if (std::max(image.width(), image.height()) > 512)
        image = image.width() >= image.height() ? image.scaledToWidth(512, Qt::SmoothTransformation)
                                                : image.scaledToHeight(512, Qt::SmoothTransformation);
    for (const int quality : {80, 65, 50}) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (image.save(&buffer, "JPEG", quality) && jpeg.size() <= NotificationMediaPreviewService::kMaxPreviewBytes)
            return jpeg;
    }
    return std::nullopt;
}

} // namespace tessaly::core

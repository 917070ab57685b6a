#pragma once

#include "core/notifications/notification_picture_store.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace tessaly::core {

class NotificationSession;

// Pictures of media messages for the desktop cards, per account and event,
// in memory: 20 previews of at most 512 KiB.
class NotificationMediaPreviewService {
public:
    static constexpr qsizetype kMaxFetchedBytes = 3'145'728;
    static constexpr qsizetype kMaxPreviewBytes = 524'288;

    static NotificationMediaPreviewService& instance();
    void setSession(NotificationSession* session) { session_ = session; }

    // content: the event's (decrypted) content; roomId finds an encrypted attachment.
    QCoro::Task<std::optional<QByteArray>> resolve(QString accountId, QString roomId, QString eventId,
                                                   nlohmann::ordered_json content);
    std::optional<QByteArray> peek(const QString& accountId, const QString& eventId) const;
    bool isFetching(const QString& accountId, const QString& eventId) const
    {
        return previews_.isFetching(accountId + u'|' + eventId);
    }
    // Tells each fetch's end, with the account, "|" and the event id.
    NotificationPictureStore& store() { return previews_; }
    void clear(const QString& accountId = QString()) { previews_.clear(accountId); }

private:
    QCoro::Task<std::optional<QByteArray>> fetch(QString accountId, QString roomId, QString eventId,
                                                 nlohmann::ordered_json content, QString key);

    NotificationSession* session_ = nullptr;
    // The failures are not bounded: a clear empties them.
    NotificationPictureStore previews_{20, 0};
};

namespace NotificationImageDownscaler {

// Small pictures as they are; larger ones up to 3 MiB as a JPEG at most
// 512 px on the longer side and 512 KiB; none otherwise.
std::optional<QByteArray> shrinkForNotification(const QByteArray& bytes);

} // namespace NotificationImageDownscaler
} // namespace tessaly::core

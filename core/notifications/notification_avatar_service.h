#pragma once

#include "core/notifications/fifo_cache.h"
#include "core/notifications/notification_picture_store.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>

namespace tessaly::core {

class NotificationSession;

// Senders' pictures for the desktop cards, per account, in memory: 32
// avatars, 32 initials pictures, 64 failures remembered for 10 minutes.
class NotificationAvatarService {
public:
    static constexpr int kThumbnailSize = 96;
    static constexpr qsizetype kMaxAvatarBytes = 262'144;

    static NotificationAvatarService& instance();
    void setSession(NotificationSession* session) { session_ = session; }

    std::optional<QByteArray> peek(const QString& accountId, const QString& avatarUrl) const;
    QCoro::Task<std::optional<QByteArray>> resolve(QString accountId, QString avatarUrl);
    // The cached avatar, else the initials picture of the name; none without either.
    std::optional<QByteArray> getAvatarOrInitial(const QString& accountId, const std::optional<QString>& avatarUrl,
                                                 const std::optional<QString>& displayName);
    // That account's pictures, or all for an empty id; downloads still running are dropped.
    void clear(const QString& accountId = QString());

private:
    QCoro::Task<std::optional<QByteArray>> download(QString accountId, QString avatarUrl, QString key);

    NotificationSession* session_ = nullptr;
    NotificationPictureStore avatars_{32, 64};
    FifoCache<QByteArray> initials_{32};
};

} // namespace tessaly::core

#include "core/notifications/notification_avatar_service.h"

#include "core/notifications/initial_avatar_generator.h"
#include "core/notifications/notification_session.h"
#include "core/utils/error_type_name.h"
#include "core/utils/debug_console.h"

namespace tessaly::core {

NotificationAvatarService& NotificationAvatarService::instance()
{
    static NotificationAvatarService service;
    return service;
}

std::optional<QByteArray> NotificationAvatarService::peek(const QString& accountId, const QString& avatarUrl) const
{
    if (avatarUrl.isEmpty())
        return std::nullopt;
    return avatars_.peek(accountId + u'|' + avatarUrl);
}

QCoro::Task<std::optional<QByteArray>> NotificationAvatarService::resolve(QString accountId, QString avatarUrl)
{
    // Only the homeserver's media: a web address from a member event is never fetched.
    if (accountId.isEmpty() || !avatarUrl.startsWith(QLatin1String("mxc://")))
        co_return std::nullopt;
    const QString key = accountId + u'|' + avatarUrl;
    NotificationPictureStore::Fetch fetch = [this, accountId, avatarUrl, key] { return download(accountId, avatarUrl, key); };
    std::optional<QByteArray> avatar = co_await avatars_.resolve(key, std::move(fetch));
    co_return avatar;
}

QCoro::Task<std::optional<QByteArray>> NotificationAvatarService::download(QString accountId, QString avatarUrl,
                                                                           QString key)
{
    if (!session_ || session_->currentUserId() != accountId)
        co_return std::nullopt;
    const int generation = avatars_.generation();
    try {
        const std::optional<QByteArray> bytes = co_await session_->thumbnail(avatarUrl, kThumbnailSize, 5'000);
        if (!bytes || bytes->isEmpty() || bytes->size() > kMaxAvatarBytes) {
            avatars_.fail(key);
            co_return std::nullopt;
        }
        // An account switch or a clear meanwhile keeps the picture out.
        if (session_->currentUserId() != accountId || !avatars_.keep(key, generation, *bytes))
            co_return std::nullopt;
        co_return bytes;
    } catch (const std::exception&) {
        avatars_.fail(key);
        debugConsole(QStringLiteral("ℹ️ Notification avatar unavailable: ") + errorTypeName(std::current_exception()));
    }
    co_return std::nullopt;
}

std::optional<QByteArray> NotificationAvatarService::getAvatarOrInitial(const QString& accountId,
                                                                        const std::optional<QString>& avatarUrl,
                                                                        const std::optional<QString>& displayName)
{
    if (avatarUrl && !avatarUrl->isEmpty())
        if (auto cached = avatars_.peek(accountId + u'|' + *avatarUrl))
            return cached;
    const QString name = displayName.value_or(QString()).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    const QString key = accountId + u'|' + name;
    if (auto cached = initials_.get(key))
        return cached;
    std::optional<QByteArray> png = InitialAvatarGenerator::generatePngBytes(name);
    if (png)
        initials_.put(key, *png);
    return png;
}

void NotificationAvatarService::clear(const QString& accountId)
{
    avatars_.clear(accountId);
    initials_.clear(accountId);
}

} // namespace tessaly::core

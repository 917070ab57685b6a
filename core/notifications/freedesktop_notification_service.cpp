#include "core/notifications/freedesktop_notification_service.h"

#include "core/notifications/product_title.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "platform/notifications/desktop_notifications.h"

#include <QImage>

namespace tessaly::core {
namespace {

using platform::DesktopNotifications;

const QString kReplyAction = QStringLiteral("veska.action.reply");

// A server that reads body markup takes the body as its markup: every
// character of the text stays text, a peer's escaped tag too.
QString asBodyMarkup(QString text)
{
    return text.replace(u'&', QLatin1String("&amp;"))
        .replace(u'<', QLatin1String("&lt;"))
        .replace(u'>', QLatin1String("&gt;"));
}

} // namespace

FreedesktopNotificationService::FreedesktopNotificationService(std::unique_ptr<DesktopNotifications> server)
    : server_(std::move(server))
{
    connect(server_.get(), &DesktopNotifications::actionInvoked, this, [this](uint serverId, const QString& key) {
        if (key == DesktopNotifications::kDefaultAction)
            respond(serverId, std::nullopt, QString());
        else if (key != DesktopNotifications::kInlineReplyAction)
            respond(serverId, key, QString());
    });
    connect(server_.get(), &DesktopNotifications::replied, this,
            [this](uint serverId, const QString& text) { respond(serverId, kReplyAction, text); });
    connect(server_.get(), &DesktopNotifications::closed, this, [this](uint serverId, uint) {
        if (const std::optional<int> id = idOfServerCard(serverId))
            cards_.remove(*id);
    });
}

FreedesktopNotificationService::~FreedesktopNotificationService() = default;

void FreedesktopNotificationService::initialize()
{
    if (!server_->isAvailable())
        throw platform::DesktopNotificationError("no notification server on the session bus");
    capabilities_ = server_->capabilities();
}

void FreedesktopNotificationService::show(const SystemNotification& notification)
{
    if (!server_->isAvailable())
        throw platform::DesktopNotificationError("no notification server on the session bus");
    platform::DesktopNotificationRequest request;
    request.appName = productTitle();
    request.summary = notification.title;
    request.body = capabilities_.contains(QStringLiteral("body-markup")) ? asBodyMarkup(notification.body)
                                                                         : notification.body;
    const QByteArray& picture = notification.picture.isEmpty() ? notification.largeIcon : notification.picture;
    if (!picture.isEmpty())
        request.image = QImage::fromData(picture);
    // Without actions a click on the card still opens it.
    request.actions << platform::DesktopNotificationAction{DesktopNotifications::kDefaultAction, QStringLiteral("Mở")};
    for (const SystemNotificationAction& action : notification.actions) {
        if (action.inputPlaceholder && offersInlineReply()) {
            request.actions << platform::DesktopNotificationAction{DesktopNotifications::kInlineReplyAction, action.label};
            request.hints.insert(QStringLiteral("x-kde-reply-placeholder-text"), *action.inputPlaceholder);
        } else {
            request.actions << platform::DesktopNotificationAction{action.id, action.label};
        }
    }
    request.hints.insert(QStringLiteral("category"), QStringLiteral("im.received"));
    request.hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(1));
    request.hints.insert(QStringLiteral("suppress-sound"), !notification.playSound);
    const auto known = cards_.constFind(notification.id);
    request.replacesId = known != cards_.cend() && !known->withdrawn ? known->serverId : 0;
    cards_.insert(notification.id, Card{request.replacesId, notification.payload, false});
    spawn([](FreedesktopNotificationService* self, platform::DesktopNotificationRequest request,
             int id) -> QCoro::Task<void> {
        uint serverId = 0;
        try {
            serverId = co_await self->server_->notify(std::move(request));
        } catch (const std::exception&) {
            debugConsole(QStringLiteral("⚠️ Error showing local notification: ") + errorTypeName(std::current_exception()));
            self->cards_.remove(id);
            co_return;
        }
        auto card = self->cards_.find(id);
        if (card == self->cards_.end())
            co_return;
        card->serverId = serverId;
        if (card->withdrawn) {
            self->server_->close(serverId);
            self->cards_.erase(card);
            co_return;
        }
        Q_EMIT self->delivered(id, serverId);
    }(this, std::move(request), notification.id));
}

void FreedesktopNotificationService::cancel(int id)
{
    auto card = cards_.find(id);
    if (card == cards_.end())
        return;
    if (card->serverId == 0 || card->withdrawn) {
        card->withdrawn = true;
        return;
    }
    server_->close(card->serverId);
    cards_.erase(card);
}

std::optional<int> FreedesktopNotificationService::idOfServerCard(uint serverId) const
{
    for (auto it = cards_.cbegin(); it != cards_.cend(); ++it)
        if (it->serverId == serverId)
            return it.key();
    return std::nullopt;
}

void FreedesktopNotificationService::respond(uint serverId, const std::optional<QString>& actionId, const QString& input)
{
    const std::optional<int> id = idOfServerCard(serverId);
    if (!id || !handler_)
        return;
    handler_(SystemNotificationResponse{*id, actionId, input, cards_.value(*id).payload});
}

} // namespace tessaly::core

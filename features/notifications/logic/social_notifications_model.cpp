/*
 * Feeds the notification popover from the shared feed state: it listens to the feed provider and
 * rebuilds its rows on each change, on a changed filter and once at construction. Actions go the
 * other way, to the feed, and their effect on the rows comes back through that listener. Opening
 * an entry marks it read and returns the route for the view to follow. Without view providers the
 * model stays empty and its actions do nothing.
 */
#include "features/notifications/logic/social_notifications_model.h"

#include "core/social/feed/feed_notifier.h"
#include "core/social/matrix_social_service.h"
#include "core/services/guarded_zone.h"
#include "core/utils/post_link.h"
#include "features/notifications/logic/social_notification_rows.h"
#include "platform/state/view_providers.h"

#include <QCoroTask>
#include <QPointer>
#include <QUrl>

namespace tessaly::features::notifications {

using namespace Qt::StringLiterals;

namespace {

QString queryValue(const QString& text)
{
    // Encodes "&", "=" and other reserved characters, so that an id cannot split the query. The
    // encoded bytes are plain ASCII, which makes the Latin-1 conversion lossless.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

SocialNotificationsModel::SocialNotificationsModel(QObject* parent)
    : QObject(parent), providers_(platform::viewProviders())
{
    if (!providers_)
        return;
    feed_ = providers_->listen(core::feedProvider, [this](auto&) { follow(); });
    // Fills the rows from the state already there, without waiting for the next change.
    follow();
}

void SocialNotificationsModel::setUnreadOnly(bool unreadOnly)
{
    // Setting the same value again causes neither a rebuild nor a signal.
    if (unreadOnly_ == unreadOnly)
        return;
    unreadOnly_ = unreadOnly;
    follow();
}

void SocialNotificationsModel::follow()
{
    if (!providers_)
        return;
    // Copies: resolving a name may publish a new feed state meanwhile.
    const core::FeedState& state = providers_->read(core::feedProvider).state();
    const QList<core::SocialNotificationItem> items = state.notifications;
    const int unread = state.unreadNotificationsCount();
    auto& social = core::MatrixSocialService::instance();
    const auto resolve = [&social](const QString& id) { return social.resolveUserDisplayName(id); };
    // Taken once, so the relative times of all rows are measured from the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    rows_.clear();
    for (const core::SocialNotificationItem& item : items) {
        // The filter affects the rows only. With 5 items of which 2 are read, the filtered list
        // has 3 rows while totalCount_ stays 5.
        if (unreadOnly_ && item.isRead())
            continue;
        const std::optional<QString> avatar =
            item.actorAvatar() ? item.actorAvatar() : social.getCachedAvatarUrl(item.actorId());
        rows_ << notificationRow(item, notificationSenderName(item, resolve), avatar, now);
    }
    totalCount_ = static_cast<int>(items.size());
    unreadCount_ = unread;
    Q_EMIT changed();
}

QString SocialNotificationsModel::open(const QString& id)
{
    if (!providers_)
        return {};
    core::FeedNotifier& feed = providers_->read(core::feedProvider);
    const auto& items = feed.state().notifications;
    const auto found = std::find_if(items.begin(), items.end(), [&id](const auto& item) { return item.id() == id; });
    // An unknown id, for example of an entry the feed has since dropped, gives an empty route and
    // marks nothing.
    if (found == items.end())
        return {};
    // Copied before marking, because that can change the feed's list and leave the iterator
    // pointing at nothing valid.
    const core::SocialNotificationItem item = *found;
    feed.markNotificationAsRead(id);
    if (opensSenderWall(item))
        return senderWall(item.actorId());
    const QString location = core::postRoutePath(item.postId());
    QStringList query;
    if (item.commentId())
        query << u"commentId="_s + queryValue(*item.commentId());
    if (!item.roomId().isEmpty())
        query << u"roomId="_s + queryValue(item.roomId());
    // A comment "c1" in room "!r:x" adds "?commentId=c1&roomId=%21r%3Ax" to the post's path; with
    // neither, the path is returned bare.
    return query.isEmpty() ? location : location + u'?' + query.join(u'&');
}

QString SocialNotificationsModel::senderWall(const QString& senderId)
{
    const QString id = senderId.trimmed();
    // A blank id gives an empty string rather than a "/user/" route without a user.
    return id.isEmpty() ? QString() : u"/user/"_s + core::encodePostIdSegment(id);
}

void SocialNotificationsModel::markAllRead()
{
    if (providers_)
        providers_->read(core::feedProvider).markAllNotificationsAsRead();
}

void SocialNotificationsModel::refresh()
{
    // One refresh at a time: calls made while one is running are dropped, not queued.
    if (!providers_ || refreshing_)
        return;
    refreshing_ = true;
    Q_EMIT changed();
    QPointer<SocialNotificationsModel> self(this);
    // The lambda is a temporary that is gone before the refresh ends, so the coroutine gets its
    // values as parameters, which its frame keeps, and not as captures.
    core::spawn([](QPointer<SocialNotificationsModel> model, core::FeedNotifier* feed) -> QCoro::Task<void> {
        try {
            co_await feed->refresh();
        } catch (const std::exception&) {
            // A failed refresh keeps the list as it was.
        }
        // Reached after success and failure alike, so a failed refresh does not leave refreshing_
        // set and block later ones. The QPointer is null if the model was destroyed during the
        // wait.
        if (model) {
            model->refreshing_ = false;
            Q_EMIT model->changed();
        }
    }(self, &providers_->read(core::feedProvider)));
}

QVariantMap SocialNotificationsModel::popoverGeometry(QQuickItem* button, qreal windowWidth, qreal windowHeight)
{
    std::optional<QRectF> box;
    // An item outside a window or without a size has no meaningful scene position, so the box
    // stays unset and the default placement applies.
    if (button && button->window() && button->width() > 0 && button->height() > 0)
        box = QRectF(button->mapToScene(QPointF(0, 0)), button->size());
    return socialNotificationsPopoverGeometry(windowWidth, windowHeight, box);
}

} // namespace tessaly::features::notifications

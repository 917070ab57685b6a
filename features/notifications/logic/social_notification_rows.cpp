/*
 * Turns a social notification into what its row shows: the sentence, the badge, the sender's name
 * and the map of values the view reads. notificationKind() chooses sentence and badge from the
 * item's type, and notificationRow() joins them with a name and avatar the caller has already
 * worked out. The functions keep no state, and the current time and the name lookup are passed in.
 * The popover's geometry is computed here too, from plain numbers.
 */
#include "features/notifications/logic/social_notification_rows.h"

#include "core/social/records/reaction_type.h"
#include "core/utils/display_name_sanitizer.h"
#include "platform/ui/relative_time.h"

#include <algorithm>

namespace tessaly::features::notifications {

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 kUnresolvedReaction = 0xFF3B82F6;

NotificationKind reactionKind(const core::SocialNotificationItem& item, const QString& about)
{
    // The glyph is chosen in three steps: the known reaction's emoji, else the item's own text,
    // else a thumbs up. An unrecognised "🎉" is thus shown as it is, on the fallback colour.
    const std::optional<core::ReactionType> reaction = core::tryResolveReaction(item.emoji());
    const QString typed = item.emoji().value_or(QString()).trimmed();
    const QString glyph = reaction ? core::reactionEmoji(*reaction) : typed.isEmpty() ? u"👍"_s : typed;
    NotificationKind kind{u"đã bày tỏ cảm xúc "_s + glyph + about, glyph, {},
                          reaction ? core::reactionColor(*reaction) : kUnresolvedReaction};
    // Love and like get an icon badge in place of the emoji. Only the badge changes: the action
    // sentence was built above and keeps its emoji. An unresolved reaction equals neither value.
    if (reaction == core::ReactionType::love) {
        kind.glyph.clear();
        kind.icon = u"favorite"_s;
    } else if (reaction == core::ReactionType::like) {
        kind.glyph.clear();
        kind.icon = u"thumb_up"_s;
    }
    return kind;
}

} // namespace

NotificationKind notificationKind(const core::SocialNotificationItem& item)
{
    // Lowercased once, so "Reaction" and "reaction" take the same branch.
    const QString type = item.type().toLower();
    if (type == u"profile_like"_s)
        return {u"đã yêu thích trang Nhật ký cá nhân của bạn"_s, {}, u"favorite"_s, 0xFFEF4444};
    if (type == u"reaction"_s)
        return reactionKind(item, u" về bài viết của bạn"_s);
    if (type == u"comment_reaction"_s)
        return reactionKind(item, u" về bình luận của bạn"_s);
    if (type == u"mention"_s)
        return {item.commentId() ? u"đã nhắc đến bạn trong một bình luận"_s : u"đã gắn thẻ bạn trong một bài viết"_s,
                {}, u"alternate_email"_s, 0xFF8B5CF6};
    if (type == u"reply"_s)
        return {u"đã trả lời bình luận của bạn"_s, {}, u"reply"_s, 0xFF10B981};
    // Any other type, including one not known here, reads as a comment on the user's post. It has
    // no colour of its own.
    return {u"đã bình luận về bài viết của bạn"_s, {}, u"chat_bubble"_s, std::nullopt};
}

bool opensSenderWall(const core::SocialNotificationItem& item)
{
    // A blank sender id rules the wall out, because no address could be made from it. Otherwise
    // either sign is enough: the type, or a post id that starts with "profile:".
    return !item.actorId().trimmed().isEmpty()
           && (item.type().toLower() == u"profile_like"_s || item.postId().startsWith(u"profile:"_s));
}

QString notificationSenderName(const core::SocialNotificationItem& item,
                               const std::function<QString(const QString&)>& resolveName)
{
    const QString own = item.actorName().trimmed();
    // The lookup is called only when the item's own name cannot be used, so a usable name costs no
    // resolving.
    if (!own.isEmpty() && own != u"Tôi"_s && !core::DisplayNameSanitizer::isRawOrInvalid(own))
        return own;
    return resolveName(item.actorId());
}

QVariantMap notificationRow(const core::SocialNotificationItem& item, const QString& name,
                            const std::optional<QString>& avatarUrl, const QDateTime& now)
{
    const NotificationKind kind = notificationKind(item);
    return {{u"id"_s, item.id()},
            {u"name"_s, name},
            {u"avatarUrl"_s, avatarUrl.value_or(QString())},
            {u"senderId"_s, item.actorId().trimmed()},
            {u"action"_s, kind.action},
            {u"glyph"_s, kind.glyph},
            {u"icon"_s, kind.icon},
            {u"colour"_s, kind.colour ? QColor::fromRgba(*kind.colour).name(QColor::HexArgb) : QString()},
            {u"preview"_s, item.preview().value_or(QString()).trimmed()},
            {u"time"_s, platform::RelativeTime::format(item.createdAt(), u"vi"_s, now)},
            {u"groupName"_s, item.groupName().value_or(QString()).trimmed()},
            {u"isRead"_s, item.isRead()}};
}

// Example: in a window of 1280 by 800 with the button's bottom at 52 and its right edge at 1200,
// top is 58, rightInset 80, width 416 and maxHeight 600, since 800 - 58 - 20 = 722 exceeds the
// cap.
QVariantMap socialNotificationsPopoverGeometry(qreal width, qreal height, const std::optional<QRectF>& button)
{
    // These two stay in force when the button has no box.
    qreal top = 60;
    qreal right = 20;
    if (button) {
        // std::clamp needs its lower bound not to exceed the upper one. The inner std::max ensures
        // that in small windows: at a height of 300, height - 320 is -20, and 56 is used instead.
        // In larger windows the bound leaves 300 for the popover and 20 below it.
        top = std::clamp(button->bottom() + 6, qreal(48), std::max(qreal(56), height - 320));
        // In a wide enough window, the 436 is the full width of 416 plus 20 left free on the left
        // side.
        right = std::clamp(width - button->right(), qreal(12), std::max(qreal(16), width - 436));
    }
    const qreal limit = std::min(qreal(600), height - top - 20);
    return {{u"top"_s, top},
            {u"rightInset"_s, right},
            {u"width"_s, std::min(qreal(416), width - 24)},
            {u"maxHeight"_s, std::max(qreal(300), limit)}};
}

} // namespace tessaly::features::notifications

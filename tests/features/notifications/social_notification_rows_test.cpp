/*
 * Checks the plain logic behind the social notifications without opening a window: the wording and
 * badge of an item, whether it opens the sender's wall, which sender name is shown, and where the
 * popover stands. The tests call free functions with hand-made items and share no state. In the
 * table of kinds a badge is either a glyph, which is the emoji itself, or a named icon, and the
 * other field is then empty.
 */
#include "features/notifications/logic/social_notification_rows.h"

#include <gtest/gtest.h>

namespace tessaly::features::notifications {
namespace {

using namespace Qt::StringLiterals;

// The defaults describe a notice about a post, with no emoji and no comment. The sender is fixed,
// so a test that needs a blank one builds its item by hand.
core::SocialNotificationItem item(const QString& type, std::optional<QString> emoji = std::nullopt,
                                  std::optional<QString> commentId = std::nullopt, QString postId = u"$p"_s)
{
    return core::SocialNotificationItem({.id = u"n"_s, .postId = std::move(postId), .commentId = std::move(commentId),
                                         .actorId = u"@lan:hs"_s, .actorName = u"Lan"_s, .type = type,
                                         .emoji = std::move(emoji), .createdAt = QDateTime::currentDateTime()});
}

TEST(SocialNotificationKinds, EachKindSaysWhatHappenedWithItsBadge)
{
    // The cases pin down how input is normalised: "PROFILE_LIKE" matches in upper case, " 🎉 "
    // loses its blanks, and an empty emoji becomes 👍 as a glyph, while "like" gets the thumb_up
    // icon. A mention reads differently depending on whether a comment id is present. An unknown
    // type such as "share" falls back to the comment wording.
    const struct {
        const char* what;
        core::SocialNotificationItem item;
        QString action;
        QString glyph;
        QString icon;
        // True where the kind carries no colour of its own, which here means the comment wording
        // and its fallback.
        bool primary;
    } cases[] = {
        {"profile like", item(u"PROFILE_LIKE"_s), u"đã yêu thích trang Nhật ký cá nhân của bạn"_s, {}, u"favorite"_s, false},
        {"unknown reaction", item(u"reaction"_s, u" 🎉 "_s), u"đã bày tỏ cảm xúc 🎉 về bài viết của bạn"_s, u"🎉"_s, {}, false},
        {"no emoji", item(u"reaction"_s, u""_s), u"đã bày tỏ cảm xúc 👍 về bài viết của bạn"_s, u"👍"_s, {}, false},
        {"LOVE", item(u"comment_reaction"_s, u"LOVE"_s), u"đã bày tỏ cảm xúc ❤️ về bình luận của bạn"_s, {}, u"favorite"_s, false},
        {"red heart", item(u"reaction"_s, u"❤️"_s), u"đã bày tỏ cảm xúc ❤️ về bài viết của bạn"_s, {}, u"favorite"_s, false},
        {"like", item(u"reaction"_s, u"like"_s), u"đã bày tỏ cảm xúc 👍 về bài viết của bạn"_s, {}, u"thumb_up"_s, false},
        {"mention in a comment", item(u"mention"_s, {}, u"$c"_s), u"đã nhắc đến bạn trong một bình luận"_s, {}, u"alternate_email"_s, false},
        {"tag in a post", item(u"mention"_s), u"đã gắn thẻ bạn trong một bài viết"_s, {}, u"alternate_email"_s, false},
        {"reply", item(u"reply"_s), u"đã trả lời bình luận của bạn"_s, {}, u"reply"_s, false},
        {"comment", item(u"comment"_s), u"đã bình luận về bài viết của bạn"_s, {}, u"chat_bubble"_s, true},
        {"any other kind", item(u"share"_s), u"đã bình luận về bài viết của bạn"_s, {}, u"chat_bubble"_s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NotificationKind kind = notificationKind(c.item);
        EXPECT_EQ(kind.action, c.action);
        EXPECT_EQ(kind.glyph, c.glyph);
        EXPECT_EQ(kind.icon, c.icon);
        EXPECT_EQ(!kind.colour.has_value(), c.primary);
    }
    // Colours are 0xAARRGGBB, so this blue is fully opaque. An emoji without an icon of its own
    // gets it, while "LOVE" and the red heart share another colour.
    EXPECT_EQ(notificationKind(item(u"reaction"_s, u"🎉"_s)).colour, 0xFF3B82F6u) << "unresolved: blue";
    EXPECT_EQ(notificationKind(item(u"reaction"_s, u"LOVE"_s)).colour, notificationKind(item(u"reaction"_s, u"❤️"_s)).colour);
    EXPECT_NE(notificationKind(item(u"reaction"_s, u"LOVE"_s)).colour, 0xFF3B82F6u);
}

TEST(SocialNotificationKinds, AProfileLikeOrAProfileIdOpensTheSendersWallWhenThereIsASender)
{
    // Either sign is enough: the profile_like type, or a post id that begins with "profile:" under
    // any type, here a comment.
    EXPECT_TRUE(opensSenderWall(item(u"profile_like"_s)));
    EXPECT_TRUE(opensSenderWall(item(u"comment"_s, {}, {}, u"profile:@lan:hs"_s)));
    EXPECT_FALSE(opensSenderWall(item(u"comment"_s)));
    // A sender id made of blanks counts as no sender, so even a profile like has no wall to open.
    core::SocialNotificationItem blank({.id = u"n"_s, .postId = u"$p"_s, .actorId = u"  "_s, .type = u"profile_like"_s});
    EXPECT_FALSE(opensSenderWall(blank));
}

TEST(SocialNotificationKinds, AnEmptyRawOrOwnSenderNameIsResolvedFromTheId)
{
    // The prefix shows in the result whether the resolver was called, and with which id.
    const auto resolve = [](const QString& id) { return u"resolved "_s + id; };
    // Names that tell the reader nothing: empty, blanks, the Vietnamese "Tôi" ("I"), and the
    // sender's raw id repeated as the name.
    for (const char* name : {"", "  ", "Tôi", "@lan:hs"}) {
        core::SocialNotificationItem given({.id = u"n"_s, .actorId = u"@lan:hs"_s, .actorName = QString::fromUtf8(name)});
        EXPECT_EQ(notificationSenderName(given, resolve), u"resolved @lan:hs"_s) << name;
    }
    // A usable name is trimmed and kept; the "resolved" prefix is absent because the resolver's
    // answer is not used.
    core::SocialNotificationItem named({.id = u"n"_s, .actorId = u"@lan:hs"_s, .actorName = u" Lan Anh "_s});
    EXPECT_EQ(notificationSenderName(named, resolve), u"Lan Anh"_s);
}

TEST(SocialNotificationsPopover, ItStandsUnderItsButtonWithinTheWindow)
{
    // The first case gives the sums: the button ends at y 60, plus 6 makes top 66, and 1280 - 1240
    // leaves a right inset of 40. In a 400 px window the top would be 106, but the 300 px panel is
    // moved up to 400 - 300 - 20 = 80. At 360 px that sum gives 40, and the top stops at 56
    // instead.
    const struct {
        const char* what;
        qreal width, height;
        std::optional<QRectF> button;
        qreal top, right, panelWidth, maxHeight;
    } cases[] = {
        {"under the button", 1280, 720, QRectF(1200, 20, 40, 40), 66, 40, 416, 600},
        {"no laid-out button", 1280, 720, std::nullopt, 60, 20, 416, 600},
        {"a low window", 1280, 400, QRectF(1200, 60, 40, 40), 80, 40, 416, 300},
        {"lower still", 1280, 360, QRectF(1200, 60, 40, 40), 56, 40, 416, 300},
        {"a narrow window", 760, 720, QRectF(700, 20, 40, 40), 66, 20, 416, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QVariantMap at = socialNotificationsPopoverGeometry(c.width, c.height, c.button);
        EXPECT_DOUBLE_EQ(at.value(u"top"_s).toDouble(), c.top);
        EXPECT_DOUBLE_EQ(at.value(u"rightInset"_s).toDouble(), c.right);
        EXPECT_DOUBLE_EQ(at.value(u"width"_s).toDouble(), c.panelWidth);
        EXPECT_DOUBLE_EQ(at.value(u"maxHeight"_s).toDouble(), c.maxHeight);
    }
}

} // namespace
} // namespace tessaly::features::notifications

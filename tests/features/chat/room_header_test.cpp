/*
 * Exercises the pure rules behind a chat room's header: meeting names and links, quote and
 * pinned-preview wording, call routing, avatar addresses and the member menu. Nothing here needs a
 * window or a network; the tests call free functions or static methods and compare what comes
 * back. Most rules are pinned by tables whose rows differ in few facts, so a row shows which fact
 * decides and which one wins when two compete. Labels are compared as exact Vietnamese strings, so
 * rewording one in the program means changing it here too.
 */
#include "core/voip/orvex_meet_service.h"
#include "features/chat/room_header/quote_texts.h"
#include "features/chat/room_header/room_avatar_url.h"
#include "features/chat/room_header/room_call_rules.h"
#include "features/chat/room_header/room_member_rules.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using core::MessageType;
using core::OrvexMeetService;
using core::TimelineMessage;

// Builds a message with just the fields the wording rules read here. Without a file argument the
// filename stays an empty optional, which the table uses to tell a nameless attachment from a
// named one.
TimelineMessage quoted(MessageType type, const QString& body, std::optional<QString> file = std::nullopt)
{
    TimelineMessage message;
    message.eventId = QStringLiteral("$e");
    message.type = type;
    message.body = body;
    message.filename = std::move(file);
    return message;
}

TEST(OrvexMeetTest, EachCallHasItsOwnRandomMeetingThatTheRoomIdDoesNotGive)
{
    const QString first = OrvexMeetService::newMeetingName();
    const QString second = OrvexMeetService::newMeetingName();
    EXPECT_NE(first, second);
    // The anchored pattern fixes the whole name: the prefix, then exactly 32 lowercase hex digits,
    // which is room for 128 bits. The generator takes no argument, so the room cannot influence
    // the result.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^veska_[0-9a-f]{32}$")).match(first).hasMatch()) << first.toStdString();
}

TEST(OrvexMeetTest, TheLinkCarriesTheNameOnlyInItsFragmentAndTheInvitationNever)
{
    const QString host = QStringLiteral("meet.example.org");
    EXPECT_EQ(OrvexMeetService::meetUrl(host, QStringLiteral("veska_ab")), QStringLiteral("https://meet.example.org/veska_ab"));
    // A display name of blanks counts as no name, so the link gets no fragment at all rather than
    // an empty one.
    EXPECT_EQ(OrvexMeetService::meetUrl(host, QStringLiteral("veska_ab"), QStringLiteral("   ")),
              QStringLiteral("https://meet.example.org/veska_ab"));
    // The name is trimmed, then percent-encoded as UTF-8: "ầ" becomes the bytes E1 BA A7, "ă"
    // becomes C4 83, and an inner space becomes %20. The parentheses and the surrounding quotation
    // marks stay as they are.
    EXPECT_EQ(OrvexMeetService::meetUrl(host, QStringLiteral("veska_ab"), QStringLiteral(" Trần Văn (An) ")),
              QStringLiteral("https://meet.example.org/veska_ab#userInfo.displayName=\"Tr%E1%BA%A7n%20V%C4%83n%20(An)\""));
    // The link inside an invitation ends in a bare "#" with nothing after it, since the message
    // goes to a whole group and must not carry one member's display name. The first argument picks
    // the video or the voice wording.
    EXPECT_EQ(OrvexMeetService::formatInviteMessage(true, host, QStringLiteral("veska_ab"), QStringLiteral("Dự án")),
              QStringLiteral("📞 Cuộc gọi video nhóm: \"Dự án\"\nBấm vào liên kết bên dưới để tham gia cuộc họp trực "
                             "tuyến:\nhttps://meet.example.org/veska_ab#"));
    EXPECT_TRUE(OrvexMeetService::formatInviteMessage(false, host, QStringLiteral("x"), QStringLiteral("G"))
                    .startsWith(QStringLiteral("📞 Cuộc gọi thoại nhóm: ")));
}

TEST(QuoteTextsTest, QuotesAndPinnedPreviewsWordEachKind)
{
    TimelineMessage recalled = quoted(MessageType::text, QStringLiteral("x"));
    // The type stays text and the body stays "x", so this row shows that the redacted flag alone
    // is enough to hide the body. The next row reaches the same wording through the type.
    recalled.isRedacted = true;
    TimelineMessage poll = quoted(MessageType::poll, QStringLiteral("poll"));
    // The poll details are optional and must be created before the question is set. A later row
    // leaves them out and expects the bare poll label in both texts.
    poll.poll = core::MatrixPoll{};
    poll.poll->question = QStringLiteral("Ăn trưa ở đâu?");
    // Both texts are listed per message because they part in a few rows. An image caption shows in
    // the quote but not in the pinned preview, a poll's question shows in the preview alone, and
    // an empty text has its own fallback in each. An image or video body equal to its filename
    // counts as no caption. In the last rows the quoted reply and the tags are stripped, and runs
    // of white space shrink to one space.
    const struct {
        TimelineMessage message;
        const char* quote;
        const char* pinned;
    } cases[] = {
        {recalled, "Tin nhắn đã được thu hồi", "Tin nhắn đã được thu hồi"},
        {quoted(MessageType::redacted, QString()), "Tin nhắn đã được thu hồi", "Tin nhắn đã được thu hồi"},
        {quoted(MessageType::image, QStringLiteral("bien.png"), QStringLiteral("bien.png")), "📷 [Hình ảnh]", "📷 [Hình ảnh]"},
        {quoted(MessageType::image, QStringLiteral("Biển chiều"), QStringLiteral("bien.png")), "📷 Biển chiều",
         "📷 [Hình ảnh]"},
        {quoted(MessageType::video, QStringLiteral("clip.mp4"), QStringLiteral("clip.mp4")), "🎬 [Video]", "🎬 [Video]"},
        {quoted(MessageType::audio, QStringLiteral("a.ogg")), "🎤 [Tin nhắn thoại]", "🎤 [Tin nhắn thoại]"},
        {quoted(MessageType::file, QStringLiteral("x"), QStringLiteral("hopdong.pdf")), "📎 hopdong.pdf", "📎 hopdong.pdf"},
        {quoted(MessageType::file, QStringLiteral("x")), "📎 Tệp đính kèm", "📎 Tệp đính kèm"},
        {quoted(MessageType::location, QStringLiteral("geo")), "📍 [Vị trí]", "📍 [Vị trí]"},
        {poll, "📊 [Bình chọn]", "📊 [Bình chọn] Ăn trưa ở đâu?"},
        {quoted(MessageType::poll, QStringLiteral("poll")), "📊 [Bình chọn]", "📊 [Bình chọn]"},
        {quoted(MessageType::text, QString()), "Tin nhắn", "Tin nhắn đã ghim"},
        {quoted(MessageType::text, QStringLiteral("> <@a:hs> cũ\n\n<b></b>")), "Tin nhắn", "Tin nhắn"},
        {quoted(MessageType::text, QStringLiteral(" một\n\thai   ba ")), "một hai ba", "một hai ba"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatReplyQuoteText(c.message), QString::fromUtf8(c.quote)) << c.quote;
        EXPECT_EQ(formatPinnedPreviewText(c.message), QString::fromUtf8(c.pinned)) << c.pinned;
    }
}

TEST(RoomCallRulesTest, OnlyAKnownRoomWithAnAvailableCalleeIsCalled)
{
    // The rows fix the order of the checks. Unavailability comes first and refuses even a room
    // whose kind is not known; an unknown kind comes next, although a peer is given; then a group
    // goes through without a callee. Just the direct room needs the peer, and without one it ends
    // in noCallee.
    const std::optional<QString> peer = QStringLiteral("@binh:hs");
    const struct {
        CallButtonFacts facts;
        CallRoute route;
    } cases[] = {
        {{true, false, true, peer}, CallRoute::refusedUnavailable},
        {{false, true, true, std::nullopt}, CallRoute::refusedUnavailable},
        {{false, false, false, peer}, CallRoute::kindUnknown},
        {{true, true, false, std::nullopt}, CallRoute::group},
        {{true, false, false, peer}, CallRoute::direct},
        {{true, false, false, std::nullopt}, CallRoute::noCallee},
    };
    for (const auto& c : cases)
        EXPECT_EQ(routeCallButton(c.facts), c.route) << int(c.route);
    EXPECT_EQ(callRefusalText(CallRoute::refusedUnavailable, true),
              QStringLiteral("Không thể gọi video cho liên hệ không hoạt động."));
    EXPECT_EQ(callRefusalText(CallRoute::refusedUnavailable, false),
              QStringLiteral("Không thể gọi cho liên hệ không hoạt động."));
    EXPECT_FALSE(callRefusalText(CallRoute::kindUnknown, false).isEmpty());
    // A route that goes ahead has no refusal, so an empty text is how a caller can tell that there
    // is nothing to show.
    EXPECT_TRUE(callRefusalText(CallRoute::direct, false).isEmpty());

    EXPECT_TRUE(isCallableUserId(QStringLiteral("@binh:hs.example")));
    // The bad ids fail for different reasons: the placeholder for an unknown user, a room's sigil,
    // no sigil, no server part, an empty local part, a space inside, and an empty string.
    for (const char* bad : {"@unknown:unknown", "!room:hs", "binh:hs", "@binh", "@:hs", "@bi nh:hs", ""})
        EXPECT_FALSE(isCallableUserId(QString::fromUtf8(bad))) << bad;
}

TEST(RoomAvatarUrlTest, OnlyTheHomeserversMediaIsLoaded)
{
    const QUrl homeserver(QStringLiteral("https://hs.example:8448"));
    // The download address keeps the homeserver's scheme and port and takes the server name and
    // media id from the mxc address, so "hs.example/abc" ends up behind port 8448.
    EXPECT_EQ(homeserverAvatarUrl(QStringLiteral("mxc://hs.example/abc"), homeserver),
              QStringLiteral("https://hs.example:8448/_matrix/media/v3/download/hs.example/abc"));
    const QString served = QStringLiteral("https://hs.example:8448/_matrix/media/v3/download/hs.example/abc");
    EXPECT_EQ(homeserverAvatarUrl(served, homeserver), served);
    // An https address passes only if scheme, host, port and media path match the homeserver. The
    // fourth one fails on the port alone: without a number https means 443, not 8448. A refused
    // address gives an empty string.
    for (const char* foreign : {"https://tracker.example/pixel.png", "http://hs.example:8448/_matrix/media/v3/download/a/b",
                                "https://hs.example:8448/other/path", "https://hs.example/_matrix/media/v3/download/a/b",
                                "mxc://bad host/x", "file:///etc/passwd"})
        EXPECT_EQ(homeserverAvatarUrl(QString::fromUtf8(foreign), homeserver), QString()) << foreign;
    EXPECT_EQ(homeserverAvatarUrl(std::nullopt, homeserver), QString());
}

// Reduces menu entries to their values in order, so that a table row can check both which entries
// appear and where.
QStringList valuesOf(const std::vector<MemberMenuEntry>& entries)
{
    QStringList values;
    for (const MemberMenuEntry& entry : entries)
        values << entry.value;
    return values;
}

TEST(RoomMemberRulesTest, RemovingAndBanningFollowTheRoomsLevelsAndTheMembersRank)
{
    const QStringList basic{"view_profile", "direct_chat", "copy_id"};
    // The defaults of 50 are the room's levels for removing and banning. The flag set to true here
    // matters as well: the last row sets it to false, and the viewer loses both actions despite
    // level 100.
    auto viewer = [](int level, int kick = 50, int ban = 50) { return MemberViewer{"@me:hs", true, level, kick, ban}; };
    // Two conditions must hold for an action: the viewer's level reaches the room's level for it,
    // and it is higher than the member's own. So 50 against a member at 0 gives both actions,
    // while 50 against 50 gives neither. An invited member can be removed but not banned, and a
    // banned one gets unban in place of both.
    const struct {
        MemberRowFacts member;
        MemberViewer viewer;
        QStringList values;
    } cases[] = {
        {{"@me:hs", "join", 100}, viewer(100), {"view_profile", "copy_id"}},
        {{"@a:hs", "join", 0}, viewer(100), basic + QStringList{"kick", "ban"}},
        {{"@a:hs", "join", 0}, viewer(50), basic + QStringList{"kick", "ban"}},
        // The room's own levels decide, not fixed roles.
        {{"@a:hs", "join", 0}, viewer(50, 50, 100), basic + QStringList{"kick"}},
        {{"@a:hs", "join", 0}, viewer(20, 10, 20), basic + QStringList{"kick", "ban"}},
        {{"@a:hs", "join", 0}, viewer(0), basic},
        {{"@a:hs", "join", 50}, viewer(50), basic},
        {{"@a:hs", "join", 100}, viewer(50), basic},
        {{"@a:hs", "invite", 0}, viewer(50), basic + QStringList{"kick"}},
        {{"@a:hs", "invite", 0}, viewer(50, 60), basic},
        {{"@a:hs", "ban", 0}, viewer(50), basic + QStringList{"unban"}},
        {{"@a:hs", "ban", 100}, viewer(50), basic},
        {{"@a:hs", "join", 0}, MemberViewer{"@me:hs", false, 100, 50, 50}, basic},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valuesOf(memberMenuEntries(c.member, c.viewer)), c.values)
            << c.member.membership.toStdString() << " at " << c.member.powerLevel << " by " << c.viewer.powerLevel;

    const std::vector<MemberMenuEntry> entries = memberMenuEntries({"@a:hs", "join", 0}, viewer(100));
    // Index 3 is the first entry after the three basic ones. Its last field is true and that of
    // the ban entry false, so the divider is drawn once, above the pair.
    EXPECT_EQ(entries[3], (MemberMenuEntry{"kick", "Xóa khỏi nhóm", true}));
    EXPECT_EQ(entries[4], (MemberMenuEntry{"ban", "Chặn khỏi nhóm", false}));
    EXPECT_EQ(memberMenuEntries({"@a:hs", "invite", 0}, viewer(100))[3].label, QStringLiteral("Thu hồi lời mời"));
}

TEST(RoomMemberRulesTest, RolesLabelsAndTheCopyEntry)
{
    // Level 100 wins over the membership, so even a banned member at that level counts as owner.
    // Below it the membership is looked at, and the deputy band reaches down from 99 to 50.
    EXPECT_EQ(memberRole({"@a:hs", "ban", 100}), MemberRole::owner);
    EXPECT_EQ(memberRole({"@a:hs", "join", 99}), MemberRole::deputy);
    EXPECT_EQ(memberRole({"@a:hs", "invite", 0}), MemberRole::invited);
    EXPECT_EQ(memberRole({"@a:hs", "ban", 0}), MemberRole::banned);
    EXPECT_EQ(memberRole({"@a:hs", "join", 49}), MemberRole::member);
    EXPECT_EQ(memberRoleLabel(MemberRole::owner), QStringLiteral("👑 Trưởng nhóm"));
    EXPECT_EQ(memberRoleChip(50), QStringLiteral("⭐ Phó nhóm"));
    EXPECT_EQ(memberRoleChip(10), QString());
    // The id has 23 characters and is cut after 18, with an ellipsis in place of the rest. The
    // short id below has 6 and stays whole.
    EXPECT_EQ(copyIdLabel(QStringLiteral("@nguyenvanan:hs.example")), QStringLiteral("Sao chép ID: @nguyenvanan:hs.ex…"));
    EXPECT_EQ(copyIdLabel(QStringLiteral("@an:hs")), QStringLiteral("Sao chép ID: @an:hs"));
}

} // namespace
} // namespace tessaly::features::chat

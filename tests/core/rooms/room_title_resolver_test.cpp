/*
 * Checks which text becomes a room's title and which source it is credited to, using tables of
 * inputs and expected results. One test feeds the resolver's plain input, two go through RoomInfo,
 * and the last covers turning hero ids into display names. Names are trimmed and a raw id is
 * passed over as a name, but a direct invitation may still show its peer's id.
 */
#include "core/rooms/list/room_info.h"
#include "core/rooms/room_title_resolver.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

struct TitleCase {
    const char* what;
    // Filled by position in the table, so reordering the fields of this type would change what the
    // rows mean.
    RoomPresentationInputData input;
    const char* title;
    RoomTitleSource source;
};

TEST(RoomTitleResolverTest, TakesTheFirstUsableSource)
{
    // The raw id is left out and the blanks go, so these three heroes give the title "An, Bình".
    const QStringList heroes{QStringLiteral("@raw:x"), QStringLiteral(" An "), QStringLiteral("Bình")};
    // The second and third rows differ in the direct flag, apart from blanks around the alias.
    // With the flag the peer's name wins; without it the same peer name is ignored and the alias
    // is taken.
    const std::vector<TitleCase> cases{
        {"an explicit name with blanks around it", {"!r", false, QStringLiteral("  Dự án  "), {}, "#a:x", heroes}, "Dự án",
         RoomTitleSource::explicitName},
        {"a direct room with a raw name and a named peer", {"!r", true, QStringLiteral("@peer:x"), QStringLiteral("Phương"), "#a:x", heroes},
         "Phương", RoomTitleSource::directPeer},
        {"the same room as a group", {"!r", false, QStringLiteral("@peer:x"), QStringLiteral("Phương"), " #a:x ", heroes}, "#a:x",
         RoomTitleSource::canonicalAlias},
        {"an alias like a room id is no title", {"!r", false, std::nullopt, std::nullopt, "!abc:x", heroes}, "An, Bình",
         RoomTitleSource::heroes},
        {"nothing usable, direct", {"!r", true, QString(), QStringLiteral("loading..."), "", QStringList{"@raw:x"}},
         "Cuộc trò chuyện", RoomTitleSource::fallback},
        {"nothing usable, group", {"!r", false, std::nullopt, std::nullopt, "", std::nullopt}, "Nhóm trò chuyện",
         RoomTitleSource::fallback},
    };
    for (const TitleCase& c : cases) {
        const RoomTitle title = RoomTitleResolver::resolve(c.input);
        EXPECT_EQ(title.title, QString::fromUtf8(c.title)) << c.what;
        EXPECT_EQ(toString(title.source), toString(c.source)) << c.what;
    }
}

TEST(RoomTitleResolverTest, ARoomInfoIsResolvedByTheSameRule)
{
    RoomInfo info;
    info.isDirectChat = true;
    // This placeholder does not win over the peer's name, although it does not look like an id.
    info.explicitRoomName = QStringLiteral("Empty chat");
    info.directPeerDisplayName = QStringLiteral(" Phương ");
    const RoomTitle title = RoomTitleResolver::resolve(info);
    EXPECT_EQ(title.title, QStringLiteral("Phương"));
    EXPECT_EQ(title.source, RoomTitleSource::directPeer);
    EXPECT_EQ(toString(title.source), QStringLiteral("RoomTitleSource.directPeer"));
}

TEST(RoomTitleResolverTest, ADirectInvitationIsTitledByItsPeersNameElseTheirId)
{
    struct Case {
        const char* what;
        const char* membership;
        bool direct;
        std::optional<QString> peerName;
        const char* title;
    };
    const Case cases[] = {
        {"a direct invitation naming its peer", "invite", true, QStringLiteral("Bình Trần"), "Bình Trần"},
        {"a direct invitation without a name", "invite", true, std::nullopt, "@binh:x"},
        {"a joined direct room without a name", "join", true, std::nullopt, "Cuộc trò chuyện"},
        {"a group invitation", "invite", false, std::nullopt, "Nhóm trò chuyện"},
    };
    for (const Case& c : cases) {
        RoomInfo info;
        info.membership = QString::fromUtf8(c.membership);
        info.isDirectChat = c.direct;
        // Set in every row, the group's included, so the titles show that the id serves only when
        // the room is both direct and an invitation.
        info.directPeerUserId = QStringLiteral("@binh:x");
        info.directPeerDisplayName = c.peerName;
        EXPECT_EQ(RoomTitleResolver::resolve(info).title, QString::fromUtf8(c.title)) << c.what;
    }
}

TEST(RoomTitleResolverTest, HeroNamesKeepTheUsableOnesInHeroOrder)
{
    const QHash<QString, QString> names{{QStringLiteral("@a:x"), QStringLiteral(" An ")},
                                        {QStringLiteral("@b:x"), QStringLiteral("@b:x")},
                                        {QStringLiteral("@c:x"), QStringLiteral("Cúc")}};
    // Here b resolves to its own id and none to nothing, so both drop out, and c stays ahead of a.
    const QStringList resolved = RoomTitleResolver::resolveHeroDisplayNames(
        {QStringLiteral("@c:x"), QStringLiteral("@b:x"), QStringLiteral("@none:x"), QStringLiteral("@a:x")},
        [&](const QString& id) { return names.contains(id) ? std::optional(names.value(id)) : std::nullopt; });
    EXPECT_EQ(resolved, (QStringList{QStringLiteral("Cúc"), QStringLiteral("An")}));
}

} // namespace
} // namespace tessaly::core

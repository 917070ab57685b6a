/*
 * Checks the rules that decide whose content a wall shows: when two user ids mean the same person,
 * which posts and groups belong to a user, who is listed as a friend, and where a cover picture
 * may come from. The id comparison is tested first, and the post and group tests repeat its main
 * point, that the same localpart on another server is a different user. Inputs are built in memory
 * by small helpers. Only the cover test touches the disk, because a local cover has to exist.
 */
#include "core/veska/post_dto.h"
#include "features/profile/wall/wall_cover_source.h"
#include "features/profile/wall/wall_rooms.h"
#include "features/profile/wall/wall_user_match.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::features::profile {
namespace {

const QString kOwnServer = QStringLiteral("hs-one");

// Both sides are normalised before comparing: "%40bob%3Ahs-one" decodes to "@bob:hs-one", outer
// blanks go and case is ignored. An id without a localpart matches nothing, so "@" does not even
// match itself.
TEST(WallUserMatchTest, WholeIdsDecidedAfterDecodingTrimmingAndFolding)
{
    struct Case {
        const char* a;
        const char* b;
        bool match;
    };
    const Case cases[] = {
        {"@bob:hs-one", "@bob:hs-one", true},
        {"  @Bob:HS-One ", "@bob:hs-one", true},
        {"%40bob%3Ahs-one", "@bob:hs-one", true},
        // A namesake on another server is someone else.
        {"@bob:hs-two", "@bob:hs-one", false},
        {"@bob:hs-one", "@bob:hs-two", false},
        // A bare localpart is a user of the signed-in user's server.
        {"bob", "@bob:hs-one", true},
        {"@bob", "@bob:hs-one", true},
        {"bob", "@bob:hs-two", false},
        {"@bob:hs-two", "bob", false},
        {"", "@bob:hs-one", false},
        {"@bob:hs-one", "", false},
        {"@", "@", false},
        {"@bobby:hs-one", "@bob:hs-one", false},
    };
    // The ids are printed on failure because the rows have no names.
    for (const Case& c : cases) {
        EXPECT_EQ(isUserMatch(QString::fromUtf8(c.a), QString::fromUtf8(c.b), kOwnServer), c.match)
            << c.a << " ~ " << c.b;
    }
}

// The author's id and Matrix id are separate arguments, since either of them may be the one that
// identifies the author.
core::PostDto post(const char* id, const char* author, const char* matrixId, QStringList mentions = {})
{
    core::PostDto::Fields fields{.author = core::PostAuthorDto({.id = QString::fromUtf8(author),
                                                                .matrixId = QString::fromUtf8(matrixId)})};
    fields.id = QString::fromUtf8(id);
    fields.mentions = std::move(mentions);
    return core::PostDto(fields);
}

TEST(WallUserMatchTest, AWallListsTheUsersPostsAndThoseMentioningThemButNoNamesakes)
{
    const QStringList viewed{QStringLiteral("@bob:hs-one")};
    EXPECT_TRUE(isWallPost(post("1", "@bob:hs-one", ""), viewed, kOwnServer));
    // The author id names no user here, so the match has to come from the Matrix id, again
    // ignoring case.
    EXPECT_TRUE(isWallPost(post("2", "$event", "@BOB:hs-one"), viewed, kOwnServer));
    EXPECT_TRUE(isWallPost(post("3", "@ann:hs-one", "@ann:hs-one", {QStringLiteral("@bob:hs-one")}), viewed, kOwnServer));
    EXPECT_FALSE(isWallPost(post("4", "@bob:hs-two", "@bob:hs-two"), viewed, kOwnServer));
    // Mentions follow the same rule as authors: naming the bob of another server does not put the
    // post on this wall.
    EXPECT_FALSE(isWallPost(post("5", "@ann:hs-one", "", {QStringLiteral("@bob:hs-two")}), viewed, kOwnServer));
    // The own wall also tests the signed-in id.
    EXPECT_TRUE(isWallPost(post("6", "@me:hs-one", ""), {QStringLiteral("@other:hs-one"), QStringLiteral("@me:hs-one")},
                           kOwnServer));
}

TEST(WallUserMatchTest, AGroupCountsOnlyWithTheViewedUserJoined)
{
    using platform::matrix::RoomMember;
    const std::vector<RoomMember> namesake{{"@bob:hs-two", "join", "", ""}};
    const std::vector<RoomMember> invited{{"@bob:hs-one", "invite", "", ""}};
    // The member with an empty id comes first, so the search has to pass over it rather than stop
    // or match there.
    const std::vector<RoomMember> joined{{"", "join", "", ""}, {"@Bob:hs-one", "join", "", ""}};
    EXPECT_FALSE(hasJoinedMember(namesake, QStringLiteral("@bob:hs-one"), kOwnServer));
    EXPECT_FALSE(hasJoinedMember(invited, QStringLiteral("@bob:hs-one"), kOwnServer));
    EXPECT_TRUE(hasJoinedMember(joined, QStringLiteral("@bob:hs-one"), kOwnServer));
    // This id counts as joined although no member in the list carries it.
    EXPECT_TRUE(hasJoinedMember(joined, QStringLiteral("@unknown:unknown"), kOwnServer));
}

TEST(WallUserMatchTest, TheNameBeforeTheProfileIsKnownIsTheLocalpart)
{
    // The name ends at the first colon, so a port stays with the server part: "alice" and
    // "hs-one:8448".
    EXPECT_EQ(localpartName(QStringLiteral("@alice:hs-one:8448")), QStringLiteral("alice"));
    // Without a colon there is no server to cut off, and the text comes back unchanged, with its
    // leading signs.
    EXPECT_EQ(localpartName(QStringLiteral("@@al@ice")), QStringLiteral("@@al@ice"));
    EXPECT_EQ(serverOfUserId(QStringLiteral("@alice:hs-one:8448")), QStringLiteral("hs-one:8448"));
}

// A missing peer means that the room records none, so the friend has to be found among the
// members.
DirectRoomSource directRoom(const char* roomId, std::optional<QString> peer,
                            std::vector<platform::matrix::RoomMember> members = {})
{
    core::RoomInfo info;
    info.roomId = QString::fromUtf8(roomId);
    // Naming the room after its id makes it easy to see when an entry has fallen back to the
    // room's name.
    info.name = QStringLiteral("Room ") + info.roomId;
    info.directPeerUserId = std::move(peer);
    return {info, std::move(members), std::nullopt};
}

// Six rooms leave two friends. The second room with Ann is a duplicate and the first one wins,
// while the bot, the id without a server and the user's own id are dropped.
TEST(WallRoomsTest, FriendsAreOnePerPeerWithoutBotsOwnIdOrBrokenIds)
{
    const QString me = QStringLiteral("@me:hs-one");
    const std::vector<DirectRoomSource> rooms{
        directRoom("!a:hs-one", QStringLiteral("@ann:hs-one"),
                   {{"@me:hs-one", "join", "Me", ""}, {"@ann:hs-one", "join", "Ann", "mxc://hs-one/ann"}}),
        directRoom("!b:hs-one", QStringLiteral("@ann:hs-one")),
        directRoom("!c:hs-one", QStringLiteral("@AI_ChatBot:hs-one")),
        directRoom("!d:hs-one", QStringLiteral("cid")),
        directRoom("!e:hs-one", me),
        // No peer recorded: the first member who is not the user.
        directRoom("!f/x:hs-one", std::nullopt, {{"@me:hs-one", "join", "", ""}, {"@cy:hs-two", "join", "", ""}}),
    };
    // Stands in for the avatar lookup and knows Cy alone, so Ann's picture can only come from her
    // member entry.
    const QVariantList entries = friendEntries(rooms, me, [](const QString& id) -> std::optional<QString> {
        return id == QStringLiteral("@cy:hs-two") ? std::optional(QStringLiteral("mxc://hs-two/cy")) : std::nullopt;
    });
    ASSERT_EQ(entries.size(), 2);
    const QVariantMap ann = entries[0].toMap();
    EXPECT_EQ(ann["userId"].toString(), QStringLiteral("@ann:hs-one"));
    EXPECT_EQ(ann["roomId"].toString(), QStringLiteral("!a:hs-one"));
    EXPECT_EQ(ann["name"].toString(), QStringLiteral("Ann"));
    EXPECT_EQ(ann["avatarUrl"].toString(), QStringLiteral("mxc://hs-one/ann"));
    EXPECT_EQ(ann["shortId"].toString(), QStringLiteral("@ann"));
    const QVariantMap cy = entries[1].toMap();
    EXPECT_EQ(cy["userId"].toString(), QStringLiteral("@cy:hs-two"));
    // Cy's member entry has neither name nor picture, so the name comes from the room and the
    // avatar from the lookup.
    EXPECT_EQ(cy["name"].toString(), QStringLiteral("Room !f/x:hs-one"));
    EXPECT_EQ(cy["avatarUrl"].toString(), QStringLiteral("mxc://hs-two/cy"));
    // The room id stays one path segment.
    EXPECT_EQ(cy["chatPath"].toString(), QStringLiteral("/chats/%21f%2Fx%3Ahs-one"));
}

TEST(WallCoverSourceTest, PeersCoversLoadOnlyFromTheHomeserverOrTheOrganisationsAddresses)
{
    // Deletes the folder when it goes out of scope, so it has to outlive the checks that need the
    // file to exist.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("cover.jpg"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    // These bytes are no real picture, so the expected "file" result cannot depend on decoding the
    // content.
    written.write("jpeg");
    written.close();
    // There is no slash at the end, so a bare prefix test would also accept "presets.evil". The
    // match has to end at a path boundary.
    const QString base = QStringLiteral("https://covers.orvex.example/presets");
    const QUrl homeserver(QStringLiteral("https://hs-one.example"));
    const QString media = QStringLiteral("https://hs-one.example/_matrix/client/v1/media/download/hs-one/abc");
    struct Case {
        QString cover;
        bool ownWall;
        WallCoverSource expected;
    };
    // The same local path gives "file" on the own wall and "none" on a peer's, so a path in
    // someone else's profile never opens a file on this device. Even on the own wall the file has
    // to exist.
    const Case cases[] = {
        {QString(), false, {"none", ""}},
        {QStringLiteral("mxc://hs-two/cover"), false, {"picture", "mxc://hs-two/cover"}},
        {media, false, {"picture", media}},
        {QStringLiteral("https://covers.orvex.example/presets/3.jpg"), false,
         {"web", "https://covers.orvex.example/presets/3.jpg"}},
        // Only below the base, not a look-alike host.
        {QStringLiteral("https://covers.orvex.example/presets.evil/3.jpg"), false, {"none", ""}},
        {QStringLiteral("https://tracker.example/pixel.png"), false, {"none", ""}},
        {file, false, {"none", ""}},
        {file, true, {"file", QUrl::fromLocalFile(file).toString()}},
        {folder.filePath(QStringLiteral("gone.jpg")), true, {"none", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolveWallCover(c.cover, c.ownWall, base, homeserver), c.expected) << c.cover.toStdString();
    }
    // The own wall is passed here, which shows that its exception covers local files and not web
    // addresses.
    EXPECT_EQ(resolveWallCover(QStringLiteral("https://covers.orvex.example/x.jpg"), true, QString(), homeserver),
              (WallCoverSource{"none", ""}))
        << "without a configured base no web cover is trusted";
}

} // namespace
} // namespace tessaly::features::profile

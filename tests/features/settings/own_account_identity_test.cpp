/*
 * Checks which name and avatar the settings header shows for the user's own account. Candidates
 * are tried in order: the remembered identity, then the rooms one at a time, then the local part
 * of the id, and at last a fixed fallback text. Rooms are handed over as a function that is called
 * for each next member, so the tests can count how far the walk went.
 */
#include "features/settings/logic/own_account_identity.h"

#include <gtest/gtest.h>
#include <vector>

namespace tessaly::testing {
namespace {

using features::settings::OwnAccountIdentity;
using features::settings::OwnRoomMember;
using features::settings::readOwnAccountIdentity;
using features::settings::resolveOwnDisplayName;

// The rooms' own members in order, counting how many were asked for.
struct Rooms {
    std::vector<OwnRoomMember> members;
    int walked = 0;

    features::settings::NextOwnRoomMember next()
    {
        // Holds a pointer to this object, which must therefore outlive the walk. An empty result
        // means that no room is left and is not counted in walked.
        return [this]() -> std::optional<OwnRoomMember> {
            if (walked >= int(members.size()))
                return std::nullopt;
            return members[walked++];
        };
    }
};

const QString kUser = QStringLiteral("@lan.anh:orvex.vn");

TEST(OwnAccountIdentity, WithoutAClientTheHeaderNamesTheEnterpriseAccount)
{
    // An empty user id stands for no client. With no remembered identity and no rooms either, only
    // the fallback text remains.
    const OwnAccountIdentity identity = readOwnAccountIdentity(QString(), std::nullopt, {});
    EXPECT_EQ(identity, (OwnAccountIdentity{QString(), QStringLiteral("Tài khoản Doanh nghiệp"), std::nullopt}));
}

TEST(OwnAccountIdentity, ARejectedRememberedNameFallsToTheFirstRoomThatNamesTheAccount)
{
    Rooms rooms{{{QStringLiteral("loading..."), QStringLiteral("mxc://orvex.vn/first")},
                 {QStringLiteral("  Lan Anh  "), QStringLiteral("mxc://orvex.vn/second")},
                 {QStringLiteral("Never asked"), std::nullopt}}};
    const auto identity =
        readOwnAccountIdentity(kUser, core::PeerIdentity{QStringLiteral("loading..."), std::nullopt}, rooms.next());
    EXPECT_EQ(identity.displayName, QStringLiteral("Lan Anh"));
    // The first room walked gives the avatar, though its name was rejected.
    EXPECT_EQ(identity.avatarUrl, QStringLiteral("mxc://orvex.vn/first"));
    // The second room gives an accepted name, so the third is never asked for.
    EXPECT_EQ(rooms.walked, 2);
}

TEST(OwnAccountIdentity, AnAcceptedRememberedNameVisitsNoRoomAndKeepsItsMissingAvatar)
{
    Rooms rooms{{{QStringLiteral("Room Name"), QStringLiteral("mxc://orvex.vn/room")}}};
    const auto identity =
        readOwnAccountIdentity(kUser, core::PeerIdentity{QStringLiteral("Lan Anh"), std::nullopt}, rooms.next());
    EXPECT_EQ(identity.displayName, QStringLiteral("Lan Anh"));
    // The room has an avatar, but an accepted remembered name ends the search before any room is
    // read, so the missing avatar stays missing.
    EXPECT_EQ(identity.avatarUrl, std::nullopt);
    EXPECT_EQ(rooms.walked, 0);
}

TEST(OwnAccountIdentity, WhenEveryCandidateIsRejectedTheLocalPartOrTheFallbackIsShown)
{
    // The first room has no name and the second repeats the full id, which does not count as a
    // name. Both are visited before the local part is used.
    Rooms rooms{{{std::nullopt, std::nullopt}, {QStringLiteral("@lan.anh:orvex.vn"), std::nullopt}}};
    EXPECT_EQ(readOwnAccountIdentity(kUser, std::nullopt, rooms.next()).displayName, QStringLiteral("lan.anh"));
    EXPECT_EQ(rooms.walked, 2);
    // A local part that reads as raw text is rejected too.
    EXPECT_EQ(resolveOwnDisplayName(QStringLiteral("@bcdfghjklmnpqrstvwxz123456:orvex.vn"), {}),
              QStringLiteral("Tài khoản Doanh nghiệp"));
}

TEST(OwnAccountIdentity, ARoomThatCannotBeReadEndsTheWalkWithoutAnError)
{
    int asked = 0;
    auto failing = [&]() -> std::optional<OwnRoomMember> {
        // The first call gives an avatar without a name, and the second throws. The walk ends
        // there, keeps the avatar it already has and takes the name from the id.
        if (++asked == 2)
            throw std::runtime_error("store closed");
        return OwnRoomMember{std::nullopt, QStringLiteral("mxc://orvex.vn/a")};
    };
    const auto identity = readOwnAccountIdentity(kUser, std::nullopt, failing);
    EXPECT_EQ(identity.displayName, QStringLiteral("lan.anh"));
    EXPECT_EQ(identity.avatarUrl, QStringLiteral("mxc://orvex.vn/a"));
}

TEST(OwnAccountIdentity, TheFirstAcceptedCandidateIsTrimmed)
{
    // The missing candidate and the empty-room text are passed over, and the third is returned
    // without its spaces.
    EXPECT_EQ(resolveOwnDisplayName(kUser, {std::nullopt, QStringLiteral("phòng trống"), QStringLiteral(" Minh Tú ")}),
              QStringLiteral("Minh Tú"));
}

} // namespace
} // namespace tessaly::testing

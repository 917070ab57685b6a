/*
 * Checks the rules behind the navigation rail and the account switcher: which name stands for the
 * user, which letter stands for a space, how the saved accounts merge with the live session, and
 * which hosts offer the office. The rules are static or free functions over plain values, so the
 * tests call them without building a controller or signing in.
 */
#include "core/matrix/matrix_service.h"
#include "core/providers/office_providers.h"
#include "features/home/navigation/account_switcher_controller.h"
#include "features/home/navigation/web_navigation_rail_controller.h"

#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

using core::MatrixAccountSession;
using core::MatrixProfile;

// Everything but the id, the name and the avatar is fixed, the date included, so whole sessions
// can be compared with each other.
MatrixAccountSession account(const char* userId, std::optional<QString> name, std::optional<QString> avatar = {})
{
    return MatrixAccountSession({QString::fromUtf8(userId), QStringLiteral("https://hs.example/"), QStringLiteral("t"),
                                 QStringLiteral("D"), std::move(name), std::move(avatar), std::nullopt,
                                 QDateTime::fromSecsSinceEpoch(1000)});
}

// A field given as nullopt is one the profile does not have, which the merge treats differently
// from a field with a value.
MatrixProfile profile(const char* userId, std::optional<QString> name, std::optional<QString> avatar)
{
    return MatrixProfile{QString::fromUtf8(userId), std::move(name), std::move(avatar)};
}

TEST(WebNavigationRailRulesTest, TheOwnNameFallsBackToTheLocalpart)
{
    const std::optional<QString> me = QStringLiteral("@an:hs.example");
    EXPECT_EQ(WebNavigationRailController::fallbackDisplayName(profile("@an:hs.example", QStringLiteral("An"), {}), me),
              QStringLiteral("An"));
    // An empty name counts as no name, so the localpart of the user id steps in.
    EXPECT_EQ(WebNavigationRailController::fallbackDisplayName(profile("@an:hs.example", QString(), {}), me),
              QStringLiteral("an"));
    // The name is what stands before the colon with every @ removed, not just the leading one:
    // "@@b@x" becomes "bx".
    EXPECT_EQ(WebNavigationRailController::fallbackDisplayName(std::nullopt, QStringLiteral("@@b@x:hs")),
              QStringLiteral("bx"));
    // With neither a profile nor an id the result is an empty string, not a placeholder.
    EXPECT_EQ(WebNavigationRailController::fallbackDisplayName(std::nullopt, std::nullopt), QString());
}

TEST(WebNavigationRailRulesTest, ASpaceTileShowsItsFirstLetterInUpperCase)
{
    EXPECT_EQ(WebNavigationRailController::spaceInitial(QStringLiteral("kỹ thuật")), QStringLiteral("K"));
    // The upper case has to work beyond ASCII: "đ" must become "Đ".
    EXPECT_EQ(WebNavigationRailController::spaceInitial(QStringLiteral("đội")), QStringLiteral("Đ"));
    // A space without a name still gets a letter on its tile, the fixed "S".
    EXPECT_EQ(WebNavigationRailController::spaceInitial(QString()), QStringLiteral("S"));
}

TEST(AccountSwitcherRulesTest, TheListIsTheSavedOneWithTheLiveProfileOrTheLiveSessionAlone)
{
    const auto live = account("@an:hs", QStringLiteral("an"));
    // Nothing saved, but someone signed in: exactly the live session.
    const auto alone = AccountSwitcherController::mergeWithSession({}, live, std::nullopt);
    ASSERT_EQ(alone.size(), 1);
    EXPECT_EQ(alone.first().userId(), QStringLiteral("@an:hs"));
    // Nobody signed in: the saved list as it is, even when empty.
    EXPECT_TRUE(AccountSwitcherController::mergeWithSession({}, std::nullopt, std::nullopt).isEmpty());

    const QList<MatrixAccountSession> saved{account("@an:hs", QStringLiteral("Old"), QStringLiteral("mxc://hs/old")),
                                            account("@binh:hs", QStringLiteral("Bình"))};
    // Three names compete for the first account: "Old" from the saved list, "an" from the live
    // session and "An Nguyễn" from the profile. The profile wins.
    const auto merged = AccountSwitcherController::mergeWithSession(
        saved, live, profile("@an:hs", QStringLiteral("An Nguyễn"), std::nullopt));
    ASSERT_EQ(merged.size(), 2);
    EXPECT_EQ(merged[0].displayName(), QStringLiteral("An Nguyễn"));
    EXPECT_EQ(merged[0].avatarUrl(), QStringLiteral("mxc://hs/old")) << "a field the profile lacks keeps its value";
    // The profile belongs to the live user, so the other saved account must come through untouched
    // and in its place.
    EXPECT_EQ(merged[1], saved[1]);
    // Without a profile the saved list stands.
    EXPECT_EQ(AccountSwitcherController::mergeWithSession(saved, live, std::nullopt), saved);
}

TEST(OfficeAvailabilityTest, OnlyTheOrganisationsDomainAndItsSubdomainsOfferTheOffice)
{
    const struct {
        std::optional<QString> host;
        bool available;
    } cases[] = {
        {QStringLiteral("veska.vn"), true},
        {QStringLiteral(" Chat.VESKA.vn "), true},
        {QStringLiteral("a.b.veska.vn"), true},
        {QStringLiteral("notveska.vn"), false},
        {QStringLiteral("veska.vn.example.com"), false},
        {QString(), false},
        {std::nullopt, false},
    };
    // The host is compared without outer spaces and regardless of case. A subdomain has to end in
    // a dot and the domain, so a longer name with the same ending is refused, and so is a host
    // that merely begins with the domain. An empty host and a missing one both mean no office.
    for (const auto& c : cases)
        EXPECT_EQ(core::isOfficeAvailable(c.host), c.available) << c.host.value_or(QStringLiteral("(none)")).toStdString();
}

} // namespace
} // namespace tessaly::features::home

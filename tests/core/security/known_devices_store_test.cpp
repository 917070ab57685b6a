/*
 * Checks how lists of known devices are kept in preferences: under which keys they are written,
 * what can be read back, and when an entry under the older key is taken over. The known_devices
 * functions take no store argument, so each test creates its TemporaryPreferences before calling
 * them and looks at the raw keys through it.
 */
#include "core/security/known_devices_store.h"

#include "tests/core/temporary_preferences.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Set = QSet<QString>;

// "@a/b:s" and "@a_b:s" read alike once ":" and "/" become "_".
TEST(KnownDevicesStoreTest, UserIdsThatReadAlikeKeepListsOfTheirOwn)
{
    const testing::TemporaryPreferences preferences;
    const auto& prefs = preferences.store();
    known_devices::save(QStringLiteral("@a/b:s"), {QStringLiteral("D1")});
    known_devices::save(QStringLiteral("@a_b:s"), {QStringLiteral("D2")});
    EXPECT_EQ(known_devices::load(QStringLiteral("@a/b:s")), Set{QStringLiteral("D1")});
    EXPECT_EQ(known_devices::load(QStringLiteral("@a_b:s")), Set{QStringLiteral("D2")});
    // One save writes the same JSON list under three keys. The first percent-encodes the user id,
    // "@", "/" and ":" becoming %40, %2F and %3A; the other two carry the id as it is.
    EXPECT_EQ(prefs.getString(QStringLiteral("veska_known_devices_%40a%2Fb%3As")), QStringLiteral("[\"D1\"]"));
    EXPECT_EQ(prefs.getString(QStringLiteral("known_devices_@a/b:s")), QStringLiteral("[\"D1\"]"));
    EXPECT_EQ(prefs.getString(QStringLiteral("alerted_devices_@a/b:s")), QStringLiteral("[\"D1\"]"));
}

TEST(KnownDevicesStoreTest, TheOlderSharedEntryMovesOnlyToTheAccountWhosePendingListItHolds)
{
    const QString older = QStringLiteral("veska_known_devices_a_b_s");
    struct Case {
        const char* userId;
        const char* owner;
        const char* value;
        bool moves;
    };
    // Both ids lead to the same older key, so the pending map decides. It names owner-1, which
    // only the first row asks for; a bare list names nobody and stays in place.
    const Case cases[] = {
        {"@a/b:s", "owner-1", R"({"known":["K"],"pending":{"owner-1":["P"]}})", true},
        {"@a_b:s", "owner-2", R"({"known":["K"],"pending":{"owner-1":["P"]}})", false},
        {"@a_b:s", "owner-1", R"(["K"])", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        testing::TemporaryPreferences preferences;
        const QString userId = QString::fromUtf8(c.userId);
        const QString owner = QString::fromUtf8(c.owner);
        preferences.store().setString(older, QString::fromUtf8(c.value));
        known_devices::adoptOlderEntry(userId, owner);
        // A user with nothing stored gets an empty set here, not nullopt, which the next test
        // expects for a list that cannot be read.
        EXPECT_EQ(known_devices::load(userId), c.moves ? Set{QStringLiteral("K")} : Set{});
        EXPECT_EQ(known_devices::loadPending(userId, owner), c.moves ? QStringList{QStringLiteral("P")} : QStringList{});
        EXPECT_EQ(preferences.store().contains(older), !c.moves);
    }
}

TEST(KnownDevicesStoreTest, AListThatCannotBeReadIsNoListAtAll)
{
    const QString userId = QStringLiteral("@an:s");
    struct Case {
        const char* key;
        const char* value;
        std::optional<Set> known;
    };
    // Each row fills a single key. The number 7 is read as the text "7", while broken JSON and a
    // bare string both give nullopt.
    const Case cases[] = {
        {"veska_known_devices_%40an%3As", R"({"known":["K",7],"pending":{"o":["P"]}})",
         Set{QStringLiteral("K"), QStringLiteral("7")}},
        {"known_devices_@an:s", R"(["K","L"])", Set{QStringLiteral("K"), QStringLiteral("L")}},
        {"veska_known_devices_%40an%3As", "{not json", std::nullopt},
        {"alerted_devices_@an:s", "\"K\"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        testing::TemporaryPreferences preferences;
        preferences.store().setString(QString::fromUtf8(c.key), QString::fromUtf8(c.value));
        EXPECT_EQ(known_devices::load(userId), c.known);
    }
}

} // namespace
} // namespace tessaly::core

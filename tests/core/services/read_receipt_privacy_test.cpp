/*
 * Checks the per-user switch that decides whether read receipts are sent publicly.
 * ReadReceiptPrivacy keeps its cache in static state, so the fixture clears it before and after
 * each test and gives the class temporary preferences to read. Tests write a key or call
 * setEnabled, then compare the cached value, the switch and the resolved public decision, which
 * can differ from the switch when there is no user.
 */
#include "core/services/read_receipt_privacy.h"

#include "tests/core/temporary_preferences.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace tessaly::core {
namespace {

class ReadReceiptPrivacyTest : public ::testing::Test {
protected:
    // The preferences member is already built when this body runs, and still exists when the
    // destructor body clears the cache.
    ReadReceiptPrivacyTest() { ReadReceiptPrivacy::clearCache(); }
    ~ReadReceiptPrivacyTest() override { ReadReceiptPrivacy::clearCache(); }

    platform::PreferencesStore& prefs() { return preferences.store(); }

    testing::TemporaryPreferences preferences;
};

TEST_F(ReadReceiptPrivacyTest, PublicReceiptsAreOnUntilTurnedOff)
{
    const QString user = QStringLiteral("@an:hs1");
    // An empty optional means nothing is cached yet, which differs from a cached false.
    EXPECT_EQ(ReadReceiptPrivacy::cachedValue(user), std::nullopt);
    EXPECT_TRUE(ReadReceiptPrivacy::isEnabled(user));
    EXPECT_TRUE(ReadReceiptPrivacy::resolveSendPublic(user));
    EXPECT_EQ(ReadReceiptPrivacy::cachedValue(user), true);
    // Falling back to the default must not write it, or an untouched switch would look like a
    // choice the user made.
    EXPECT_FALSE(prefs().contains(QStringLiteral("veska_show_read_receipts_@an:hs1")));
}

TEST_F(ReadReceiptPrivacyTest, AnUnreadablePreferencesFileKeepsReceiptsPrivate)
{
    // A folder where the file should be: it exists but cannot be read.
    QTemporaryDir folder;
    // Replaces the store that the fixture set up, so the reads below meet the folder.
    platform::PreferencesStore::setInstanceForTesting(std::make_unique<platform::PreferencesStore>(folder.path()));
    const QString user = QStringLiteral("@an:hs1");
    // A missing key means on, but a failed read means off, because the user's stored choice is
    // unknown then.
    EXPECT_FALSE(ReadReceiptPrivacy::isEnabled(user));
    EXPECT_FALSE(ReadReceiptPrivacy::resolveSendPublic(user));
}

TEST_F(ReadReceiptPrivacyTest, TheSwitchIsKeyedByTheTrimmedUserIdOrTheDefaultKey)
{
    // Only outer whitespace is trimmed, and a slash inside an id stays part of the key. A blank id
    // and an absent one share the default key.
    const std::pair<std::optional<QString>, QString> cases[] = {
        {QStringLiteral("@an:hs1"), QStringLiteral("veska_show_read_receipts_@an:hs1")},
        {QStringLiteral("  @an:hs1\t"), QStringLiteral("veska_show_read_receipts_@an:hs1")},
        {QStringLiteral("@a/b:hs1"), QStringLiteral("veska_show_read_receipts_@a/b:hs1")},
        {QStringLiteral("   "), QStringLiteral("veska_show_read_receipts_default")},
        {std::nullopt, QStringLiteral("veska_show_read_receipts_default")},
    };
    for (const auto& [user, key] : cases) {
        SCOPED_TRACE(key.toStdString());
        // Two cases trim to the same user, so a value cached by the first could answer for the
        // second without reading the key.
        ReadReceiptPrivacy::clearCache();
        prefs().setBool(key, false);
        EXPECT_FALSE(ReadReceiptPrivacy::isEnabled(user));
        // The stored false has to go as well, otherwise the next case with the same key could pass
        // on what this one wrote.
        prefs().remove(key);
    }
}

TEST_F(ReadReceiptPrivacyTest, WithoutAUserNoReceiptIsPublic)
{
    // The default key is on, so the refusals below come from the missing user and not from the
    // switch.
    prefs().setBool(QStringLiteral("veska_show_read_receipts_default"), true);
    for (const std::optional<QString>& user : {std::optional<QString>(), std::optional<QString>(QStringLiteral(" "))})
        EXPECT_FALSE(ReadReceiptPrivacy::resolveSendPublic(user));
    EXPECT_TRUE(ReadReceiptPrivacy::isEnabled(std::nullopt));
}

TEST_F(ReadReceiptPrivacyTest, AChangeIsCachedAnnouncedAndStored)
{
    const QString user = QStringLiteral("@an:hs1");
    std::vector<std::optional<QString>> announced;
    // Declared after the list that the lambda fills, so it is destroyed first and its connection
    // ends while the list still exists.
    QObject receiver;
    QObject::connect(&ReadReceiptPrivacy::changes(), &ReadReceiptPrivacyChanges::changed, &receiver,
                     [&](const std::optional<QString>& id) {
                         // Announced after the cache holds the new value.
                         EXPECT_EQ(ReadReceiptPrivacy::cachedValue(user), false);
                         announced.push_back(id);
                     });

    ReadReceiptPrivacy::setEnabled(false, user);

    EXPECT_EQ(ReadReceiptPrivacy::cachedValue(user), false);
    // Exactly one announcement is expected, carrying the id of the user whose switch changed.
    EXPECT_EQ(announced, (std::vector<std::optional<QString>>{user}));
    EXPECT_FALSE(ReadReceiptPrivacy::resolveSendPublic(user));
    ReadReceiptPrivacy::clearCache();
    EXPECT_EQ(ReadReceiptPrivacy::cachedValue(user), std::nullopt);
    EXPECT_FALSE(ReadReceiptPrivacy::isEnabled(user)) << "read back from the preferences store";
    // Another user has no stored value and keeps the default, so turning one switch off does not
    // spread.
    EXPECT_TRUE(ReadReceiptPrivacy::isEnabled(QStringLiteral("@binh:hs1")));
}

} // namespace
} // namespace tessaly::core

/*
 * Tests how an AI configuration is split between two stores: the settings go to the preferences as
 * JSON and the API keys to one secure entry per user. A load joins the two again, moves keys it
 * finds in the preferences and falls back to defaults when something cannot be read. The fixture's
 * fake stores are filled or made to fail by the tests, and the captured console shows what was
 * logged. The user passed in, or else the signed-in one, selects the entries.
 */
#include "core/ai/ai_config_service.h"

#include "core/utils/debug_console.h"
#include "tests/core/ai/ai_config_fixture.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;

class AIConfigServiceTest : public AIConfigFixture {
protected:
    AIConfig load(const std::optional<QString>& user = kAn) { return awaitTask(service.loadConfig(user)); }
    void save(const AIConfig& config, const std::optional<QString>& user = kAn)
    {
        awaitTask(service.saveConfig(config, user));
    }

    DebugConsoleCapture console;
};

TEST_F(AIConfigServiceTest, TheKeysNameTheUserWithoutColonsAndAtSigns)
{
    // The leading "@" goes and ":" becomes "_", while dots and hyphens stay: "@user.one:server1"
    // gives "user.one_server1".
    EXPECT_EQ(service.preferencesKey(QStringLiteral("@user.one:server1")),
              QStringLiteral("veska_ai_config_v4_user.one_server1"));
    EXPECT_EQ(service.secureKey(QStringLiteral("@a:b.c")), QStringLiteral("veska_ai_sec__a_b.c"));
    // Without a user argument the signed-in user is taken, and "anonymous" stands in when nobody
    // is signed in.
    EXPECT_EQ(service.secureKey(std::nullopt), QStringLiteral("veska_ai_sec__anonymous"));
    signedIn = QStringLiteral("@binh:hs-1.example");
    EXPECT_EQ(service.preferencesKey(std::nullopt), QStringLiteral("veska_ai_config_v4_binh_hs-1.example"));
}

TEST_F(AIConfigServiceTest, AFirstStartGivesTheDefaultsAndWritesNothing)
{
    EXPECT_EQ(load(), AIConfig());
    EXPECT_TRUE(secure.values.isEmpty());
    EXPECT_TRUE(preferences.store().keys().isEmpty());
    EXPECT_TRUE(console.lines().isEmpty());
}

TEST_F(AIConfigServiceTest, SavedKeysLiveOnlyInTheSecureEntryAndReadBack)
{
    const AIConfig config = configWithKeys();
    save(config);

    // The entry records the provider and the full user id beside the keys, because a load compares
    // both before it uses them. Backup keys are filed under the backup's id.
    EXPECT_EQ(secure.values.value(QStringLiteral("veska_ai_sec__an_hs1.example")),
              QStringLiteral(R"({"provider":"openai","primary":"sk-primary-1","backups":{"b1":"sk-backup-1",)"
                             R"("b2":"sk-backup-2"},"userId":"@an:hs1.example"})"));
    const QString stored = *preferences.store().getString(QStringLiteral("veska_ai_config_v4_an_hs1.example"));
    EXPECT_FALSE(stored.contains(QStringLiteral("sk-")));
    EXPECT_EQ(AIConfig::fromJson(ModelJson::parse(stored.toStdString())).model, QStringLiteral("gpt-4o"));

    // A second service has no configuration in memory, so what it returns was read from the
    // stores.
    AIConfigService fresh(SecureDraftKeys(secure), [this] { return signedIn; });
    EXPECT_EQ(awaitTask(fresh.loadConfig(kAn)), config);
    EXPECT_TRUE(console.lines().isEmpty());
}

TEST_F(AIConfigServiceTest, KeysLeftInThePreferencesMoveToTheSecureEntry)
{
    AIConfig old = configWithKeys();
    // Gives both backups the id "b1". The migrating load still returns each backup with the key it
    // had, but the secure entry has one slot per id, so the next load gives "sk-backup-2" to the
    // first backup too.
    old.backups[1].id = QStringLiteral("b1");
    storePreferences(old);

    const AIConfig loaded = load();
    EXPECT_EQ(loaded, old);
    const ModelJson entry = secureEntry();
    EXPECT_EQ(entry.at("primary"), "sk-primary-1");
    // Two backups with one id share the later one's key.
    EXPECT_EQ(entry.at("backups").dump(), R"({"b1":"sk-backup-2"})");
    EXPECT_FALSE(storedPreferences()->contains(QStringLiteral("sk-")));
    EXPECT_EQ(load().backups[0].apiKey, QStringLiteral("sk-backup-2"));
}

TEST_F(AIConfigServiceTest, TheGatewayKeyInThePreferencesIsDroppedNotMoved)
{
    storePreferences(AIConfig::gateway());
    // The gateway configuration without its key equals the defaults, and the load rewrites the
    // preferences so the key is gone from there.
    EXPECT_EQ(load(), AIConfig());
    EXPECT_FALSE(storedPreferences()->contains(kGatewayKey));
    EXPECT_FALSE(secure.values.value(service.secureKey(kAn)).contains(kGatewayKey));
}

TEST_F(AIConfigServiceTest, AnEntryOfAnotherProviderKeepsOnlyItsBackupKeys)
{
    AIConfig claude = configWithKeys().copyWith({.provider = AIProvider::claude, .apiKey = QString()});
    storePreferences(claude);
    // The entry's primary key belongs to openai and must not be sent to claude, so it is ignored.
    // Backup keys are merged by id: "b2" takes "sk-b2" from the entry, while "b1" is missing there
    // and keeps "sk-backup-1" from the preferences.
    secure.values.insert(service.secureKey(kAn),
                         QStringLiteral(R"({"provider":"openai","primary":"sk-openai","backups":{"b2":"sk-b2"}})"));

    const AIConfig loaded = load();
    EXPECT_TRUE(loaded.apiKey.isEmpty());
    EXPECT_EQ(loaded.backups[0].apiKey, QStringLiteral("sk-backup-1"));
    EXPECT_EQ(loaded.backups[1].apiKey, QStringLiteral("sk-b2"));
    EXPECT_TRUE(console.contains(QStringLiteral(
        "🛡️ AI keys provider mismatch (expected claude, found openai). Resetting primary key.")));
}

TEST_F(AIConfigServiceTest, AnEntryWrittenForAnotherUserIdReadsAsAbsent)
{
    const QString port = QStringLiteral("@a:b.c:8448");
    const QString underscore = QStringLiteral("@a_b.c:8448");
    // Both ids shorten to "a_b.c_8448", so the two users share one entry name and only the stored
    // userId tells them apart.
    ASSERT_EQ(service.secureKey(port), service.secureKey(underscore));
    save(configWithKeys(), port);

    const AIConfig other = load(underscore);
    EXPECT_TRUE(other.apiKey.isEmpty());
    // The backups are listed because the shortened id also names the preferences entry, but their
    // keys are withheld.
    EXPECT_TRUE(other.backups[0].apiKey.isEmpty());
    EXPECT_EQ(load(port), configWithKeys());

    // Entries of older builds name no user and still read.
    secure.values.insert(service.secureKey(kAn), QStringLiteral(R"({"provider":"openai","primary":"sk-old"})"));
    storePreferences(configWithKeys().copyWith({.apiKey = QString()}));
    EXPECT_EQ(load().apiKey, QStringLiteral("sk-old"));
}

TEST_F(AIConfigServiceTest, UnreadableEntriesFallBackWithoutQuotingAKey)
{
    // The JSON is cut off inside the key. A parser's message can quote the text it stopped at,
    // which is why the logged lines are searched for "sk-" at the end.
    secure.values.insert(service.secureKey(kAn), QStringLiteral(R"({"provider":"openai","primary":"sk-cut)"));
    storePreferences(configWithKeys().copyWith({.apiKey = QString()}));
    const AIConfig noPrimary = load();
    EXPECT_TRUE(noPrimary.apiKey.isEmpty());
    EXPECT_EQ(noPrimary.backups[0].apiKey, QStringLiteral("sk-backup-1"));

    // A fractional maxTokens rejects the whole configuration, not just that field.
    preferences.store().setString(service.preferencesKey(kAn), QStringLiteral(R"({"apiKey":"sk-plain","maxTokens":1.5})"));
    EXPECT_EQ(load(), AIConfig());
    preferences.store().setString(service.preferencesKey(kAn), QStringLiteral(R"({"apiKey":"sk-plain)"));
    EXPECT_EQ(load(), AIConfig());
    EXPECT_EQ(service.cachedConfig(), AIConfig());

    // One line for each of the three failed reads: the secure entry, the fractional number and the
    // cut preferences.
    ASSERT_EQ(console.lines().size(), 3);
    EXPECT_TRUE(console.lines()[0].startsWith(QStringLiteral("⚠️ SecureStorage read error for AI keys: ")));
    EXPECT_TRUE(console.lines()[1].startsWith(QStringLiteral("⚠️ Error loading AI config: ")));
    EXPECT_TRUE(console.lines()[2].startsWith(QStringLiteral("⚠️ Error loading AI config: ")));
    EXPECT_FALSE(console.lines().join(u'\n').contains(QStringLiteral("sk-")));
}

TEST_F(AIConfigServiceTest, AFailedSecureWriteStoresNothingAndReachesTheCaller)
{
    const AIConfig earlier = load();
    secure.failWrites = true;
    EXPECT_THROW(save(configWithKeys()), plugins::SecureStorageError);
    // Empty preferences show that the secure write comes first: a refused key leaves no half-saved
    // configuration behind.
    EXPECT_TRUE(preferences.store().keys().isEmpty());
    EXPECT_EQ(service.cachedConfig(), earlier);

    // A migrating load that cannot save falls back to the defaults.
    storePreferences(configWithKeys());
    // The preferences are readable here, but their keys have to move to the secure entry and that
    // write is still refused, so the load as a whole fails.
    EXPECT_EQ(load(), AIConfig());
    EXPECT_TRUE(console.lines().last().startsWith(QStringLiteral("⚠️ Error loading AI config: ")));
}

TEST_F(AIConfigServiceTest, TheLastConfigurationServesOnlyItsOwnUser)
{
    signedIn = kAn;
    save(configWithKeys());
    EXPECT_EQ(service.cachedConfig(), configWithKeys());

    const QString binh = QStringLiteral("@binh:hs1.example");
    signedIn = binh;
    // The configuration in memory is the first user's, so the second sees defaults until a load of
    // their own.
    EXPECT_EQ(service.cachedConfig(), AIConfig());
    const AIConfig ofBinh = configWithKeys().copyWith({.apiKey = QStringLiteral("sk-binh")});
    secure.values.insert(service.secureKey(binh), QStringLiteral(R"({"provider":"openai","primary":"sk-binh"})"));
    storePreferences(ofBinh.copyWith({.backups = QList<AIProviderBackup>()}), binh);
    // Called without a user, currentConfig() loads for the signed-in one and leaves the result in
    // memory for cachedConfig().
    EXPECT_EQ(awaitTask(service.currentConfig()).apiKey, QStringLiteral("sk-binh"));
    EXPECT_EQ(service.cachedConfig().apiKey, QStringLiteral("sk-binh"));

    signedIn = std::nullopt;
    EXPECT_EQ(service.cachedConfig(), AIConfig());
    // A user named in the call is served even when nobody is signed in.
    EXPECT_EQ(awaitTask(service.currentConfig(kAn)), configWithKeys());
}

TEST_F(AIConfigServiceTest, TheMaskShowsOnlyTheEndsOfTheGatewayKey)
{
    // Seven characters at the front and six at the back stay readable, with twelve bullets
    // (U+2022) between them.
    EXPECT_EQ(AIConfigService::maskApiKey(), QStringLiteral("gw-0123") + QString(12, QChar(0x2022)) + QStringLiteral("abcdef"));
}

} // namespace
} // namespace tessaly::core

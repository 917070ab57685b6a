/*
 * Drives the shared ChatPreferencesService against a temporary store and records what it
 * publishes. Tests write raw JSON under a user's key, load that user, and compare the returned
 * value, the current value and the published sequence. Loading makes a user current, and the
 * service also keeps a cached value per user. That state outlives a single test, so the fixture
 * clears it on both sides.
 */
#include "core/services/chat_preferences_service.h"
#include "core/utils/debug_console.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessaly::core {
namespace {

const std::optional<QString> kAlice = QStringLiteral("@alice:hs.example");
const std::optional<QString> kBob = QStringLiteral("@bob.smith-2:hs.example");

class ChatPreferencesServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before connecting, so that the defaults published by the clearing do not land in
        // the list.
        service.clearCache();
        connection_ = QObject::connect(&service, &ChatPreferencesService::changes,
                                       [this](const ChatPreferences& p) { published.push_back(p); });
        published.clear();
    }
    void TearDown() override
    {
        // The slot writes to this fixture, so it must be cut off before the clearing publishes
        // again and before the fixture is destroyed.
        QObject::disconnect(connection_);
        service.clearCache();
    }

    // Writes past the service, so its cache does not notice; tests use this to make the stored and
    // the cached value differ.
    void store(const std::optional<QString>& user, const QString& text) const
    {
        prefs.store().setString(ChatPreferencesService::storageKeyFor(user), text);
    }

    testing::TemporaryPreferences prefs;
    ChatPreferencesService& service = ChatPreferencesService::instance();
    std::vector<ChatPreferences> published;

private:
    QMetaObject::Connection connection_;
};

TEST(ChatPreferencesStorageKeyTest, MapsEveryCharacterOutsideTheSafeSetToAnUnderscore)
{
    struct Case {
        std::optional<QString> userId;
        const char* key;
    };
    // The id is trimmed first, and a blank or absent one becomes default. Letters, digits and
    // underscores stay, and case is kept. Replacement goes by UTF-16 unit, not by UTF-8 byte: in
    // the third id the @, the accented letter and the colon give three underscores, which follow
    // the one that ends the prefix.
    const Case cases[] = {
        {QStringLiteral("@bob.smith-2:hs.example"), "veska_chat_preferences_v1__bob_smith_2_hs_example"},
        {QStringLiteral("  @a_B:x  "), "veska_chat_preferences_v1__a_B_x"},
        {QStringLiteral("@ư:x"), "veska_chat_preferences_v1____x"},
        {QStringLiteral("   "), "veska_chat_preferences_v1_default"},
        {std::nullopt, "veska_chat_preferences_v1_default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChatPreferencesService::storageKeyFor(c.userId), QString::fromUtf8(c.key));
}

TEST_F(ChatPreferencesServiceTest, LoadingAnotherUserPublishesItsCachedValueAtOnceThenItsStoredValue)
{
    store(kAlice, QStringLiteral(R"({"twelve_hour_time":true})"));
    store(kBob, QStringLiteral(R"({"big_emoji":false})"));
    testing::awaitTask(service.loadForUser(kAlice));
    testing::awaitTask(service.loadForUser(kBob));
    ASSERT_FALSE(service.current().enableBigEmoji);

    // Bob's stored value changed since it was cached.
    store(kBob, QStringLiteral(R"({"show_typing":false})"));
    published.clear();
    const ChatPreferences alice = testing::awaitTask(service.loadForUser(kAlice));
    EXPECT_TRUE(alice.twelveHourTime);
    published.clear();
    const ChatPreferences bob = testing::awaitTask(service.loadForUser(kBob));
    // Two publications: the cached value, then the one read from the store.
    ASSERT_EQ(published.size(), 2u);
    EXPECT_FALSE(published[0].enableBigEmoji) << "the cached value comes first";
    EXPECT_EQ(published[1], bob);
    EXPECT_FALSE(bob.showTypingNotifications);
    // Entries missing from the stored text come from the defaults and not from the cached value,
    // so big emoji is on again.
    EXPECT_TRUE(bob.enableBigEmoji);
    EXPECT_EQ(service.current(), bob);
}

TEST_F(ChatPreferencesServiceTest, UnreadableStoredTextFallsBackToTheCachedValue)
{
    store(kAlice, QStringLiteral(R"({"ctrl_enter_to_send":true})"));
    testing::awaitTask(service.loadForUser(kAlice));
    // Text that does not parse leaves the value of the earlier load in force and writes one
    // warning line to the console.
    store(kAlice, QStringLiteral("{not json"));
    const DebugConsoleCapture console;
    const ChatPreferences loaded = testing::awaitTask(service.loadForUser(kAlice));
    EXPECT_TRUE(loaded.ctrlEnterToSend);
    ASSERT_EQ(console.lines().size(), 1);
    EXPECT_EQ(console.lines().front(), QStringLiteral("⚠️ Không đọc được tuỳ chọn trò chuyện: parse_error"));
}

TEST_F(ChatPreferencesServiceTest, JsonThatIsNoObjectGivesTheDefaults)
{
    // The first two parse as JSON but are no objects, so they lead to the defaults without
    // counting as a parse error.
    for (const QString& stored : {QStringLiteral("[1]"), QStringLiteral("true"), QString()}) {
        store(kAlice, stored);
        EXPECT_EQ(testing::awaitTask(service.loadForUser(kAlice)), ChatPreferences{}) << stored.toStdString();
    }
}

TEST_F(ChatPreferencesServiceTest, UpdateStoresForTheGivenUserAndPublishesOnlyForTheCurrentOne)
{
    testing::awaitTask(service.loadForUser(kAlice));
    published.clear();
    const ChatPreferences forBob = ChatPreferences{}.copyWith({.showRedactions = false});
    // Bob is not current, so his value is stored but neither published nor made current.
    service.update(forBob, kBob);
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(service.current(), ChatPreferences{});

    const ChatPreferences forAlice = ChatPreferences{}.copyWith({.twelveHourTime = true});
    // Without a user the update goes to the current one, here Alice from the load above.
    service.update(forAlice);
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(service.current(), forAlice);

    // A second store opened on the same path sees both values, so update has written them out by
    // the time it returns.
    const platform::PreferencesStore reopened(prefs.path());
    EXPECT_EQ(reopened.getString(ChatPreferencesService::storageKeyFor(kBob)),
              QString::fromStdString(forBob.toJson().dump()));
    EXPECT_EQ(reopened.getString(ChatPreferencesService::storageKeyFor(kAlice)),
              QString::fromStdString(forAlice.toJson().dump()));
}

TEST_F(ChatPreferencesServiceTest, UpdateWithoutAnyUserMakesTheDefaultKeyCurrent)
{
    // The fixture's clearing left no current user, so the value goes under the key that an absent
    // user id maps to.
    const ChatPreferences value = ChatPreferences{}.copyWith({.alwaysShowTimestamps = true});
    service.update(value);
    EXPECT_EQ(service.current(), value);
    EXPECT_EQ(prefs.store().getString(QStringLiteral("veska_chat_preferences_v1_default")),
              QString::fromStdString(value.toJson().dump()));
}

TEST_F(ChatPreferencesServiceTest, ClearCachePublishesTheDefaultsAndTheNextLoadReadsTheStore)
{
    store(kAlice, QStringLiteral(R"({"show_join_leaves":false})"));
    testing::awaitTask(service.loadForUser(kAlice));
    store(kAlice, QStringLiteral(R"({"show_avatar_changes":false})"));
    published.clear();
    service.clearCache();
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0], ChatPreferences{});

    const ChatPreferences reloaded = testing::awaitTask(service.loadForUser(kAlice));
    // True because the new stored text does not mention it; false here would mean that the value
    // cached before the clearing had survived.
    EXPECT_TRUE(reloaded.showJoinLeaves);
    EXPECT_FALSE(reloaded.showAvatarChanges);
    EXPECT_EQ(published.front(), ChatPreferences{}) << "nothing cached any more";
}

} // namespace
} // namespace tessaly::core

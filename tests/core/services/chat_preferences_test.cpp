/*
 * Checks the preferences value type: its JSON form, its tolerant reading, copying with changes,
 * equality and hashing. toJson and fromJson form a round trip, and copyWith builds the expected
 * values for the other tests. No service or store takes part.
 */
#include "core/services/chat_preferences.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

TEST(ChatPreferencesTest, WritesAllElevenKeysInTheirFixedOrderWithTheDefaults)
{
    // Compares the dumped text, so key order counts as well as content. The alias is an
    // ordered_json, which keeps keys in insertion order where plain nlohmann::json would sort
    // them.
    EXPECT_EQ(ChatPreferences{}.toJson().dump(),
              R"({"send_typing":true,"show_typing":true,"twelve_hour_time":false,)"
              R"("always_show_timestamps":false,"show_read_receipts":true,"show_join_leaves":true,)"
              R"("show_displayname_changes":true,"show_avatar_changes":true,"show_redactions":true,)"
              R"("big_emoji":true,"ctrl_enter_to_send":false})");
}

TEST(ChatPreferencesTest, ReadsEachEntryAloneAndFallsBackPerWronglyTypedEntry)
{
    struct Case {
        const char* stored;
        ChatPreferences expected;
    };
    const ChatPreferences defaults;
    // A wrongly typed entry costs only itself. In the third case big_emoji is the number 0, not a
    // boolean, and stays true, while the two valid entries beside it are taken over. A document
    // that is no object gives the defaults.
    const Case cases[] = {
        {R"({"twelve_hour_time":"yes"})", defaults},
        {R"({"ctrl_enter_to_send":true})", defaults.copyWith({.ctrlEnterToSend = true})},
        {R"({"send_typing":false,"big_emoji":0,"show_redactions":false})",
         defaults.copyWith({.sendTypingNotifications = false, .showRedactions = false})},
        {R"([true])", defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ChatPreferences::fromJson(Json::parse(c.stored)), c.expected);
    }
}

TEST(ChatPreferencesTest, RoundTripsThroughItsJson)
{
    // Designated initialisers have to follow the order in which the fields are declared, so a new
    // one cannot simply go at the end.
    const ChatPreferences changed = ChatPreferences{}.copyWith(
        {.twelveHourTime = true, .showJoinLeaves = false, .showAvatarChanges = false, .ctrlEnterToSend = true});
    EXPECT_EQ(ChatPreferences::fromJson(changed.toJson()), changed);
    // Rules out that the round trip passes merely because copyWith gave back the defaults.
    EXPECT_NE(changed, ChatPreferences{});
}

TEST(ChatPreferencesTest, CopyWithKeepsWhatItIsNotGiven)
{
    // The first change must survive the second copyWith, which does not name it.
    const ChatPreferences base = ChatPreferences{}.copyWith({.showReadReceipts = false});
    const ChatPreferences next = base.copyWith({.alwaysShowTimestamps = true});
    EXPECT_FALSE(next.showReadReceipts);
    EXPECT_TRUE(next.alwaysShowTimestamps);
    EXPECT_TRUE(next.showTypingNotifications);
}

TEST(ChatPreferencesTest, EqualValuesBuiltSeparatelyHashAlike)
{
    const ChatPreferences a = ChatPreferences{}.copyWith({.enableBigEmoji = false});
    // Built by assignment instead of copyWith, so equality and hash can depend only on the field
    // values.
    ChatPreferences b;
    b.enableBigEmoji = false;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(qHash(a), qHash(ChatPreferences{}));
}

} // namespace
} // namespace tessaly::core

/*
 * Runs friendReadableName over a table of member states and user ids, and friendLocalpart over
 * three ids. The member() helper builds the state events that the table feeds in. Plain value
 * checks: no client, server or event loop takes part.
 */
#include "features/contacts/models/friend_names.h"

#include <gtest/gtest.h>

namespace tessaly::features::contacts {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::StoredEvent;

StoredEvent member(Json content, Json unsignedData = Json::object())
{
    StoredEvent event;
    event.type = "m.room.member";
    event.content = std::move(content);
    event.unsignedData = std::move(unsignedData);
    return event;
}

TEST(FriendNamesTest, TheComputedNameUnlessItLooksLikeAnIdOrAKey)
{
    struct Case {
        const char* what;
        std::optional<StoredEvent> state;
        const char* userId;
        const char* expected;
    };
    // The two fallbacks differ in form. Without any name the localpart is split at its underscore
    // and capitalised, so @le_minh:x gives "Le Minh". A name that looks like an id or a key gives
    // the localpart as it stands, so @binh_le:x gives "binh_le" and the last row keeps
    // "key=value".
    const Case cases[] = {
        {"the display name", member({{"membership", "join"}, {"displayname", "Trần Thu Hà"}}), "@ha:x", "Trần Thu Hà"},
        {"no member state", std::nullopt, "@tran_van_an:x", "Tran Van An"},
        {"an empty name", member({{"membership", "join"}, {"displayname", ""}}), "@le_minh:x", "Le Minh"},
        {"a name that starts with @", member({{"membership", "join"}, {"displayname", "@binh:x"}}), "@binh_le:x",
         "binh_le"},
        {"a name with =", member({{"membership", "join"}, {"displayname", "a=b"}}), "@chi:x", "chi"},
        {"a member who left keeps his earlier name",
         member({{"membership", "leave"}}, {{"prev_content", {{"membership", "join"}, {"displayname", "Cũ"}}}}),
         "@cu:x", "Cũ"},
        {"a joined member without a name does not borrow the earlier one",
         member({{"membership", "join"}}, {{"prev_content", {{"displayname", "Cũ"}}}}), "@moi_den:x", "Moi Den"},
        {"a localpart that reads as a key", std::nullopt, "@key=value:x", "key=value"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(friendReadableName(c.state, QString::fromUtf8(c.userId)), QString::fromUtf8(c.expected)) << c.what;
}

TEST(FriendNamesTest, TheLocalpartIsWhatComesBeforeTheFirstColonWithoutAnyAt)
{
    EXPECT_EQ(friendLocalpart(QStringLiteral("@an:veska.test")), QStringLiteral("an"));
    // Cutting at the first colon leaves "@a@b", and dropping both @ signs leaves "ab"; the colon
    // before the port plays no part.
    EXPECT_EQ(friendLocalpart(QStringLiteral("@a@b:x:8448")), QStringLiteral("ab"));
    EXPECT_EQ(friendLocalpart(QStringLiteral("plain")), QStringLiteral("plain"));
}

} // namespace
} // namespace tessaly::features::contacts

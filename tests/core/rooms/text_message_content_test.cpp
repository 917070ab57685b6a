/*
 * Checks how typed text becomes message content with mentions, and how received content is tested
 * for a mention of a user. Most cases call the payload builder with a fixed member list; one goes
 * through a synced room to cover the member names and the finished event JSON.
 */
#include "core/rooms/text_message_content.h"
#include "tests/core/rooms/synced_rooms.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// "Anna" is the beginning of "Anna Bảo", so the longer name has to be tried first. "@me:x" is
// passed as the sender in the tests.
const std::vector<MentionCandidate> kMembers{{QStringLiteral("@anna:x"), QStringLiteral("Anna")},
                                             {QStringLiteral("@annabao:x"), QStringLiteral("Anna Bảo")},
                                             {QStringLiteral("@me:x"), QStringLiteral("Tôi")}};

struct MentionCase {
    const char* text;
    const char* plain;
    const char* html;
    QStringList userIds;
    bool room;
};

TEST(MentionPayloadTest, MentionsAndRoomKeywords)
{
    // Member names and room keywords end differently: "@Annabelle" links "Anna" and leaves "belle"
    // as text, while "@allan" is not taken for "@all". An "@" right after a letter, as in an
    // e-mail address, starts no mention. The sender's own name is linked but not added to the user
    // ids.
    const MentionCase cases[] = {
        {"chào @anna bảo!", "chào @Anna Bảo!", R"(chào <a href="https://matrix.to/#/@annabao:x">Anna Bảo</a>!)",
         {QStringLiteral("@annabao:x")}, false},
        {"@Annabelle", "@Annabelle", R"(<a href="https://matrix.to/#/@anna:x">Anna</a>belle)", {QStringLiteral("@anna:x")},
         false},
        {"a@anna.vn", "a@anna.vn", "a@anna.vn", {}, false},
        {"(@all) họp", "(@room) họp", "(@room) họp", {}, true},
        {"@tất cả nhé", "@room nhé", "@room nhé", {}, true},
        {"@Everyone!", "@room!", "@room!", {}, true},
        {"@allan", "@allan", "@allan", {}, false},
        {"@tôi nhớ", "@Tôi nhớ", R"(<a href="https://matrix.to/#/@me:x">Tôi</a> nhớ)", {}, false},
        {"<b>&\"x\"</b> @", "<b>&\"x\"</b> @", "&lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt; @", {}, false},
        {"@ai đó", "@ai đó", "@ai đó", {}, false},
    };
    for (const MentionCase& c : cases) {
        const MatrixMentionPayload payload = buildMentionPayload(kMembers, QStringLiteral("@me:x"), QString::fromUtf8(c.text));
        EXPECT_EQ(payload.plainText, QString::fromUtf8(c.plain)) << c.text;
        EXPECT_EQ(payload.htmlText, QString::fromUtf8(c.html)) << c.text;
        EXPECT_EQ(payload.userIds, c.userIds) << c.text;
        EXPECT_EQ(payload.mentionsRoom, c.room) << c.text;
    }
}

TEST(MentionPayloadTest, TheContentCarriesTheMentionsBlock)
{
    testing::SyncedRooms rooms;
    // The spaces around the second name are deliberate: body and link are expected to show "An".
    const auto room = rooms.sync("!r:x", Json{{"state", {{"events", Json::array({
        testing::memberEvent("$1", "@me:x", {{"membership", "join"}, {"displayname", "Tôi"}}),
        testing::memberEvent("$2", "@an:x", {{"membership", "join"}, {"displayname", " An "}})})}}}});
    const Json everyone = buildTextContent(room, QStringLiteral("@me:x"), QStringLiteral("@tất cả và @an")).toEventContent();
    EXPECT_EQ(everyone, Json::parse(R"({"msgtype":"m.text","body":"@room và @An","format":"org.matrix.custom.html",
        "formatted_body":"@room và <a href=\"https://matrix.to/#/@an:x\">An</a>",
        "m.mentions":{"room":true,"user_ids":["@an:x"]}})"));
    // The extra fields win over the built ones, so the body becomes "x". Mentioning only oneself
    // still writes the mentions block, but empty.
    const Json plain = buildTextContent(room, QStringLiteral("@me:x"), QStringLiteral("@Tôi thôi"))
                           .toEventContent(Json{{"m.relates_to", {{"m.in_reply_to", {{"event_id", "$q"}}}}}, {"body", "x"}});
    EXPECT_EQ(plain["m.mentions"], Json::object());
    EXPECT_EQ(plain["body"], "x");
    EXPECT_TRUE(plain.contains("m.relates_to"));
}

TEST(MentionsUserTest, ReadsTheMentionsBlockAndTheBody)
{
    // The body counts even when the mentions block is present and empty. A room mention covers
    // every user, and a block or body of the wrong type reads as no mention.
    const struct {
        Json content;
        bool mentioned;
    } cases[] = {
        {{{"body", "Chào"}, {"m.mentions", {{"user_ids", {"@an:x"}}}}}, true},
        {{{"body", "Chào"}, {"m.mentions", {{"user_ids", {"@lan:x"}}}}}, false},
        {{{"body", "Chào cả nhóm"}, {"m.mentions", {{"room", true}}}}, true},
        {{{"body", "Hỏi @an:x nhé"}, {"m.mentions", Json::object()}}, true},
        {{{"body", "Hỏi @an:x nhé"}}, true},
        {{{"body", "Chào"}, {"m.mentions", "not a map"}}, false},
        {{{"body", 7}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mentionsUser(c.content, QStringLiteral("@an:x")), c.mentioned) << c.content.dump();
}

} // namespace
} // namespace tessaly::core

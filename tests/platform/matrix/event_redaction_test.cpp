/*
 * Checks what redaction leaves of an event, with literal events and no server. The first test
 * covers the content rules type by type; the others redact whole events and look at the record of
 * the redaction and at the trace that an encrypted reaction keeps. redactEvent() changes its
 * target in place and returns whether it did so, which the tests rely on when they redact twice or
 * reuse one redaction.
 */
#include "platform/matrix/event_redaction.h"

#include <gtest/gtest.h>

namespace tessaly::platform::matrix {
namespace {

using Json = nlohmann::ordered_json;

TEST(EventRedactionTest, ContentKeepsOnlyWhatTheRoomRulesOfItsTypeNeed)
{
    // Each row gives a type, its content and what must be left. A message or topic loses
    // everything, while m.room.create keeps even the unknown "extra". The invite row shows a
    // nested cut: third_party_invite stays but loses its display_name.
    const struct {
        const char* type;
        const char* content;
        const char* kept;
    } cases[] = {
        {"m.room.message", R"({"msgtype": "m.text", "body": "hi"})", "{}"},
        {"m.room.topic", R"({"topic": "t"})", "{}"},
        {"m.room.member",
         R"({"membership": "join", "displayname": "Ann", "avatar_url": "mxc://a/b",
             "join_authorised_via_users_server": "@s:x"})",
         R"({"membership": "join", "join_authorised_via_users_server": "@s:x"})"},
        {"m.room.member",
         R"({"membership": "invite", "is_direct": true,
             "third_party_invite": {"display_name": "A", "signed": {"mxid": "@a:x", "token": "t"}}})",
         R"({"membership": "invite", "third_party_invite": {"signed": {"mxid": "@a:x", "token": "t"}}})"},
        {"m.room.create", R"({"creator": "@a:x", "room_version": "11", "m.federate": false, "extra": 1})",
         R"({"creator": "@a:x", "room_version": "11", "m.federate": false, "extra": 1})"},
        {"m.room.join_rules", R"({"join_rule": "restricted", "allow": [{"type": "m.room_membership"}], "x": 1})",
         R"({"join_rule": "restricted", "allow": [{"type": "m.room_membership"}]})"},
        {"m.room.power_levels",
         R"({"ban": 50, "events": {"m.room.name": 50}, "events_default": 0, "invite": 0, "kick": 50, "redact": 50,
             "state_default": 50, "users": {"@a:x": 100}, "users_default": 0, "notifications": {"room": 50}})",
         R"({"ban": 50, "events": {"m.room.name": 50}, "events_default": 0, "invite": 0, "kick": 50, "redact": 50,
             "state_default": 50, "users": {"@a:x": 100}, "users_default": 0})"},
        {"m.room.history_visibility", R"({"history_visibility": "joined", "x": 1})",
         R"({"history_visibility": "joined"})"},
    };
    // ordered_json compares members in their order too, so a kept object lists them in the order
    // of its content.
    for (const auto& c : cases)
        EXPECT_EQ(redactedContent(c.type, Json::parse(c.content)), Json::parse(c.kept)) << c.type << " " << c.content;
}

TEST(EventRedactionTest, TheRedactedEventRecordsItsRedactionOnce)
{
    // The last field names the event being redacted: empty here, and "$m", this event's id, in the
    // redaction below.
    StoredEvent target{"$m", "m.room.message", "@a:x", 1, std::nullopt, {{"body", "hi"}}, std::nullopt,
                       {{"age", 5}}, std::nullopt};
    const StoredEvent first{"$r1", "m.room.redaction", "@b:x", 2, std::nullopt, {{"reason", "spam"}}, std::nullopt,
                            Json::object(), "$m"};
    ASSERT_TRUE(redactEvent(target, first));
    EXPECT_EQ(target.content, Json::object());
    // Data that was in the unsigned part before stays beside the new record.
    EXPECT_EQ(target.unsignedData["age"], 5);
    EXPECT_EQ(target.unsignedData["redacted_because"],
              (Json{{"event_id", "$r1"}, {"sender", "@b:x"}, {"type", "m.room.redaction"}, {"origin_server_ts", 2},
                    {"content", {{"reason", "spam"}}}, {"redacts", "$m"}}));

    // A copy that differs in its id alone. It must be refused, and "$r1" must remain the recorded
    // redaction.
    StoredEvent second = first;
    second.eventId = "$r2";
    EXPECT_FALSE(redactEvent(target, second));
    EXPECT_EQ(target.unsignedData["redacted_because"]["event_id"], "$r1");
}

TEST(EventRedactionTest, AnEncryptedReactionStaysKnownAsOneOnceRedacted)
{
    const StoredEvent redaction{"$r", "m.room.redaction", "@a:x", 2, std::nullopt, Json::object(), std::nullopt,
                                Json::object(), "$e"};
    // The rows vary one condition at a time: another relation type, no relation, and an annotation
    // on an event that isn't encrypted. Just the first row, encrypted and an annotation, counts as
    // a reaction.
    const struct {
        const char* type;
        const char* content;
        bool reaction;
    } cases[] = {
        {"m.room.encrypted",
         R"({"algorithm": "m.megolm.v1.aes-sha2", "ciphertext": "AwgA",
             "m.relates_to": {"rel_type": "m.annotation", "event_id": "$m", "key": "x"}})",
         true},
        {"m.room.encrypted",
         R"({"algorithm": "m.megolm.v1.aes-sha2", "ciphertext": "AwgA",
             "m.relates_to": {"rel_type": "m.thread", "event_id": "$m"}})",
         false},
        {"m.room.encrypted", R"({"algorithm": "m.megolm.v1.aes-sha2", "ciphertext": "AwgA"})", false},
        {"m.room.message", R"({"body": "x", "m.relates_to": {"rel_type": "m.annotation", "event_id": "$m"}})", false},
    };
    for (const auto& c : cases) {
        // Built anew for each row, because redactEvent() changes it; the redaction is constant and
        // shared.
        StoredEvent target{"$e", c.type, "@a:x", 1, std::nullopt, Json::parse(c.content), std::nullopt,
                           Json::object(), std::nullopt};
        ASSERT_TRUE(redactEvent(target, redaction));
        // Asked after the redaction, so the answer has to come from what redaction kept. The event
        // id and key of the relation are gone by then.
        EXPECT_EQ(isEncryptedAnnotation(target), c.reaction) << c.type << " " << c.content;
        // Nothing but the relation type is left of it.
        const Json kept = c.reaction ? Json{{"m.relates_to", {{"rel_type", "m.annotation"}}}} : Json::object();
        EXPECT_EQ(target.content, kept) << c.content;
    }
}

} // namespace
} // namespace tessaly::platform::matrix

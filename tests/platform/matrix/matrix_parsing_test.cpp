/*
 * Feeds literal JSON bodies and id strings to the Matrix parsers and validators and compares the
 * typed results. The tests share no state; several walk a table of cases and stream the input into
 * the assertion, so a failure names the row that broke. Bad input has two expected outcomes: a
 * MatrixError whose kind tells the cause, or a lenient reading in which the unusable part is
 * dropped or replaced by a default.
 */
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_ids.h"
#include "platform/matrix/sync_changes.h"
#include "platform/matrix/uia_state.h"

#include <gtest/gtest.h>

namespace tessaly::platform::matrix {
namespace {

using Json = nlohmann::ordered_json;

TEST(MatrixErrorTest, ReadsTheStandardErrorBody)
{
    const MatrixError error = MatrixError::fromResponse(
        429, R"({"errcode":"M_LIMIT_EXCEEDED","error":"Too many requests","retry_after_ms":2000})");
    EXPECT_EQ(error.kind(), MatrixError::Kind::Server);
    EXPECT_EQ(error.errcode(), "M_LIMIT_EXCEEDED");
    EXPECT_EQ(error.httpStatus(), 429);
    EXPECT_EQ(error.retryAfterMs(), 2000);
    // what() joins the errcode and the server's text with a colon and a space.
    EXPECT_STREQ(error.what(), "M_LIMIT_EXCEEDED: Too many requests");
}

TEST(MatrixErrorTest, BodiesThatAreNotMatrixErrorsStillGiveAnError)
{
    // Four ways to lack a usable errcode: not JSON, JSON but no object, nothing at all, and an
    // object whose fields have the wrong types. The last one also shows that a textual
    // retry_after_ms gives no delay instead of an exception.
    for (const QByteArray& body : {QByteArray("<html>502</html>"), QByteArray("[1,2]"), QByteArray(),
                                  QByteArray(R"({"errcode":5,"retry_after_ms":"soon"})")}) {
        const MatrixError error = MatrixError::fromResponse(502, body);
        EXPECT_EQ(error.errcode(), "M_UNKNOWN") << body.constData();
        EXPECT_EQ(error.httpStatus(), 502);
        EXPECT_FALSE(error.retryAfterMs().has_value());
        // The raw body is kept even when nothing could be read from it, so a caller can still log
        // what the server or a proxy answered.
        EXPECT_EQ(error.body(), body);
    }
}

TEST(MatrixErrorTest, OnlyTheServersM_NOT_FOUNDIsNotFound)
{
    // The errcode decides, not the HTTP status: 400 with M_NOT_FOUND counts, while 404 with an
    // HTML page or M_UNRECOGNIZED does not. The last row carries the code merely as the text of a
    // runtime_error, so matching on what() would wrongly accept it.
    const struct {
        const char* what;
        std::exception_ptr error;
        bool notFound;
    } cases[] = {
        {"404 M_NOT_FOUND",
         std::make_exception_ptr(MatrixError::fromResponse(404, R"({"errcode":"M_NOT_FOUND","error":"No backup"})")),
         true},
        {"M_NOT_FOUND under another status",
         std::make_exception_ptr(MatrixError::fromResponse(400, R"({"errcode":"M_NOT_FOUND"})")), true},
        {"404 from a proxy", std::make_exception_ptr(MatrixError::fromResponse(404, "<html>Not Found</html>")), false},
        {"404 of a missing endpoint",
         std::make_exception_ptr(MatrixError::fromResponse(404, R"({"errcode":"M_UNRECOGNIZED"})")), false},
        {"403", std::make_exception_ptr(MatrixError::fromResponse(403, R"({"errcode":"M_FORBIDDEN"})")), false},
        {"malformed answer", std::make_exception_ptr(MatrixError::malformed("no version")), false},
        {"other exception", std::make_exception_ptr(std::runtime_error("M_NOT_FOUND")), false},
    };
    for (const auto& c : cases) {
        try {
            // The pointer keeps the concrete type, and catching by reference to std::exception
            // avoids slicing. isNotFound thus gets a base reference and has to find out by itself
            // whether a MatrixError is behind it.
            std::rethrow_exception(c.error);
        } catch (const std::exception& error) {
            EXPECT_EQ(isNotFound(error), c.notFound) << c.what;
        }
    }
}

struct IdCase {
    const char* id;
    bool user;
    bool room;
    bool alias;
    bool event;
};

TEST(MatrixIdsTest, ClassifiesIds)
{
    // The sigil picks the kind, and the rest must fit it. A user id needs text on both sides of
    // the colon and may end in a port, whereas a room id may do without a server, as "!opaqueid"
    // shows. A sigil on its own, a space or a trailing newline makes the id invalid for all four
    // checks.
    const IdCase cases[] = {
        {"@alice:example.org", true, false, false, false},
        {"@alice:example.org:8448", true, false, false, false},
        {"!abc:example.org", false, true, false, false},
        {"!opaqueid", false, true, false, false},
        {"#room:example.org", false, false, true, false},
        {"$event", false, false, false, true},
        {"@alice", false, false, false, false},
        {"@:example.org", false, false, false, false},
        {"@alice:", false, false, false, false},
        {"!", false, false, false, false},
        {"$", false, false, false, false},
        {"!ab c:example.org", false, false, false, false},
        {"$abc\n", false, false, false, false},
        {"", false, false, false, false},
        {"alice:example.org", false, false, false, false},
    };
    for (const IdCase& c : cases) {
        EXPECT_EQ(isValidUserId(c.id), c.user) << c.id;
        EXPECT_EQ(isValidRoomId(c.id), c.room) << c.id;
        EXPECT_EQ(isValidRoomAlias(c.id), c.alias) << c.id;
        EXPECT_EQ(isValidEventId(c.id), c.event) << c.id;
    }
    // The sigil plus 300 letters makes 301 characters of an otherwise acceptable event id, so
    // length is what has to rule it out.
    EXPECT_FALSE(isValidEventId("$" + std::string(300, 'a')));
}

TEST(MatrixIdsTest, RequireThrowsATypedError)
{
    try {
        requireRoomId("#alias:example.org");
        // Reached when nothing was thrown; without it the test would pass silently although the
        // alias had been accepted.
        FAIL() << "an alias passed as a room id";
    } catch (const MatrixError& error) {
        EXPECT_EQ(error.kind(), MatrixError::Kind::InvalidArgument);
    }
    // The accepted id comes back as the return value, so a caller can check and use it in one
    // expression.
    EXPECT_EQ(requireRoomIdOrAlias("#alias:example.org"), "#alias:example.org");
}

TEST(UiaStateTest, ReportsFlowsCompletedStagesAndTheNextStage)
{
    const Json body = Json::parse(R"({
        "flows": [{"stages": ["m.login.recaptcha", "m.login.dummy"]},
                  {"stages": ["m.login.email.identity", "m.login.terms", "m.login.dummy"]}],
        "completed": ["m.login.email.identity"],
        "session": "xyz",
        "params": {"m.login.terms": {"policies": {}}},
        "errcode": "M_FORBIDDEN"})");
    const UiaState state = UiaState::parse(body);
    ASSERT_EQ(state.flows.size(), 2u);
    EXPECT_EQ(state.flows[1].size(), 3u);
    EXPECT_EQ(state.completed, std::vector<std::string>{"m.login.email.identity"});
    EXPECT_EQ(state.session, "xyz");
    EXPECT_TRUE(state.params.contains("m.login.terms"));
    EXPECT_EQ(state.errcode, "M_FORBIDDEN");
    // With the email stage completed, the first flow does not fit, since it begins with the
    // recaptcha stage. The second begins with the email stage, so its following entry,
    // m.login.terms, is next.
    EXPECT_EQ(state.nextStage(), "m.login.terms");
}

TEST(UiaStateTest, NextStageEdgeCases)
{
    // Completed stages have to match the start of a flow in order. For stages a, b with b
    // completed, the flow does not begin with b, so there is no next stage, and a is not offered.
    // A finished flow and an empty flow list also give none.
    const struct {
        const char* body;
        std::optional<std::string> next;
    } cases[] = {
        {R"({"flows":[{"stages":["m.login.dummy"]}]})", "m.login.dummy"},
        {R"({"flows":[{"stages":["m.login.dummy"]}],"completed":["m.login.dummy"]})", std::nullopt},
        {R"({"flows":[{"stages":["a","b"]}],"completed":["b"]})", std::nullopt},
        {R"({"flows":[]})", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UiaState::parse(Json::parse(c.body)).nextStage(), c.next) << c.body;
}

TEST(UiaStateTest, MalformedBodiesAreRejected)
{
    for (const char* body : {R"({})", R"({"flows":{}})", R"({"flows":[{"stages":"a"}]})",
                             R"({"flows":[{"stages":[1]}]})", R"({"flows":[],"completed":"a"})", "[]"}) {
        try {
            // These bodies are valid JSON, so Json::parse succeeds and the expected MatrixError
            // comes from UiaState::parse. A JSON library exception would not match the handler
            // below and would fail the test.
            UiaState::parse(Json::parse(body));
            ADD_FAILURE() << "accepted " << body;
        } catch (const MatrixError& error) {
            EXPECT_EQ(error.kind(), MatrixError::Kind::MalformedResponse) << body;
        }
    }
}

TEST(SyncChangesTest, KeyCountsAreMissingOnlyWhenTheSyncLeavesThemOut)
{
    using Counts = std::map<std::string, long long>;
    // An absent count object and an empty one must stay apart: the first means this sync says
    // nothing about the keys, the second is a report that names no algorithm. Folding both into an
    // empty map would lose that difference.
    const struct {
        const char* sync;
        std::optional<Counts> counts;
    } cases[] = {
        {R"({"next_batch": "s1"})", std::nullopt},
        {R"({"next_batch": "s1", "device_one_time_keys_count": {}})", Counts{}},
        {R"({"next_batch": "s1", "device_one_time_keys_count": {"signed_curve25519": 3}})",
         Counts{{"signed_curve25519", 3}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SyncChanges::parse(Json::parse(c.sync)).oneTimeKeyCounts, c.counts) << c.sync;
}

TEST(SyncChangesTest, EventsKeepTheirUnsignedDataAndWhatARedactionRemoves)
{
    // The top-level redacts field wins over the one inside content, which is the fallback: "$top"
    // in the first row, "$inner" in the second. A number there is ignored, and a message event
    // gets no target even though its content has the field.
    const struct {
        const char* event;
        std::optional<std::string> redacts;
        const char* unsignedData;
    } cases[] = {
        {R"({"type": "m.room.redaction", "sender": "@a:x", "redacts": "$top", "content": {"redacts": "$inner"}})",
         "$top", "{}"},
        {R"({"type": "m.room.redaction", "sender": "@a:x", "content": {"redacts": "$inner"}})", "$inner", "{}"},
        {R"({"type": "m.room.redaction", "sender": "@a:x", "content": {"redacts": 5}})", std::nullopt, "{}"},
        {R"({"type": "m.room.message", "sender": "@a:x", "content": {"redacts": "$inner"}})", std::nullopt, "{}"},
        {R"({"type": "m.room.topic", "sender": "@a:x", "state_key": "", "content": {"topic": "new"},
             "unsigned": {"prev_content": {"topic": "old"}, "replaces_state": "$prev", "transaction_id": "t1"}})",
         std::nullopt, R"({"prev_content": {"topic": "old"}, "replaces_state": "$prev", "transaction_id": "t1"})"},
    };
    for (const auto& c : cases) {
        const StoredEvent event = parseEvent(Json::parse(c.event));
        EXPECT_EQ(event.redacts, c.redacts) << c.event;
        // Comparing parsed values leaves spacing out of it; an event without unsigned data is
        // expected to yield an empty object, not null.
        EXPECT_EQ(event.unsignedData, Json::parse(c.unsignedData)) << c.event;
    }
}

TEST(SyncChangesTest, ARoomKeepsTheContentOfItsReceiptEventsOnly)
{
    // Two good receipts are mixed with a typing event, a receipt whose content is a number and a
    // bare string. The bad entries have to be skipped without failing the sync, and the good ones
    // kept in arrival order.
    const Json sync = Json::parse(R"({"next_batch": "s1", "rooms": {"join": {"!r:x": {"ephemeral": {"events": [
        {"type": "m.typing", "content": {"user_ids": ["@a:x"]}},
        {"type": "m.receipt", "content": {"$e": {"m.read": {"@a:x": {"ts": 5, "thread_id": "main"}}}}},
        {"type": "m.receipt", "content": 7},
        "not an event",
        {"type": "m.receipt", "content": {"$f": {"m.read.private": {"@b:x": {"ts": 6}}}}}]}}}}})");
    const SyncChanges changes = SyncChanges::parse(sync);
    // A fatal assertion, because the line after next indexes the first room and must not run on an
    // empty list.
    ASSERT_EQ(changes.rooms.size(), 1);
    const std::vector<Json> expected{Json::parse(R"({"$e": {"m.read": {"@a:x": {"ts": 5, "thread_id": "main"}}}})"),
                                     Json::parse(R"({"$f": {"m.read.private": {"@b:x": {"ts": 6}}}})")};
    EXPECT_EQ(changes.rooms[0].receipts, expected);
}

TEST(SyncChangesTest, ARoomTakesTheUsersOfItsLastTypingEvent)
{
    // No value means no usable typing event arrived, while an empty list means that nobody is
    // typing any more. The third row shows the difference: the later event empties the list that
    // the earlier one had filled. Non-string entries such as 5 are dropped from the list.
    const struct {
        const char* ephemeral;
        std::optional<std::vector<std::string>> typing;
    } cases[] = {
        {R"({"events": [{"type": "m.receipt", "content": {}}]})", std::nullopt},
        {R"({"events": [{"type": "m.typing", "content": {"user_ids": ["@a:x", 5, "@b:x"]}}]})",
         std::vector<std::string>{"@a:x", "@b:x"}},
        {R"({"events": [{"type": "m.typing", "content": {"user_ids": ["@a:x"]}},
                        {"type": "m.typing", "content": {"user_ids": []}}]})",
         std::vector<std::string>{}},
        {R"({"events": [{"type": "m.typing", "content": 3}]})", std::nullopt},
    };
    for (const auto& c : cases) {
        // The four closing braces added at the end match the room, "join", "rooms" and the outer
        // object opened here.
        const Json sync = Json::parse(std::string(R"({"next_batch": "s1", "rooms": {"join": {"!r:x": {"ephemeral": )") +
                                      c.ephemeral + "}}}}");
        const SyncChanges changes = SyncChanges::parse(sync);
        ASSERT_EQ(changes.rooms.size(), 1);
        EXPECT_EQ(changes.rooms[0].typingUserIds, c.typing) << c.ephemeral;
    }
}

} // namespace
} // namespace tessaly::platform::matrix

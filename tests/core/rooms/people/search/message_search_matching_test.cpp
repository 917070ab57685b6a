/*
 * Checks the building blocks of message search with literal tables: how a query is normalised,
 * which text of a message's content is searched, and what a scan of one room finds. The scan tests
 * build events as JSON, feed them one by one to a RoomScan in the listed order, then read its
 * sorted hits and its oldest timestamp. Order is part of the input, since an edit or a redaction
 * may come before or after the message it targets. The fixture stores the members and the room
 * name from which the hits take their names.
 */
#include "core/rooms/people/search/message_search_service.h"
#include "core/rooms/people/search/room_scan.h"
#include "tests/core/rooms/stored_room_fixture.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using testing::roomEvent;
using testing::textEvent;

TEST(MessageSearchQuery, IsTrimmedAndNeedsTwoCharacters)
{
    // The length is taken after trimming, so " a " counts as one character and gives no query. The
    // inner space of "a b" stays.
    const struct {
        const char* query;
        std::optional<QString> normalized;
    } cases[] = {
        {"", std::nullopt},        {"   ", std::nullopt},         {" a ", std::nullopt},
        {"ab", QStringLiteral("ab")}, {"  họp \n", QStringLiteral("họp")}, {"a b", QStringLiteral("a b")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageSearchService::normalizeQuery(QString::fromUtf8(c.query)), c.normalized) << c.query;
}

TEST(MessageSearchBody, IsTheRenderedTextOfTextsAndCaptionsOnly)
{
    // A Matrix reply fallback: quoted lines led by the sender, a blank line, then the reply
    // itself. Cutting it leaves the last line, so a search does not find the quoted message again
    // in its answer.
    const std::string fallback = "> <@an:hs> câu hỏi cũ\n> dòng hai\n\ncâu trả lời";
    // An upload counts as captioned only when filename is present and differs from body; without
    // filename, the body is itself the file's name. The reply fallback stays when formatted_body
    // holds text and goes when that is missing or empty. The last case quotes without a sender in
    // its first line, so nothing is cut.
    const struct {
        const char* what;
        Json content;
        std::optional<QString> body;
    } cases[] = {
        {"text", {{"msgtype", "m.text"}, {"body", "  chào bạn  "}}, QStringLiteral("chào bạn")},
        {"notice", {{"msgtype", "m.notice"}, {"body", "thông báo"}}, QStringLiteral("thông báo")},
        {"emote", {{"msgtype", "m.emote"}, {"body", "vẫy tay"}}, QStringLiteral("vẫy tay")},
        {"no msgtype", {{"body", "chào"}}, std::nullopt},
        {"other msgtype", {{"msgtype", "m.location"}, {"body", "Hà Nội"}}, std::nullopt},
        {"blank text", {{"msgtype", "m.text"}, {"body", " \n "}}, std::nullopt},
        {"body not a text", {{"msgtype", "m.text"}, {"body", 5}}, std::nullopt},
        {"image with caption", {{"msgtype", "m.image"}, {"filename", "a.png"}, {"body", "ảnh kỷ niệm"}},
         QStringLiteral("ảnh kỷ niệm")},
        {"image named only", {{"msgtype", "m.image"}, {"filename", "a.png"}, {"body", "a.png"}}, std::nullopt},
        {"file without filename", {{"msgtype", "m.file"}, {"body", "báo cáo.pdf"}}, std::nullopt},
        {"reply fallback removed", {{"msgtype", "m.text"}, {"body", fallback}}, QStringLiteral("câu trả lời")},
        {"reply fallback kept beside html",
         {{"msgtype", "m.text"}, {"body", fallback}, {"format", "org.matrix.custom.html"}, {"formatted_body", "<p>x</p>"}},
         QString::fromStdString(fallback)},
        {"empty html removes it",
         {{"msgtype", "m.text"}, {"body", fallback}, {"format", "org.matrix.custom.html"}, {"formatted_body", ""}},
         QStringLiteral("câu trả lời")},
        {"a quote that is no fallback stays", {{"msgtype", "m.text"}, {"body", "> trích dẫn\n\nlời"}},
         QStringLiteral("> trích dẫn\n\nlời")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(searchableBody(c.content), c.body) << c.what;
}

platform::matrix::StoredEvent event(const Json& json)
{
    return platform::matrix::parseEvent(json);
}

Json edit(const std::string& id, const std::string& sender, long long ts, const std::string& target, Json newContent)
{
    return roomEvent(id, "m.room.message", sender, ts,
                     {{"msgtype", "m.text"},
                      {"body", "* sửa"},
                      {"m.new_content", std::move(newContent)},
                      {"m.relates_to", {{"rel_type", "m.replace"}, {"event_id", target}}}});
}

// keep: the content members a server kept (some keep the relation).
Json redacted(Json event, Json keep = Json::object())
{
    // Id, sender, type and time stay as they were, so the copy is recognised as the same event and
    // can follow the original in one scan.
    event["content"] = std::move(keep);
    event["unsigned"] = {{"redacted_because", {{"type", "m.room.redaction"}}}};
    return event;
}

Json newText(const std::string& body)
{
    return {{"msgtype", "m.text"}, {"body", body}};
}

// One room with two members; the events go to a scan in the order given.
class RoomScanTest : public ::testing::Test {
protected:
    // The query goes to the scan without normalizeQuery. An empty one therefore reaches it and
    // matches each message with a searchable body, so the edit cases do not depend on a search
    // word.
    RoomScan scanOf(const std::vector<Json>& events, const char* query)
    {
        const Json members = Json::array(
            {roomEvent("$m1", "m.room.member", "@an:hs", 1, {{"membership", "join"}, {"displayname", "An Nguyễn"}}, "@an:hs"),
             roomEvent("$m2", "m.room.member", "@binh:hs", 1, {{"membership", "join"}, {"displayname", "  "}}, "@binh:hs"),
             roomEvent("$n", "m.room.name", "@an:hs", 1, {{"name", "Nhóm dự án"}}, "")});
        // Only the state is stored here. The messages reach the scan through consider alone, so
        // these state events with time 1 do not affect its oldest timestamp.
        RoomScan scan(rooms_.join("!r:hs", {{"state", {{"events", members}}}}), QString::fromUtf8(query));
        for (const Json& json : events)
            scan.consider(event(json));
        return scan;
    }

    testing::StoredRooms rooms_;
};

TEST_F(RoomScanTest, FindsEachMessageByItsLatestValidEditAndNeverARedactedOne)
{
    // The two rejected edits, $e3 at 400 and $e4 at 500, are newer than the valid ones, so
    // accepting either would change the body found.
    const Json base = textEvent("$base", "@an:hs", 100, "bản nháp");
    const Json latest = edit("$e2", "@an:hs", 300, "$base", newText("lịch họp đã chốt"));
    const Json older = edit("$e1", "@an:hs", 200, "$base", newText("lịch họp dự kiến"));
    const Json byOther = edit("$e3", "@binh:hs", 400, "$base", newText("lịch họp giả mạo"));
    // Both this edit and $e2 are at 300; the tie is broken by event id, and $e2 wins over $e0.
    const Json sameTimeLowerId = edit("$e0", "@an:hs", 300, "$base", newText("lịch họp cùng giờ"));
    const Json noNewContent = roomEvent("$e4", "m.room.message", "@an:hs", 500,
                                        {{"msgtype", "m.text"}, {"body", "* x"},
                                         {"m.relates_to", {{"rel_type", "m.replace"}, {"event_id", "$base"}}}});
    const struct {
        const char* what;
        std::vector<Json> events;
        std::optional<QString> body;
    } cases[] = {
        {"the base alone", {base}, QStringLiteral("bản nháp")},
        {"newest edit, whatever the order", {latest, base, older}, QStringLiteral("lịch họp đã chốt")},
        {"edits before and after the base", {older, base, latest}, QStringLiteral("lịch họp đã chốt")},
        {"equal times: the higher event id", {base, sameTimeLowerId, latest}, QStringLiteral("lịch họp đã chốt")},
        {"another sender's edit is no edit", {base, byOther}, QStringLiteral("bản nháp")},
        {"an edit without new content is no edit", {base, noNewContent}, QStringLiteral("bản nháp")},
        {"an edit seen redacted is none", {base, older, redacted(latest)}, QStringLiteral("lịch họp dự kiến")},
        {"an edit redacted later falls back", {base, older, latest, redacted(latest)}, QStringLiteral("lịch họp dự kiến")},
        {"also when the relation was kept",
         {latest, base, older, redacted(latest, {{"m.relates_to", latest["content"]["m.relates_to"]}})},
         QStringLiteral("lịch họp dự kiến")},
        {"a redacted message is never found", {base, latest, redacted(base)}, std::nullopt},
        {"nor found again by a later edit", {redacted(base), older}, std::nullopt},
        {"an edit without its message finds nothing", {latest}, std::nullopt},
    };
    for (const auto& c : cases) {
        const QList<MessageSearchHit> hits = scanOf(c.events, "").sortedHits();
        // Fatal, because hits[0] below would be out of range. The first mismatch therefore also
        // ends the remaining cases.
        ASSERT_EQ(hits.size(), c.body ? 1 : 0) << c.what;
        if (c.body) {
            EXPECT_EQ(hits[0].body, *c.body) << c.what;
            // An edit changes the text only; the hit still points at the original message and its
            // place in time.
            EXPECT_EQ(hits[0].eventId, QStringLiteral("$base")) << c.what;
            EXPECT_EQ(hits[0].timestamp.toMSecsSinceEpoch(), 100) << c.what << ": the message's own time";
        }
    }
}

TEST_F(RoomScanTest, AHitCarriesItsRoomSenderTimeAndThreadRoot)
{
    // The unaccented, capitalised word here is found by the accented query, since matching ignores
    // case and diacritics.
    const Json inThread = roomEvent("$t", "m.room.message", "@binh:hs", 300,
                                    {{"msgtype", "m.text"}, {"body", "Hop trong luồng"},
                                     {"m.relates_to", {{"rel_type", "m.thread"}, {"event_id", "$root"}}}});
    const Json stranger = textEvent("$s", "strange-id", 50, "HỌP người lạ");
    RoomScan scan = scanOf({inThread, textEvent("$root", "@an:hs", 200, "Cuộc họp sáng"),
                            textEvent("$x", "@an:hs", 100, "không liên quan"), stranger},
                           "họp");
    const QList<MessageSearchHit> hits = scan.sortedHits();
    ASSERT_EQ(hits.size(), 3);
    EXPECT_EQ(hits[0], (MessageSearchHit{QStringLiteral("!r:hs"), QStringLiteral("$t"), QStringLiteral("binh"),
                                          QStringLiteral("Hop trong luồng"), QDateTime::fromMSecsSinceEpoch(300, Qt::UTC),
                                          QStringLiteral("$root"), QStringLiteral("Nhóm dự án")}))
        << "a blank display name gives the localpart";
    EXPECT_EQ(hits[1].senderName, QStringLiteral("An Nguyễn"));
    EXPECT_EQ(hits[1].threadRootId, std::nullopt);
    EXPECT_EQ(hits[2].senderName, QStringLiteral("strange-id")) << "an id without a localpart is shown whole";
    EXPECT_EQ(scan.oldestTimestamp(), QDateTime::fromMSecsSinceEpoch(50, Qt::UTC));
}

TEST_F(RoomScanTest, OnlyTextMessagesAreHitsButEveryEventCountsForTheOldestTime)
{
    // The query word sits in the ciphertext and, below, in a topic, and neither is message text.
    const Json encrypted = roomEvent("$enc", "m.room.encrypted", "@an:hs", 10,
                                     {{"algorithm", "m.megolm.v1.aes-sha2"}, {"ciphertext", "họp"}, {"session_id", "s"}});
    RoomScan scan = scanOf({textEvent("$a", "@an:hs", 100, "họp"), encrypted,
                            roomEvent("$topic", "m.room.topic", "@an:hs", 5, {{"topic", "họp"}}, "")},
                           "hop");
    ASSERT_EQ(scan.sortedHits().size(), 1);
    EXPECT_EQ(scan.sortedHits()[0].eventId, QStringLiteral("$a"));
    // The topic's time, 5, wins over 10 and 100: the value tells how far back the scan has read,
    // not how old its hits are.
    EXPECT_EQ(scan.oldestTimestamp(), QDateTime::fromMSecsSinceEpoch(5, Qt::UTC));
}

} // namespace
} // namespace tessaly::core

/*
 * Checks how account data JSON turns into the reminder and starred message lists and back again,
 * using plain function calls without a server. The reading tests feed hand-built JSON to the
 * readers and compare ids or fields; the writing tests build a content from records and then look
 * at it or read it back. Reminder tests pass one fixed time as the present, so what counts as
 * upcoming does not depend on when they run.
 */
#include "core/rooms/tasks/account_data_lists.h"
#include "tests/core/rooms/tasks/ids_of.h"

#include <gtest/gtest.h>
#include <limits>

namespace tessaly::core {
namespace {

using testing::idsOf;

using Json = nlohmann::ordered_json;

const QDateTime kNow(QDate(2024, 5, 6), QTime(9, 0));

Json reminderJson(const char* id, const Json& remindAt)
{
    return {{"id", id}, {"roomId", "!r:hs"}, {"eventId", "$e"}, {"remindAt", remindAt}};
}

// A negative count gives a time before kNow: inHours(-1) is 08:00 on that day and inHours(3) is
// 12:00.
std::string inHours(int hours)
{
    return kNow.addSecs(3600LL * hours).toString(Qt::ISODateWithMs).toStdString();
}

TEST(PersonalRemindersListTest, ReadsObjectsWithAReadableTimeAndListsTheUpcomingEarliestFirst)
{
    // Bad entries are handled in two ways. In "mixed", the number, the null time and the
    // unreadable time are skipped and the other three stay in stored order; "past" is still read,
    // and only the upcoming filter drops it. In the last case a numeric id empties the whole list,
    // including the good entry "a" before it.
    const struct {
        const char* name;
        std::optional<Json> content;
        QStringList stored;
        QStringList upcoming;
    } cases[] = {
        {"no account data", std::nullopt, {}, {}},
        {"no list", Json{{"reminders", "x"}}, {}, {}},
        {"mixed",
         Json{{"reminders",
               Json::array({reminderJson("late", inHours(3)), 7, reminderJson("past", inHours(-1)),
                            reminderJson("soon", inHours(1)), reminderJson("missing", nullptr),
                            reminderJson("unreadable", "tomorrow")})}},
         {"late", "past", "soon"},
         {"soon", "late"}},
        {"a field of the wrong type spoils the list",
         Json{{"reminders", Json::array({reminderJson("a", inHours(1)), {{"id", 5}, {"remindAt", inHours(1)}}})}},
         {},
         {}},
    };
    for (const auto& c : cases) {
        const auto stored = readPersonalReminders(c.content);
        EXPECT_EQ(idsOf(stored), c.stored) << c.name;
        EXPECT_EQ(idsOf(upcomingReminders(stored, kNow)), c.upcoming) << c.name;
    }
}

TEST(PersonalRemindersListTest, TheSnippetIsTheTextOnOneLineWithoutMarkupAndAtMostNinetyCharacters)
{
    // The length is measured after tags and outer spaces are gone, so 90 letters inside four
    // spaces stay whole. The three dots count towards the limit: 91 letters become 87 plus "...",
    // again 90. A body with nothing left gets the attachment text instead of an empty snippet.
    const struct {
        const char* name;
        QString body;
        QString snippet;
    } cases[] = {
        {"tags and line feeds", QStringLiteral("  <b>Họp</b>\nlúc\n9h  "), QStringLiteral("Họp lúc 9h")},
        {"each line feed a space", QStringLiteral("a\n\nb"), QStringLiteral("a  b")},
        {"empty", QString(), QStringLiteral("Tin nhắn đính kèm")},
        {"nothing left", QStringLiteral("<img src=x>\n"), QStringLiteral("Tin nhắn đính kèm")},
        {"no tag between the brackets", QStringLiteral("a <> b"), QStringLiteral("a <> b")},
        {"reply quote dropped", QStringLiteral("> <@lan:hs> Đi không?\n\nĐi"), QStringLiteral("Đi")},
        {"ninety kept", QString(90, u'a'), QString(90, u'a')},
        {"ninety-one cut", QString(91, u'a'), QString(87, u'a') + QStringLiteral("...")},
        {"cut after trimming", QStringLiteral("  ") + QString(90, u'a') + QStringLiteral("  "), QString(90, u'a')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reminderSnippet(c.body), c.snippet) << c.name;
}

TEST(PersonalRemindersListTest, ANewReminderHasTheSnippetAndGoesFirstOfAtMostAHundred)
{
    TimelineMessage message;
    message.eventId = QStringLiteral("$e");
    message.body = QStringLiteral("<i>Gọi</i>\nlại");
    const QDateTime at = kNow.addSecs(3600);
    EXPECT_EQ(personalReminderFor(message, at, QStringLiteral("!r:hs"), kNow).snippet, QStringLiteral("Gọi lại"));
    const PersonalMessageReminder added = personalReminderFor(message, at, QStringLiteral("!r:hs"), kNow);
    // The id joins the event id and the due time in milliseconds, so two reminders on one message
    // at different times have different ids.
    EXPECT_EQ(added.id, QStringLiteral("rem_$e_") + QString::number(at.toMSecsSinceEpoch()));
    EXPECT_EQ(added.senderName, QStringLiteral("Tin nhắn"));

    std::vector<PersonalMessageReminder> upcoming;
    // Entry 3 shares the event "$e" with the new reminder but is due three seconds later, so its
    // id differs and only the event id can match them. With it gone, the new one is at 0, "$m0" to
    // "$m2" at 1 to 3, and "$m4" at 4.
    for (int i = 0; i < 120; ++i) {
        message.eventId = i == 3 ? QStringLiteral("$e") : QStringLiteral("$m") + QString::number(i);
        upcoming.push_back(personalReminderFor(message, at.addSecs(i), QStringLiteral("!r:hs"), kNow));
    }
    const Json content = personalRemindersContent(added, upcoming);
    const auto stored = readPersonalReminders(content);
    ASSERT_EQ(stored.size(), 100u);
    EXPECT_EQ(stored[0].id, added.id);
    EXPECT_EQ(stored[1].eventId, QStringLiteral("$m0"));
    EXPECT_EQ(stored[4].eventId, QStringLiteral("$m4")) << "the older reminder on the same message is replaced";
}

TEST(StarredMessagesListTest, ReadsObjectsLatestStarFirstKeepingDuplicates)
{
    const Json content = {{"messages",
                           Json::array({{{"event_id", "$a"}, {"starred_at", 10.9}},
                                        "junk",
                                        {{"event_id", "$b"}, {"starred_at", 30}, {"msgtype", "image"}},
                                        {{"event_id", "$a"}, {"starred_at", 20}}})}};
    const auto messages = readStarredMessages(content);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].eventId, QStringLiteral("$b"));
    EXPECT_EQ(messages[0].msgtype, QStringLiteral("image"));
    EXPECT_EQ(messages[1].starredAt, 20);
    EXPECT_EQ(messages[2].starredAt, 10) << "truncated";
    EXPECT_EQ(messages[2].msgtype, QStringLiteral("text"));
    EXPECT_TRUE(readStarredMessages(Json{{"messages", Json::object()}}).empty());
    EXPECT_TRUE(readStarredMessages(std::nullopt).empty());
}

TEST(StarredMessagesListTest, TimesNoDateCanHoldReadAsNone)
{
    // These values are valid JSON numbers in memory, yet no usable time. Converting a double
    // outside the integer's range is undefined in C++, so the range has to be checked before the
    // conversion.
    for (const Json& time : {Json(1e300), Json(-1e300), Json(-5), Json(std::numeric_limits<double>::infinity())}) {
        SCOPED_TRACE(time.dump());
        const StarredMessage read = StarredMessage::fromJson({{"event_id", "$a"}, {"origin_ts", time}, {"starred_at", time}});
        EXPECT_EQ(read.originTs, 0);
        EXPECT_EQ(read.starredAt, 0);
    }
}

TEST(StarredMessagesListTest, BodiesAreCutAtFiveHundredAndTheListAtTwoHundred)
{
    const QString exact(500, u'a');
    EXPECT_EQ(StarredMessage::storedBody(exact), exact);
    // Here the ellipsis comes on top of the limit: 501 characters are stored as 500 plus one,
    // unlike the reminder snippet.
    EXPECT_EQ(StarredMessage::storedBody(exact + u'b'), exact + QStringLiteral("…"));

    std::vector<StarredMessage> messages;
    // The star times rise with the index, yet the first 200 records are kept and the five latest
    // stars dropped. The writer cuts in the order given, so the caller must put the latest first.
    for (int i = 0; i < 205; ++i)
        messages.push_back({QStringLiteral("$") + QString::number(i), QStringLiteral("!r:hs"), {}, {}, {},
                            QStringLiteral("body"), messageTypeName(MessageType::poll), i, 1000 + i});
    const Json content = starredMessagesContent(messages);
    ASSERT_EQ(content["messages"].size(), 200u);
    EXPECT_EQ(content["messages"][0]["event_id"], "$0");
    EXPECT_EQ(content["messages"][199]["event_id"], "$199");
    EXPECT_EQ(content["messages"][0].size(), 9u);
    EXPECT_EQ(content["messages"][0]["msgtype"], "poll");
    EXPECT_EQ(StarredMessage::fromJson(content["messages"][7]), messages[7]);
}

} // namespace
} // namespace tessaly::core

/*
 * Checks how a thread summary is read out of a root event's JSON and how fetched replies are
 * merged into the known ones. rootWith and reply build the inputs in memory, so neither test needs
 * a server or a signed-in client.
 */
#include "core/rooms/threads/thread_caches.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

Json rootWith(Json thread)
{
    return {{"event_id", "$root"}, {"unsigned", {{"m.relations", {{"m.thread", std::move(thread)}}}}}};
}

TEST(ThreadCachesTest, TheThreadSummaryTakesOnlyMembersOfTheRightType)
{
    // The latest event points into the root it was read from.
    const Json root = rootWith({{"count", 3}, {"current_user_participated", true}, {"latest_event", {{"event_id", "$r"}}}});
    // The root is a named local because latest is read after the call; a temporary root would be
    // gone by then.
    const auto full = threadSummaryOf(root);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->count, 3);
    EXPECT_TRUE(full->participated);
    ASSERT_TRUE(full->latest);
    EXPECT_EQ(full->latest->value("event_id", ""), "$r");

    // A member of the wrong type is dropped by itself while the summary survives: the string "3"
    // is no count and "yes" is no participation.
    const auto hostile = threadSummaryOf(
        rootWith({{"count", "3"}, {"current_user_participated", "yes"}, {"latest_event", "$r"}}));
    ASSERT_TRUE(hostile);
    EXPECT_FALSE(hostile->count);
    EXPECT_FALSE(hostile->participated);
    EXPECT_FALSE(hostile->latest);
    for (const Json& count : {Json(-1), Json(2.5), Json(nullptr)})
        EXPECT_FALSE(threadSummaryOf(rootWith({{"count", count}}))->count) << count.dump();
    // 2^40 is 1099511627776, beyond int, so the count stops at 2147483647 instead of wrapping.
    EXPECT_EQ(threadSummaryOf(rootWith({{"count", 1LL << 40}}))->count, std::numeric_limits<int>::max());

    // With no thread object at the end of the path there is no summary at all, unlike a thread
    // object whose members are bad.
    for (const Json& other : {Json{{"event_id", "$root"}}, Json{{"unsigned", "x"}},
                              Json{{"unsigned", {{"m.relations", {{"m.thread", 1}}}}}}, Json::array()})
        EXPECT_FALSE(threadSummaryOf(other)) << other.dump();
}

TimelineMessage reply(const char* eventId, qint64 ms, MessageStatus status = MessageStatus::synced,
                      const char* body = "")
{
    TimelineMessage message;
    message.eventId = QString::fromLatin1(eventId);
    message.timestamp = QDateTime::fromMSecsSinceEpoch(ms);
    message.status = status;
    message.body = QString::fromUtf8(body);
    return message;
}

TEST(ThreadCachesTest, FetchedRepliesReplaceTheirOlderCopyAndUnconfirmedOnesSortLast)
{
    const std::vector<TimelineMessage> known = {reply("$b", 2000, MessageStatus::synced, "cũ"), reply("$a", 1000)};
    const std::vector<TimelineMessage> fetched = {reply("$mine", 500, MessageStatus::sending),
                                                  reply("$b", 2000, MessageStatus::synced, "mới"), reply("$c", 1500)};
    // $b is in both lists, so five entries merge to four: $a at 1000, $c at 1500, $b at 2000, then
    // $mine, last despite its 500 because it is still sending.
    const std::vector<TimelineMessage> merged = mergeThreadReplies(known, fetched);
    ASSERT_EQ(merged.size(), 4u);
    QStringList order;
    for (const TimelineMessage& message : merged)
        order.append(message.eventId);
    EXPECT_EQ(order, (QStringList{QStringLiteral("$a"), QStringLiteral("$c"), QStringLiteral("$b"),
                                  QStringLiteral("$mine")}));
    EXPECT_EQ(merged[2].body, QStringLiteral("mới"));
    EXPECT_EQ(compareTimelineOldestFirst(reply("$x", 10), reply("$y", 10)), 0);
    // Status outranks time: the error at 10 sorts before the sent message at 5.
    EXPECT_LT(compareTimelineOldestFirst(reply("$x", 10, MessageStatus::error), reply("$y", 5, MessageStatus::sent)), 0);
}

} // namespace
} // namespace tessaly::core

/*
 * Checks the index from event id to list position, and the cache that keeps such an index with the
 * list it was built from. matches tells whether the cache may still be used for a given list.
 */
#include "core/rooms/timeline/event_positions.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using platform::matrix::TimelineItem;

TimelineItem item(const std::string& eventId)
{
    TimelineItem made;
    made.event.eventId = eventId;
    return made;
}

TEST(EventPositionsTest, ARepeatedIdKeepsItsFirstPositionAndEmptyIdsAreSkipped)
{
    // Skipped entries still take up a position: y is at 3 behind the null and the empty id, and
    // the second x at 4 does not replace 0.
    const QHash<QString, int> positions = buildEventPositionIndex(
        {QStringLiteral("x"), std::nullopt, QString(), QStringLiteral("y"), QStringLiteral("x")});
    EXPECT_EQ(positions, (QHash<QString, int>{{QStringLiteral("x"), 0}, {QStringLiteral("y"), 3}}));
}

TEST(EventPositionsTest, TheCacheHoldsForItsOwnListOnlyWhileNeitherEndChanged)
{
    std::vector<TimelineItem> events{item("$a"), item("$b")};
    const EventPositionCache cache(events);
    EXPECT_EQ(cache.positions().value(QStringLiteral("$b")), 1);
    EXPECT_TRUE(cache.matches(events));

    const std::vector<TimelineItem> copy = events;
    EXPECT_FALSE(cache.matches(copy)) << "another list object";
    events.push_back(item("$c"));
    EXPECT_FALSE(cache.matches(events)) << "newer events";
    events.pop_back();
    // The list goes from $a, $b to $z, $a: still two long, but with a different first and last id,
    // so length alone would not reveal the change.
    events.insert(events.begin(), item("$z"));
    events.pop_back();
    EXPECT_FALSE(cache.matches(events)) << "same length, other ends";

    // An empty list has no ends to compare and must still match its own cache.
    std::vector<TimelineItem> empty;
    EXPECT_TRUE(EventPositionCache(empty).matches(empty));
}

} // namespace
} // namespace tessaly::core

/*
 * Runs 2,000 generated events through the whole projection and fails if a step throws. Reactions
 * and relay messages are read from the full list first, then each event is checked for display and
 * turned into a message with the fixture's context. The call rows are projected from the same list
 * at the end.
 */
#include "core/rooms/timeline/call_rows.h"
#include "core/rooms/timeline/timeline_visibility.h"
#include "tests/core/rooms/hostile_events.h"
#include "tests/core/rooms/timeline/projection_fixture.h"

namespace tessaly::core {
namespace {

using testing::Json;

class EventProjectionFuzzTest : public testing::ProjectionTest {};

TEST_F(EventProjectionFuzzTest, HostileEventsNeverFailAProjection)
{
    testing::HostileEvents events(20261215);
    std::vector<platform::matrix::TimelineItem> items;
    for (int i = 0; i < 2000; ++i)
        items.push_back(events.next(i));
    const auto name = [this](const QString& sender) { return senderDisplayName(sender, context_); };
    ASSERT_NO_THROW(annotations_.processReactions(items, testing::kOwnId, name));
    ASSERT_NO_THROW(processRelayMessages(items, context_));
    size_t rows = 0;
    for (const auto& item : items) {
        // Hidden events are projected too, since eventToMessage must cope with any item; rows
        // counts just the displayable ones.
        ASSERT_NO_THROW({
            if (isDisplayableEvent(item, context_))
                ++rows;
            const TimelineMessage message = eventToMessage(item, context_);
            EXPECT_EQ(message.id, message.eventId);
            EXPECT_TRUE(!message.mediaUrl || message.mediaUrl->startsWith(QLatin1String("https://hs/")));
        });
    }
    ASSERT_NO_THROW(projectLoadedCallMessages(QString::fromStdString(testing::kRoomId), items, testing::kOwnId, std::nullopt));
    // Some of them must have been shown, or the generator missed the projection.
    EXPECT_GT(rows, 100u);
}

} // namespace
} // namespace tessaly::core

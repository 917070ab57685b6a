/*
 * Checks how shortcut events get from a dispatch to the listeners of a bus. A dispatch queues the
 * event for those listening at that moment, and runQueuedCalls then delivers it, so the tests
 * dispatch, run the queue and only then compare. The end of the stream takes the same way after a
 * disposal and arrives behind the events already queued.
 */
#include "core/providers/shortcut_bus_provider.h"

#include "tests/support/next_turn.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tessaly::core {
namespace {

using testing::runQueuedCalls;

// What one listener heard.
struct Heard {
    // The object whose lifetime bounds the deliveries. As a QObject member it also makes Heard
    // impossible to copy or move.
    QObject context;
    std::vector<ChatShortcutEvent> events;
    int ends = 0;
    ChatShortcutSubscription subscription;

    void listen(ChatShortcutBus& bus)
    {
        // Both callbacks hold this, so the Heard has to stay in place until its last delivery.
        subscription = bus.stream(&context, [this](const ChatShortcutEvent& event) { events.push_back(event); },
                                  [this] { ++ends; });
    }
};

const ChatShortcutEvent kComposerInA{ChatShortcutAction::focusComposer, QStringLiteral("!a:hs")};
const ChatShortcutEvent kReadInA{ChatShortcutAction::markRoomRead, QStringLiteral("!a:hs")};
// Equals the event made by a dispatch without a room argument.
const ChatShortcutEvent kSearchAnywhere{ChatShortcutAction::focusRoomSearch, std::nullopt};

TEST(ChatShortcutBusTest, EveryListenerHearsEachEventInOrderAfterTheDispatchReturns)
{
    ChatShortcutBus bus;
    Heard first;
    Heard second;
    first.listen(bus);
    second.listen(bus);
    bus.dispatch(ChatShortcutAction::focusComposer, QStringLiteral("!a:hs"));
    bus.dispatch(ChatShortcutAction::markRoomRead, QStringLiteral("!a:hs"));
    bus.dispatch(ChatShortcutAction::focusRoomSearch);
    EXPECT_TRUE(first.events.empty()) << "delivered while dispatching";
    runQueuedCalls();
    const std::vector<ChatShortcutEvent> expected{kComposerInA, kReadInA, kSearchAnywhere};
    EXPECT_EQ(first.events, expected);
    EXPECT_EQ(second.events, expected);
}

TEST(ChatShortcutBusTest, OnlyEventsPublishedWhileListeningArrive)
{
    ChatShortcutBus bus;
    Heard early;
    early.listen(bus);
    bus.dispatch(ChatShortcutAction::focusComposer, QStringLiteral("!a:hs"));
    // Joins while the first event is still waiting in the queue and must not receive it: who gets
    // an event is settled at the dispatch, not at the delivery.
    Heard late;
    late.listen(bus);
    bus.dispatch(ChatShortcutAction::focusRoomSearch);
    Heard cancelled;
    cancelled.listen(bus);
    bus.dispatch(ChatShortcutAction::markRoomRead, QStringLiteral("!a:hs"));
    // Cancelled with the event already on its way.
    cancelled.subscription.cancel();
    runQueuedCalls();
    EXPECT_EQ(early.events, (std::vector<ChatShortcutEvent>{kComposerInA, kSearchAnywhere, kReadInA}));
    EXPECT_EQ(late.events, (std::vector<ChatShortcutEvent>{kSearchAnywhere, kReadInA}));
    EXPECT_TRUE(cancelled.events.empty());
}

TEST(ChatShortcutBusTest, AListenerWhoseContextIsGoneHearsNothing)
{
    ChatShortcutBus bus;
    // Kept on the heap so that the test can destroy it before the queue runs.
    auto context = std::make_unique<QObject>();
    int heard = 0;
    const ChatShortcutSubscription subscription =
        bus.stream(context.get(), [&heard](const ChatShortcutEvent&) { ++heard; });
    // One event is queued while the context is alive and another is dispatched once it is gone;
    // neither may reach the callback.
    bus.dispatch(ChatShortcutAction::uploadFile);
    context.reset();
    bus.dispatch(ChatShortcutAction::uploadFile);
    runQueuedCalls();
    EXPECT_EQ(heard, 0);
}

TEST(ChatShortcutBusTest, DisposingEndsTheStreamAfterTheEventsOnTheirWay)
{
    ChatShortcutBus bus;
    Heard listener;
    listener.listen(bus);
    bus.dispatch(ChatShortcutAction::focusComposer, QStringLiteral("!a:hs"));
    bus.dispose();
    // A dispatch on a disposed bus is dropped without an error, and the second dispose does not
    // end the stream twice: ends stays at 1.
    EXPECT_NO_THROW(bus.dispatch(ChatShortcutAction::markRoomRead, QStringLiteral("!a:hs")));
    bus.dispose();
    // Listening to a disposed bus still brings the end, so a late listener is not left waiting for
    // events.
    Heard afterwards;
    afterwards.listen(bus);
    runQueuedCalls();
    EXPECT_EQ(listener.events, std::vector<ChatShortcutEvent>{kComposerInA});
    EXPECT_EQ(listener.ends, 1);
    EXPECT_TRUE(afterwards.events.empty());
    EXPECT_EQ(afterwards.ends, 1);
}

TEST(ChatShortcutBusTest, ReceiversOfOneRoomTakeItsEventsAndThoseForAnyRoom)
{
    struct Case {
        std::optional<QString> eventRoom;
        QString receiverRoom;
        bool applies;
    };
    // The room ids are compared when the event has one. Without one, both !a:hs and !b:hs take the
    // event.
    const Case cases[] = {
        {QStringLiteral("!a:hs"), QStringLiteral("!a:hs"), true},
        {QStringLiteral("!a:hs"), QStringLiteral("!b:hs"), false},
        {std::nullopt, QStringLiteral("!a:hs"), true},
        {std::nullopt, QStringLiteral("!b:hs"), true},
    };
    for (const Case& c : cases) {
        const ChatShortcutEvent event{ChatShortcutAction::editLastMessage, c.eventRoom};
        EXPECT_EQ(event.appliesTo(c.receiverRoom), c.applies)
            << c.eventRoom.value_or("<any>").toStdString() << " -> " << c.receiverRoom.toStdString();
    }
}

TEST(ChatShortcutBusProviderTest, OneBusLivesAsLongAsTheContainer)
{
    // Declared outside the block so that it outlives the container. The event and the end are both
    // still queued when the bus goes away, and they must arrive all the same.
    Heard listener;
    {
        platform::ProviderContainer container;
        ChatShortcutBus& bus = container.read(chatShortcutBusProvider);
        // Each read gives the same bus, so a sender and a listener that read the provider
        // separately meet on it.
        EXPECT_EQ(&container.read(chatShortcutBusProvider), &bus);
        listener.listen(bus);
        bus.dispatch(ChatShortcutAction::snipWithApp);
    }
    runQueuedCalls();
    // The inner parentheses keep the comma between the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(listener.events, std::vector<ChatShortcutEvent>{(ChatShortcutEvent{ChatShortcutAction::snipWithApp, {}})});
    EXPECT_EQ(listener.ends, 1);
}

} // namespace
} // namespace tessaly::core

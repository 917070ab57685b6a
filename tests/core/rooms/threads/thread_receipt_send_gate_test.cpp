/*
 * Exercises the gate that decides whether a thread receipt is worth sending. shouldSend only asks,
 * and markSent records the last event receipted for a room and root, which later answers depend on
 * until reset clears them. The tests run tables of ids through a gate and compare each answer with
 * the expected one.
 */
#include "core/rooms/threads/thread_receipt_send_gate.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

const QString kThreadRoom = QStringLiteral("!room:example.org");
const QString kRoot = QStringLiteral("$root");
const QString kReply = QStringLiteral("$reply");

// One row of a table: the ids handed to the gate and the answer wanted, with the name printed when
// the row fails.
struct GateCase {
    const char* name;
    QString roomId;
    QString rootId;
    QString eventId;
    bool expected;
};

// A pending id is known by its prefix alone, for the event and the root alike; the last row has
// the same text after "$x-" and passes.
TEST(ThreadReceiptSendGateTest, AFreshGateRefusesOnlyEmptyAndPendingIds)
{
    const GateCase cases[] = {
        {"a server reply", kThreadRoom, kRoot, kReply, true},
        {"no room", QString(), kRoot, kReply, false},
        {"no root", kThreadRoom, QString(), kReply, false},
        {"no event", kThreadRoom, kRoot, QString(), false},
        {"a pending upload's bubble", kThreadRoom, kRoot, QStringLiteral("veska.pending.thread_1_0"), false},
        {"a pending root", kThreadRoom, QStringLiteral("veska.pending.job"), kReply, false},
        {"the prefix only further in", kThreadRoom, kRoot, QStringLiteral("$x-veska.pending."), true},
    };
    const ThreadReceiptSendGate gate;
    for (const GateCase& c : cases)
        EXPECT_EQ(gate.shouldSend(c.roomId, c.rootId, c.eventId), c.expected) << c.name;
}

// The record belongs to room and root together, so changing either one, or the event, makes the
// receipt due again.
TEST(ThreadReceiptSendGateTest, ASentReceiptIsRefusedOnlyForItsOwnThreadAndEvent)
{
    ThreadReceiptSendGate gate;
    gate.markSent(kThreadRoom, kRoot, kReply);
    const GateCase cases[] = {
        {"the same event in the same thread", kThreadRoom, kRoot, kReply, false},
        {"a newer reply of the thread", kThreadRoom, kRoot, QStringLiteral("$newer"), true},
        {"the event in another thread of the room", kThreadRoom, QStringLiteral("$other-root"), kReply, true},
        {"the thread in another room", QStringLiteral("!other:example.org"), kRoot, kReply, true},
    };
    for (const GateCase& c : cases)
        EXPECT_EQ(gate.shouldSend(c.roomId, c.rootId, c.eventId), c.expected) << c.name;

    // A newer reply replaces the one recorded: the older is receipted again.
    gate.markSent(kThreadRoom, kRoot, QStringLiteral("$newer"));
    EXPECT_FALSE(gate.shouldSend(kThreadRoom, kRoot, QStringLiteral("$newer")));
    EXPECT_TRUE(gate.shouldSend(kThreadRoom, kRoot, kReply));

    // $newer was refused just above, so its acceptance here can only come from the reset.
    gate.reset();
    EXPECT_TRUE(gate.shouldSend(kThreadRoom, kRoot, QStringLiteral("$newer")));
}

// Each row marks $reply first and then marks again with one id empty. $reply must still be
// refused: had the second call overwritten or cleared the record, shouldSend would say true.
TEST(ThreadReceiptSendGateTest, MarkingWithAnEmptyIdRecordsNothing)
{
    const GateCase cases[] = {
        {"no room", QString(), kRoot, QStringLiteral("$newer"), false},
        {"no root", kThreadRoom, QString(), QStringLiteral("$newer"), false},
        {"no event", kThreadRoom, kRoot, QString(), false},
    };
    for (const GateCase& c : cases) {
        // A new gate for each row keeps one row's marks from deciding the next.
        ThreadReceiptSendGate gate;
        gate.markSent(kThreadRoom, kRoot, kReply);
        gate.markSent(c.roomId, c.rootId, c.eventId);
        // The receipt recorded before is still the thread's.
        EXPECT_EQ(gate.shouldSend(kThreadRoom, kRoot, kReply), c.expected) << c.name;
    }
}

} // namespace
} // namespace tessaly::core

/*
 * Sends thread receipts through the room service and reads back from a fresh sync what the server
 * holds. The fixture supplies a thread with the user's own reply, public receipts off and the app
 * in the foreground. Since a repeated send of the same receipt would look the same, some tests
 * first move the private receipt to the root, past the service's gate, and then see whether it
 * returns to the reply.
 */
#include "core/utils/debug_console.h"
#include "tests/core/rooms/threads/own_thread_fixture.h"

#include <algorithm>

namespace tessaly::core {
namespace {

using Receipts = QMap<QString, QString>;

class ThreadReceiptsDevserverTest : public OwnThreadDevserverTest {
protected:
    void receiptReply() { awaitTask(rooms().sendThreadReadReceipt(thread_.replyId, thread_.roomId, thread_.rootId)); }
    QString publicKey() const { return QStringLiteral("m.read/") + thread_.rootId; }
};

TEST_F(ThreadReceiptsDevserverTest, WithPublicReceiptsOffOnlyThePrivateThreadedReceiptGoesOutAndOnlyOnce)
{
    // The whole map is compared, so a public receipt would show up as an extra key.
    receiptReply();
    EXPECT_EQ(ownReceipts(), (Receipts{{privateKey(), thread_.replyId}}));

    movePrivateReceiptToRoot();
    receiptReply();
    EXPECT_EQ(privateReceipt(), thread_.rootId) << "the reply was receipted already";

    // With the gate cleared the same call goes through again and moves the receipt from root to
    // reply.
    rooms().resetThreadReceiptGate();
    receiptReply();
    EXPECT_EQ(privateReceipt(), thread_.replyId);
}

TEST_F(ThreadReceiptsDevserverTest, WithPublicReceiptsOnBothThreadedReceiptsGoOut)
{
    ReadReceiptPrivacy::setEnabled(true, userId_);
    receiptReply();
    EXPECT_EQ(ownReceipts(), (Receipts{{publicKey(), thread_.replyId}, {privateKey(), thread_.replyId}}));
}

TEST_F(ThreadReceiptsDevserverTest, NothingIsSentOutsideTheForeground)
{
    platform::AppLifecycle::instance().report(platform::AppLifecycleState::paused);
    receiptReply();
    EXPECT_TRUE(ownReceipts().isEmpty());

    // Nor was the gate marked: back in the foreground the receipt goes out.
    platform::AppLifecycle::instance().report(platform::AppLifecycleState::resumed);
    receiptReply();
    EXPECT_EQ(privateReceipt(), thread_.replyId);
}

TEST_F(ThreadReceiptsDevserverTest, AFailedReceiptIsLoggedAndTheNextCallSendsIt)
{
    // Outside the room the server refuses the receipt, which makes the send fail.
    awaitTask(client().api()->leave(thread_.roomId.toStdString()));
    {
        DebugConsoleCapture console;
        receiptReply();
        // Only the start of the line is compared, as the error text follows it.
        const QString lead = QStringLiteral("⚠️ Gửi receipt luồng ") + thread_.rootId + QStringLiteral(" thất bại: ");
        EXPECT_TRUE(std::any_of(console.lines().cbegin(), console.lines().cend(),
                                [&](const QString& line) { return line.startsWith(lead); }))
            << console.lines().join(u'\n').toStdString();
    }
    // The room has the public_chat preset, so we can join again without an invite. The failed send
    // must not have marked the gate, or the next call would be held back.
    awaitTask(client().api()->join(thread_.roomId.toStdString()));
    receiptReply();
    EXPECT_EQ(privateReceipt(), thread_.replyId);
}

TEST_F(ThreadReceiptsDevserverTest, TheAccountResetForgetsTheReceiptsSent)
{
    // The first send marks the gate; without the account reset the last one would be refused and
    // the receipt would stay at the root.
    receiptReply();
    movePrivateReceiptToRoot();
    rooms().resetForNewAccount();
    receiptReply();
    EXPECT_EQ(privateReceipt(), thread_.replyId);
}

} // namespace
} // namespace tessaly::core

/*
 * Checks what a user can do with an incoming call: an invite on the fake channel makes the scene's
 * listener raise the page, and the test then answers, declines, asks for a reminder, opens the
 * chat or lets the caller hang up. Outcomes are checked on the navigator, in the events sent to
 * the peer, and in the snack bar or the router where those are involved. The presenter is one
 * shared instance whose presenting flag has to drop when a page goes away, or the next call could
 * not be shown.
 */
#include "app/router_provider.h"
#include "features/calls/screens/incoming_call_presenter.h"
#include "tests/features/calls/call_screens_fixture.h"

namespace tessaly::features::calls {
namespace {

using namespace std::chrono_literals;
using plugins::MediaEngineError;

// The scene's listener presents each incoming call.
class IncomingCallScreenTest : public CallScreensTest {
protected:
    QQuickItem* ringAndAwaitPage(const QString& callId = QStringLiteral("peer-call"))
    {
        ring(callId);
        EXPECT_TRUE(awaitTop(QStringLiteral("incomingCallScreen")));
        return top();
    }
    // The text of the topmost entry on the router's stack, read through the same providers the
    // pages use.
    QString location()
    {
        return providers_.read(app::routerProvider).stack().back().location.text;
    }
    // Waits for the name first, because the page may still be leaving; the depth then shows that
    // no other page is left on the stack.
    void awaitClosed()
    {
        EXPECT_TRUE(awaitTop(QStringLiteral("home")));
        EXPECT_EQ(depth(), 1);
    }
};

TEST_F(IncomingCallScreenTest, OneCallShowsOnePageAndTheNextCallIsShownAgain)
{
    QQuickItem* page = ringAndAwaitPage();
    EXPECT_TRUE(IncomingCallPresenter::instance().presenting());
    EXPECT_EQ(text(QStringLiteral("incomingCallName"), page), QStringLiteral("Peer"));
    EXPECT_EQ(text(QStringLiteral("incomingCallKind"), page), QStringLiteral("Cuộc gọi video đến"));
    EXPECT_EQ(labelOf(page, "incomingCallDecline"), QStringLiteral("Từ chối"));
    EXPECT_EQ(labelOf(page, "incomingCallAnswer"), QStringLiteral("Trả lời"));
    // Calls the presenter directly while its page is up, as a second trigger for the same call
    // would. A depth of 3 would mean a duplicate page.
    IncomingCallPresenter::instance().present(item(QStringLiteral("home")), providers_);
    settle();
    EXPECT_EQ(depth(), 2) << "a second presentation pushed nothing";

    // The caller gives up before the user reacts.
    peerSends("m.call.hangup");
    awaitClosed();
    EXPECT_FALSE(IncomingCallPresenter::instance().presenting());
    // The manager is back at idle after 1.5 s of clock time, and the second invite is delivered
    // from that state.
    advance(1500ms);
    ASSERT_EQ(manager_->callState(), VeskaCallState::idle);
    page = ringAndAwaitPage(QStringLiteral("second-call"));
    EXPECT_EQ(text(QStringLiteral("incomingCallKind"), page), QStringLiteral("Cuộc gọi video đến"));
    peerSends("m.call.hangup");
    awaitClosed();
}

TEST_F(IncomingCallScreenTest, AVoiceCallIsNamedSoAndTheArgumentsDefaultWithoutACall)
{
    // ring keeps its default video offer here, so the voice call is the second one, delivered
    // below with kVoiceOffer.
    QQuickItem* page = ringAndAwaitPage(QStringLiteral("voice"));
    Q_UNUSED(page);
    peerSends("m.call.hangup");
    awaitClosed();
    advance(1500ms);
    channel_->deliver(event("m.call.invite", kPeer,
                            {{"lifetime", 60000}, {"offer", {{"type", "offer"}, {"sdp", kVoiceOffer}}}},
                            QStringLiteral("voice-2")));
    ASSERT_TRUE(awaitTop(QStringLiteral("incomingCallScreen")));
    EXPECT_EQ(text(QStringLiteral("incomingCallKind"), top()), QStringLiteral("Cuộc gọi thoại đến"));
    peerSends("m.call.hangup");
    awaitClosed();

    advance(1500ms);
    // With no call the arguments fall back to a general title, an empty room id and a voice call.
    const QVariantMap none = IncomingCallPresenter::pageArguments(*manager_);
    EXPECT_EQ(none.value(QStringLiteral("callerName")).toString(), QStringLiteral("Cuộc gọi đến"));
    EXPECT_EQ(none.value(QStringLiteral("roomId")).toString(), QString());
    EXPECT_FALSE(none.value(QStringLiteral("isVideo")).toBool());
}

TEST_F(IncomingCallScreenTest, AnswerReplacesThePageByTheActiveCall)
{
    QQuickItem* page = ringAndAwaitPage();
    press(page, "incomingCallAnswer");
    ASSERT_TRUE(awaitTop(QStringLiteral("activeCallScreen")));
    // Home plus the active call; had the new page been stacked on the old one, the depth would be
    // 3.
    EXPECT_EQ(depth(), 2);
    EXPECT_TRUE(top()->property("isVideo").toBool());
    EXPECT_EQ(channel_->sentOfType(QStringLiteral("m.call.answer")).size(), 1u);
    EXPECT_FALSE(IncomingCallPresenter::instance().presenting()) << "the replaced page ended its presentation";
}

TEST_F(IncomingCallScreenTest, AFailedAnswerShowsItsTextAndThePageClosesWithTheCall)
{
    QQuickItem* page = ringAndAwaitPage();
    // Three refusals are queued so that a repeated capture attempt is refused as well and the
    // answer cannot succeed on a retry.
    for (int attempt = 0; attempt < 3; ++attempt)
        engine_.userMediaFailures.push_back(MediaEngineError{QStringLiteral("NotAllowedError"),
                                                             QStringLiteral("Permission denied")});
    press(page, "incomingCallAnswer");
    // The snack bar belongs to the host around the navigator, so its text can be read whether or
    // not the page has already closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return messenger()->property("showing").toBool(); },
                                tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(messenger()->property("message").toString(),
              QStringLiteral("Không thể truy cập Micrô. Vui lòng cấp quyền Micrô trong Cài đặt để gọi."));
    awaitClosed();
}

TEST_F(IncomingCallScreenTest, DeclineRejectsAndCloses)
{
    QQuickItem* page = ringAndAwaitPage();
    press(page, "incomingCallDecline");
    awaitClosed();
    EXPECT_TRUE(sentType(QStringLiteral("m.call.reject")));
}

TEST_F(IncomingCallScreenTest, RemindLaterDeclinesAndReportsThatNoReminderCouldBeSet)
{
    // No room service holds the account here, so no reminder can be stored.
    QQuickItem* page = ringAndAwaitPage();
    press(page, "incomingCallRemindLater");
    awaitClosed();
    // The call is rejected even though the reminder fails; the failure shows up only in the
    // message, which is marked as an error.
    EXPECT_TRUE(sentType(QStringLiteral("m.call.reject")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return messenger()->property("showing").toBool(); },
                                tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(messenger()->property("message").toString(),
              QStringLiteral("Đã từ chối cuộc gọi từ Peer nhưng không đặt được nhắc nhở."));
    EXPECT_TRUE(messenger()->property("error").toBool());
}

TEST_F(IncomingCallScreenTest, MessageDeclinesAndOpensTheRoomWithItsIdEncoded)
{
    const QString before = location();
    QQuickItem* page = ringAndAwaitPage();
    press(page, "incomingCallMessage");
    awaitClosed();
    EXPECT_TRUE(sentType(QStringLiteral("m.call.reject")));
    // Rules out that the router stood at the expected place before the press.
    EXPECT_NE(location(), before);
    // The room id is percent-encoded to fit one path segment: "!" becomes %21 and ":" becomes %3A,
    // so "!room:hs" turns into "%21room%3Ahs".
    EXPECT_EQ(location(), QStringLiteral("/chat/%21room%3Ahs"));
}

TEST_F(IncomingCallScreenTest, MessageWithoutARoomOnlyDeclines)
{
    const QString before = location();
    ring();
    ASSERT_TRUE(awaitTop(QStringLiteral("incomingCallScreen")));
    // Cleared on the live page after it was presented, so the press finds no room to open.
    top()->setProperty("roomId", QString());
    press(top(), "incomingCallMessage");
    awaitClosed();
    // The page closes as for a decline, but the route stays where it was.
    EXPECT_EQ(location(), before);
}

} // namespace
} // namespace tessaly::features::calls

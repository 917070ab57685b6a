/*
 * Follows a call from the caller's side: the pushed page places the call itself and shows calling,
 * ringing and ended in turn, until it is replaced by the active call or closes. Two deadlines run
 * on the shared clock: 30 s without an answer hangs up, and an ended call stays on show for 2 s.
 * The tests stop 1 ms before a deadline, check that nothing has happened, and then take the last
 * step. Starts that fail close the page at once and leave their message in the snack bar, which
 * outlives the page.
 */
#include "features/calls/screens/outgoing_call_controller.h"
#include "tests/features/calls/call_screens_fixture.h"

namespace tessaly::features::calls {
namespace {

using namespace std::chrono_literals;
using plugins::MediaEngineError;

class OutgoingCallScreenTest : public CallScreensTest {
protected:
    QQuickItem* placeCall(bool video = true)
    {
        return push("OutgoingCallScreen", {{QStringLiteral("roomId"), kRoom},
                                           {QStringLiteral("calleeUserId"), kPeer},
                                           {QStringLiteral("calleeName"), QStringLiteral("Peer")},
                                           {QStringLiteral("isVideo"), video}});
    }
    // Dereferences the label without a check, so the page has to be an outgoing call page that
    // still exists.
    QString stateText(QQuickItem* page) { return find(QStringLiteral("outgoingCallState"), page)->property("text").toString(); }
    // The label cross-fades into the new text.
    bool awaitStateText(QQuickItem* page, const QString& text)
    {
        return QTest::qWaitFor([&] { return stateText(page) == text; }, tessaly::testing::kAwaitCeilingMs);
    }
    bool awaitRinging(QQuickItem* page)
    {
        // Asks the controller and not the label, whose text lags behind the state while it fades.
        return QTest::qWaitFor([&] { return controllerOf(page)->property("shownState").toString() == u"ringing"; },
                               tessaly::testing::kAwaitCeilingMs);
    }
};

TEST_F(OutgoingCallScreenTest, AnUnansweredCallHangsUpAfterThirtySecondsAndClosesTwoSecondsLater)
{
    QQuickItem* page = placeCall();
    EXPECT_EQ(stateText(page), QStringLiteral("Đang gọi..."));
    // The clock stands still during this wait, so the 30 s below are counted from the same instant
    // whether placing the call or ringing starts them.
    ASSERT_TRUE(awaitRinging(page));
    EXPECT_TRUE(awaitStateText(page, QStringLiteral("Đang đổ chuông...")));
    EXPECT_TRUE(shownIn(page, "outgoingCallCancel"));
    // 29999 ms is the last moment without a hangup; the next millisecond completes the 30 s.
    advance(29999ms);
    EXPECT_TRUE(sentReasons("m.call.hangup").empty());
    advance(1ms);
    ASSERT_TRUE(sentType(QStringLiteral("m.call.hangup")));
    // The reason tells this hangup from one the user asked for, which carries user_hangup.
    EXPECT_EQ(sentReasons("m.call.hangup"), std::vector<QString>{QStringLiteral("invite_timeout")});
    EXPECT_TRUE(awaitStateText(page, QStringLiteral("Cuộc gọi đã kết thúc")));
    EXPECT_FALSE(shownIn(page, "outgoingCallCancel"));
    // The same step for the closing delay: at 1999 ms the page is still up, at 2000 ms it is gone.
    advance(1999ms);
    EXPECT_EQ(topName(), QStringLiteral("outgoingCallScreen"));
    advance(1ms);
    EXPECT_EQ(depth(), 1) << "closed once, and only itself";
    EXPECT_EQ(topName(), QStringLiteral("home"));
}

TEST_F(OutgoingCallScreenTest, AnAnswerReplacesThePageAndTheNoAnswerDelayThenDoesNothing)
{
    QQuickItem* page = placeCall();
    ASSERT_TRUE(awaitRinging(page));
    advance(10s);
    peerAnswers();
    ASSERT_TRUE(awaitTop(QStringLiteral("activeCallScreen")));
    EXPECT_EQ(depth(), 2);
    EXPECT_TRUE(top()->property("isVideo").toBool());
    EXPECT_EQ(top()->property("peerName").toString(), QStringLiteral("Peer"));
    // 10 s before the answer and 25 s after it make 35 s, past the 30 s mark, so a delay that was
    // still active would have hung up by now.
    advance(25s);
    EXPECT_EQ(sentReasons("m.call.hangup"), std::vector<QString>{});
    EXPECT_EQ(manager_->callState(), VeskaCallState::connected);
}

TEST_F(OutgoingCallScreenTest, ADeclineShowsTheEndForTwoSecondsThenCloses)
{
    QQuickItem* page = placeCall(false);
    ASSERT_TRUE(awaitRinging(page));
    peerSends("m.call.reject");
    ASSERT_TRUE(awaitState(VeskaCallState::ended));
    settle();
    EXPECT_TRUE(awaitStateText(page, QStringLiteral("Cuộc gọi đã kết thúc")));
    advance(1999ms);
    EXPECT_EQ(depth(), 2);
    advance(1ms);
    // The peer ended the call, yet the page keeps to the same 2 s as after a timeout.
    EXPECT_EQ(depth(), 1);
    // The no-answer delay finds no page.
    advance(30s);
    // 32 s have passed since the decline, so the no-answer mark lies behind and still no hangup
    // went out.
    EXPECT_TRUE(sentReasons("m.call.hangup").empty());
}

TEST_F(OutgoingCallScreenTest, CancelHangsUpAndClosesAtOnce)
{
    QQuickItem* page = placeCall();
    ASSERT_TRUE(awaitRinging(page));
    press(page, "outgoingCallCancel");
    // Checked without moving the clock: cancelling skips the 2 s in which an ended call is shown.
    EXPECT_EQ(depth(), 1);
    ASSERT_TRUE(sentType(QStringLiteral("m.call.hangup")));
    EXPECT_EQ(sentReasons("m.call.hangup"), std::vector<QString>{QStringLiteral("user_hangup")});
    // Steps over the closing delay as well, to show that nothing more happens to the stack when it
    // would have run out.
    advance(2s);
    EXPECT_EQ(topName(), QStringLiteral("home"));
}

// A start that fails: the page closes at once with the error's text, and a
// video call refused for the camera alone offers a voice call.
TEST_F(OutgoingCallScreenTest, AFailedStartShowsItsTextAndOffersVoiceOnlyForTheCamera)
{
    struct Case {
        bool video;
        MediaEngineError error;
        QString text;
        bool offersVoice;
    };
    // A video call alone does not earn the offer: the third case is one too, but its error does
    // not single out the camera. The second is a voice call already.
    const std::vector<Case> cases{
        {true, MediaEngineError::sourceNotReadable(QStringLiteral("video")),
         QStringLiteral("Thiết bị Micrô hoặc Máy ảnh đang bị ứng dụng khác sử dụng."), true},
        {false, {QStringLiteral("NotAllowedError"), QStringLiteral("Permission denied")},
         QStringLiteral("Không thể truy cập Micrô. Vui lòng cấp quyền Micrô trong Cài đặt để gọi."), false},
        {true, {QStringLiteral("NotFoundError"), QStringLiteral("Requested device not found")},
         QStringLiteral("Không tìm thấy thiết bị Micrô hoặc Máy ảnh trên máy."), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Every capture attempt of the call fails alike.
        for (int attempt = 0; attempt < 3; ++attempt)
            engine_.userMediaFailures.push_back(c.error);
        // The returned page is not used, as it closes itself when the start fails.
        placeCall(c.video);
        ASSERT_TRUE(QTest::qWaitFor([&] { return messenger()->property("showing").toBool(); },
                                    tessaly::testing::kAwaitCeilingMs));
        settle();
        EXPECT_EQ(messenger()->property("message").toString(), c.text);
        EXPECT_EQ(messenger()->property("actionLabel").toString(), c.offersVoice ? QStringLiteral("Gọi thoại") : QString());
        EXPECT_EQ(depth(), 1);
        if (c.offersVoice) {
            // The action places the call again to the same callee, this time without video, and
            // this call has to get as far as ringing.
            QMetaObject::invokeMethod(messenger(), "triggerAction");
            settle();
            ASSERT_EQ(topName(), QStringLiteral("outgoingCallScreen"));
            EXPECT_FALSE(top()->property("isVideo").toBool());
            EXPECT_EQ(top()->property("calleeUserId").toString(), kPeer);
            ASSERT_TRUE(awaitRinging(top()));
            EXPECT_FALSE(manager_->isVideoCall());
            press(top(), "outgoingCallCancel");
            // Lets the cancelled call run out on the clock before the next case places its own.
            advance(2s);
        }
        // A bar left showing would satisfy the next case's wait at once, and its old text would be
        // compared.
        QMetaObject::invokeMethod(messenger(), "hideCurrent");
        // Refusals not used up by this case would otherwise hit the next one with the wrong error.
        engine_.userMediaFailures.clear();
    }
}

// Runs the page on a manager with a null channel, so placing a call has to fail.
class OutgoingCallWithoutClientTest : public OutgoingCallScreenTest {
protected:
    OutgoingCallWithoutClientTest() { withClient_ = false; }
};

TEST_F(OutgoingCallWithoutClientTest, ACallThatCannotBePlacedNeverRings)
{
    // Followed from the start: the page is gone once the start failed.
    QQuickItem* page = widgets::RootNavigator::push(
        item(QStringLiteral("home")), QStringLiteral("qrc:/qt/qml/Tessaly/Calls/screens/OutgoingCallScreen.qml"),
        {{QStringLiteral("roomId"), kRoom}, {QStringLiteral("calleeUserId"), kPeer}, {QStringLiteral("isVideo"), true}});
    ASSERT_NE(page, nullptr);
    // The page was pushed without the helper, whose settling could let the start fail before the
    // controller is watched.
    auto* controller = qobject_cast<OutgoingCallController*>(controllerOf(page));
    ASSERT_NE(controller, nullptr);
    // The signal reports changes only, so the state at the start is recorded by hand.
    QStringList shown{controller->shownState()};
    QObject::connect(controller, &OutgoingCallController::shownStateChanged, [&] { shown << controller->shownState(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return messenger()->property("showing").toBool(); },
                                tessaly::testing::kAwaitCeilingMs));
    // Only the fixed opening is compared; the rest depends on the error that was raised.
    EXPECT_TRUE(messenger()->property("message").toString().startsWith(QStringLiteral("Lỗi thiết lập cuộc gọi: ")))
        << messenger()->property("message").toString().toStdString();
    EXPECT_EQ(depth(), 1);
    // Looks through every state recorded, so even a brief ringing before the failure would be
    // caught.
    EXPECT_FALSE(shown.contains(QStringLiteral("ringing"))) << shown.join(u' ').toStdString();
}

} // namespace
} // namespace tessaly::features::calls

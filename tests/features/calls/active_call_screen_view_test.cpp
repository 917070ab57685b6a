/*
 * Checks the page of a running call, along with two static rules for the call time and the preview
 * position. The fixture's helper places a call, lets the peer answer, waits for the connected
 * state and only then pushes the page. The tests then press items by object name, move the time
 * forward, or raise events from the media engine and the peer. They compare what the page shows
 * with the call manager's state, the number of pages and the call events sent.
 */
#include "features/calls/screens/active_call_controller.h"
#include "tests/features/calls/call_screens_fixture.h"

namespace tessaly::features::calls {
namespace {

using namespace std::chrono_literals;
using plugins::MediaEngineError;

TEST(ActiveCallRules, TheCallTimeHasMinutesAndSecondsThenHoursFromTheFirstHour)
{
    // The hours appear between 3599 and 3600. 3723 is 3600 + 2 · 60 + 3, hence 01:02:03, and
    // 360000 is 100 hours, so the hour field may grow past two digits.
    const std::vector<std::pair<qint64, QString>> cases{
        {0, QStringLiteral("00:00")},       {59, QStringLiteral("00:59")},       {309, QStringLiteral("05:09")},
        {3599, QStringLiteral("59:59")},    {3600, QStringLiteral("01:00:00")}, {3723, QStringLiteral("01:02:03")},
        {360000, QStringLiteral("100:00:00")},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ActiveCallController::formatDuration(seconds), text) << seconds;
}

TEST(ActiveCallRules, ThePreviewStaysWithinTheMarginsAndANarrowRangeCollapses)
{
    struct Case {
        double stored, pageWidth, shown;
    };
    // Distances from the right edge: 16 … width − 136.
    const std::vector<Case> cases{{16, 140, 16}, {90, 140, 16}, {-40, 300, 16}, {100, 300, 100},
                                  {164, 300, 164}, {500, 300, 164}};
    // On a width of 140 the upper limit is 140 − 136 = 4, below the lower limit of 16, and the
    // result is 16 whatever was stored. On 300 the limit is 164, so −40 becomes 16, 100 stays and
    // 500 becomes 164.
    for (const Case& c : cases)
        EXPECT_EQ(ActiveCallController::previewDistance(c.stored, 16, c.pageWidth - 136), c.shown)
            << c.stored << " on " << c.pageWidth;
}

// A connected call, placed by the user and answered by the peer.
class ActiveCallScreenTest : public CallScreensTest {
protected:
    // Returns the page with the call already connected, so its time starts from 00:00. The state
    // is checked with EXPECT because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    QQuickItem* connect(bool video)
    {
        tessaly::testing::awaitTask(video ? manager_->startVideoCall(kRoom, kPeer)
                                          : manager_->startVoiceCall(kRoom, kPeer));
        peerAnswers();
        EXPECT_TRUE(awaitState(VeskaCallState::connected));
        return push("ActiveCallScreen", {{QStringLiteral("peerName"), QStringLiteral("Peer")},
                                         {QStringLiteral("isVideo"), video}});
    }
    // Reads the controller's flag, which can change before the items have finished fading or
    // sliding.
    bool controlsShown(QQuickItem* page) { return controllerOf(page)->property("controlsShown").toBool(); }
    QString timeText(QQuickItem* page) { return text(QStringLiteral("activeCallTime"), page); }
};

TEST_F(ActiveCallScreenTest, AVideoCallCountsItsTimeAndHidesItsControlsUntilATap)
{
    QQuickItem* page = connect(true);
    EXPECT_EQ(timeText(page), QStringLiteral("00:00"));
    // The speaker labels name the output in use, while the camera and microphone labels name what
    // a press would do.
    EXPECT_EQ(labelOf(page, "smallSpeaker"), QStringLiteral("Loa ngoài"));
    EXPECT_EQ(labelOf(page, "controlSpeaker"), QStringLiteral("Loa"));
    EXPECT_EQ(labelOf(page, "controlCamera"), QStringLiteral("Tắt cam"));
    EXPECT_EQ(labelOf(page, "controlMicrophone"), QStringLiteral("Tắt mic"));
    for (const char* name : {"smallSwitchCamera", "smallScreenShare", "controlCamera", "controlChat"})
        EXPECT_TRUE(shownIn(page, name)) << name;
    EXPECT_TRUE(shownIn(page, "activeCallPeerName"));

    // 4999 ms and then 1 ms more pin the hiding to exactly 5 s.
    advance(4999ms);
    EXPECT_TRUE(controlsShown(page));
    advance(1ms);
    EXPECT_FALSE(controlsShown(page));
    click(find(QStringLiteral("activeCallTapArea"), page));
    EXPECT_TRUE(controlsShown(page));
    advance(4s);
    EXPECT_TRUE(controlsShown(page)) << "the tap started the 5 s again";
    advance(1s);
    EXPECT_FALSE(controlsShown(page));
    advance(60s);
    // The time moved forward adds up to 5 + 4 + 1 + 60 = 70 s, shown as 01:10. Hiding the controls
    // does not stop the count.
    EXPECT_EQ(timeText(page), QStringLiteral("01:10"));
}

TEST_F(ActiveCallScreenTest, AVoiceCallHasNoVideoControlsItsSpeakerStartsOffAndTheControlsStay)
{
    QQuickItem* page = connect(false);
    for (const char* name : {"smallSwitchCamera", "smallScreenShare", "controlCamera", "controlChat"})
        EXPECT_FALSE(shownIn(page, name)) << name;
    EXPECT_FALSE(shownIn(page, "activeCallPeerName"));
    EXPECT_EQ(text(QStringLiteral("voiceCallName"), page), QStringLiteral("Peer"));
    EXPECT_EQ(labelOf(page, "smallSpeaker"), QStringLiteral("Tai nghe"));
    EXPECT_EQ(labelOf(page, "controlSpeaker"), QStringLiteral("Tai nghe"));
    // Twice the delay after which a video call hides its controls.
    advance(10s);
    EXPECT_TRUE(controlsShown(page));
    // Calls the controller directly: even an explicit toggle must leave a voice call's controls
    // shown.
    QMetaObject::invokeMethod(controllerOf(page), "toggleControls");
    EXPECT_TRUE(controlsShown(page));
}

TEST_F(ActiveCallScreenTest, TheTogglesShowWhatTheCallManagerHolds)
{
    QQuickItem* page = connect(true);
    press(page, "controlMicrophone");
    // The manager is checked along with the label, so a button that only changed its own text
    // would fail here.
    EXPECT_TRUE(manager_->isMuted());
    EXPECT_EQ(labelOf(page, "controlMicrophone"), QStringLiteral("Bật mic"));
    press(page, "controlCamera");
    EXPECT_TRUE(manager_->isCameraOff());
    EXPECT_EQ(labelOf(page, "controlCamera"), QStringLiteral("Bật cam"));
    EXPECT_FALSE(shownIn(page, "localPreview"));
    // The second press turns the camera on again, and the preview must come back with it.
    press(page, "controlCamera");
    EXPECT_TRUE(shownIn(page, "localPreview"));
    press(page, "controlSpeaker");
    // The label follows the speaker change with a delay, so it is waited for, unlike the
    // microphone and camera labels above.
    ASSERT_TRUE(QTest::qWaitFor([&] { return labelOf(page, "controlSpeaker") == u"Tai nghe"; },
                                tessaly::testing::kAwaitCeilingMs));
    EXPECT_FALSE(manager_->isSpeakerOn());
}

TEST_F(ActiveCallScreenTest, SharingTheScreenHidesThePreviewAndAFailureIsToldWithTheFlagKept)
{
    QQuickItem* page = connect(true);
    press(page, "smallScreenShare");
    // The changed label is the sign that sharing has started; only then is the preview expected to
    // be gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return labelOf(page, "smallScreenShare") == u"Dừng"; },
                                tessaly::testing::kAwaitCeilingMs));
    EXPECT_FALSE(shownIn(page, "localPreview"));
    press(page, "smallScreenShare");
    ASSERT_TRUE(QTest::qWaitFor([&] { return labelOf(page, "smallScreenShare") == u"Chia sẻ"; },
                                tessaly::testing::kAwaitCeilingMs));

    // Queued after the first share has started and stopped, so it is the next press that meets the
    // failure.
    engine_.displayMediaFailures.push_back(MediaEngineError{QStringLiteral("NotAllowedError"),
                                                            QStringLiteral("Permission denied")});
    press(page, "smallScreenShare");
    ASSERT_TRUE(QTest::qWaitFor([&] { return messenger()->property("showing").toBool(); },
                                tessaly::testing::kAwaitCeilingMs));
    EXPECT_TRUE(messenger()->property("message").toString().startsWith(QStringLiteral("Lỗi chia sẻ màn hình: ")));
    EXPECT_TRUE(messenger()->property("message").toString().contains(QStringLiteral("Permission denied")));
    // The button still offers to share, so the failed attempt was not taken for a running share.
    EXPECT_EQ(labelOf(page, "smallScreenShare"), QStringLiteral("Chia sẻ"));
}

TEST_F(ActiveCallScreenTest, TheFadedTopBarTakesNoTapButShowsTheControlsAgain)
{
    QQuickItem* page = connect(true);
    QObject* sheet = page->findChild<QObject*>(QStringLiteral("callOptionsSheet"));
    ASSERT_NE(sheet, nullptr);
    // The page count before any press; a back arrow that still answered would lower it.
    const int pages = depth();
    for (const char* corner : {"activeCallOptions", "activeCallBack"}) {
        SCOPED_TRACE(corner);
        // The second round needs this as well, because the tap of the first round showed the
        // controls again.
        advance(5s);
        ASSERT_FALSE(controlsShown(page));
        // The flag changes at once but the bar fades over time. The press has to wait for full
        // transparency to test the hidden bar.
        ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("activeCallTopBar"), page)->opacity() == 0; },
                                    tessaly::testing::kAwaitCeilingMs));
        press(page, corner);
        EXPECT_FALSE(sheet->property("visible").toBool()) << "the hidden options opened";
        EXPECT_EQ(depth(), pages) << "the hidden back arrow closed the page";
        EXPECT_TRUE(controlsShown(page)) << "the tap showed the controls";
    }
    // Shown again, the same button answers.
    press(page, "activeCallOptions");
    // The same press that did nothing on the faded bar now opens the sheet, which shows that the
    // name and position used above were right.
    EXPECT_TRUE(sheet->property("visible").toBool());
}

TEST_F(ActiveCallScreenTest, AReconnectingCallSaysSoEvenWithTheControlsHidden)
{
    QQuickItem* page = connect(true);
    // The controls are hidden first, so the notice cannot depend on them being shown.
    advance(5s);
    ASSERT_FALSE(controlsShown(page));
    EXPECT_FALSE(shownIn(page, "activeCallReconnecting"));
    // Calling back() on an empty container is undefined, so the test stops here if no connection
    // was made.
    ASSERT_FALSE(engine_.connections.empty());
    // Simulates a network drop on the newest connection. The notice must appear in the
    // reconnecting state and go away once the connection is back.
    Q_EMIT engine_.connections.back()->iceConnectionStateChanged(plugins::IceConnectionState::disconnected);
    ASSERT_TRUE(awaitState(VeskaCallState::reconnecting));
    settle();
    EXPECT_TRUE(shownIn(page, "activeCallReconnecting"));
    EXPECT_EQ(text(QStringLiteral("activeCallReconnectingText"), page), QStringLiteral("Đang kết nối lại..."));
    Q_EMIT engine_.connections.back()->iceConnectionStateChanged(plugins::IceConnectionState::connected);
    ASSERT_TRUE(awaitState(VeskaCallState::connected));
    settle();
    EXPECT_FALSE(shownIn(page, "activeCallReconnecting"));
}

TEST_F(ActiveCallScreenTest, ThePeersHangUpClosesThePageOnce)
{
    // A page is put under the call page so that closing twice would show: the depth would fall
    // below the recorded one and this page would no longer be on top.
    push("CallScreen", {{QStringLiteral("peerName"), QStringLiteral("Sample")}});
    const int below = depth();
    QQuickItem* page = connect(true);
    Q_UNUSED(page);
    peerSends("m.call.hangup");
    ASSERT_TRUE(awaitState(VeskaCallState::ended));
    settle();
    EXPECT_EQ(depth(), below);
    EXPECT_EQ(topName(), QStringLiteral("callScreen"));
}

TEST_F(ActiveCallScreenTest, BackAndChatLeaveThePageWhileTheCallGoesOn)
{
    QQuickItem* page = connect(true);
    for (const char* leave : {"activeCallBack", "controlChat"}) {
        SCOPED_TRACE(leave);
        // The first way out has closed the page, so the second round pushes it again over the same
        // call, without connecting anew.
        if (depth() == 1)
            page = push("ActiveCallScreen", {{QStringLiteral("peerName"), QStringLiteral("Peer")},
                                             {QStringLiteral("isVideo"), true}});
        press(page, leave);
        EXPECT_EQ(depth(), 1);
        EXPECT_EQ(manager_->callState(), VeskaCallState::connected);
        // Leaving the page must not send a hang-up to the peer.
        EXPECT_TRUE(sentReasons("m.call.hangup").empty());
    }
}

TEST_F(ActiveCallScreenTest, HangUpEndsTheCallAndTheOptionsSheetTellsTheCallTime)
{
    QQuickItem* page = connect(true);
    advance(65s);
    // After 65 s the controls are hidden and a real press would only bring them back, so the
    // button's signal is raised directly.
    QMetaObject::invokeMethod(find(QStringLiteral("activeCallOptions"), page), "clicked");
    settle();
    QObject* sheet = page->findChild<QObject*>(QStringLiteral("callOptionsSheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->property("visible").toBool());
    // The sheet is held as a plain QObject, so its texts are searched under its content item.
    QQuickItem* content = contentOf(sheet);
    EXPECT_EQ(text(QStringLiteral("callOptionsTitle"), content), QStringLiteral("Tùy chọn cuộc gọi với Peer"));
    EXPECT_EQ(text(QStringLiteral("callOptionsLink"), content),
              QStringLiteral("Thời gian đàm thoại: 01:05 • WebRTC P2P"));
    QMetaObject::invokeMethod(sheet, "close");
    // Waits until the sheet is gone, so that the tap below reaches the page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->property("visible").toBool(); },
                                tessaly::testing::kAwaitCeilingMs));
    // The controls hid after 5 s: the user taps them back and waits for them to slide in.
    click(find(QStringLiteral("activeCallTapArea"), page));
    QQuickItem* controls = find(QStringLiteral("activeCallControls"), page);
    // The controls are in place once their lower edge meets the page's; a press during the slide
    // could miss the button.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controls->y() + controls->height() == page->height(); },
                                tessaly::testing::kAwaitCeilingMs));
    press(page, "controlHangUp");
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(manager_->callState(), VeskaCallState::ended);
    ASSERT_TRUE(sentType(QStringLiteral("m.call.hangup")));
}

} // namespace
} // namespace tessaly::features::calls

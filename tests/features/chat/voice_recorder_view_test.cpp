/*
 * Drives the voice recorder's panel, sheet and full page by clicking QML items found by object
 * name, and checks both what they show and the controller and service state behind them. Each test
 * brings up one of the three in a shared scene, and recording starts from that alone unless the
 * microphone is refused. Levels, permission and elapsed time come from stand_, so five minutes of
 * recording need no real waiting. State changes arrive asynchronously, so a click is followed by a
 * wait for the new state before the results are checked.
 */
#include "app/app_root.h"
#include "core/rooms/media/voice/voice_message_service.h"
#include "features/chat/voice/voice_recorder_controller.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/chat/fake_voice_recorder.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"
#include "tests/support/await_ceiling.h"

#include <QFileInfo>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using namespace std::chrono_literals;
using core::VoiceRecordingState;

// Panel and page sit behind Loaders that start inactive, because both begin recording once they
// are created; a test switches on just the one it needs through withPanel or withPage. The sheet
// is created with the scene and waits for open().
const char* const kRecorderScene = R"(import QtQuick
import Tessaly.Widgets
import Tessaly.Chat

SnackBarHost {
    id: host
    objectName: "snackBarHost"
    property bool withPanel: false
    Loader {
        objectName: "panelLoader"
        active: host.withPanel
        width: 420
        sourceComponent: VoiceRecorderPanel {
            objectName: "panel"
            width: 420
            height: implicitHeight
            roomId: "!nowhere:hs"
            showPickFileButton: true
        }
    }
    VoiceRecorderSheet {
        objectName: "sheet"
        roomId: "!nowhere:hs"
    }
    property bool withPage: false
    Loader {
        active: host.withPage
        anchors.fill: parent
        sourceComponent: VoiceMessageScreen { roomId: "!nowhere:hs" }
    }
}
)";

// The recorder panel and sheet over a recorder without a microphone; any
// QML warning fails the test.
class VoiceRecorderViewTest : public ::testing::Test {
protected:
    // A failed ASSERT in here skips the test body but TearDown still runs, so scene_ can be null
    // there; deleting null does nothing.
    void SetUp() override
    {
        // Set before any QML object is created and cleared after the scene is deleted, so the
        // instance is there for the scene's whole life.
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
        QQmlComponent component(&view_.engine());
        component.setData(kRecorderScene, QUrl(QStringLiteral("qrc:/tests/VoiceRecorderScene.qml")));
        scene_ = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(scene_, nullptr) << component.errorString().toStdString();
        // This sets the visual parent, which draws the scene but does not own it; TearDown has to
        // delete it.
        scene_->setParentItem(view_.window().contentItem());
        // The page fills this item, so the card width checked in the page test follows from the
        // 480 px given to view_.
        scene_->setSize(view_.window().size());
    }
    void TearDown() override
    {
        // Deleted before the warnings are read, so a binding that warns while the scene goes away
        // fails the test too.
        delete scene_;
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
    }

    // The panel once it has started recording.
    VoiceRecorderController* showPanel()
    {
        // A Loader is synchronous by default, so the panel can be looked up on the very next line.
        scene_->setProperty("withPanel", true);
        QQuickItem* panel = item(QStringLiteral("panel"));
        EXPECT_NE(panel, nullptr);
        auto* recorder = panel ? panel->property("controller").value<VoiceRecorderController*>() : nullptr;
        // Either outcome ends the wait, which lets the refused microphone test use this helper as
        // well. Without a controller the condition stays false until the ceiling and null is
        // returned, so callers assert on the result.
        EXPECT_TRUE(QTest::qWaitFor([&] { return recorder && (recorder->isRecording() || recorder->permissionDenied()); }, tessaly::testing::kAwaitCeilingMs));
        return recorder;
    }
    QQuickItem* item(const QString& name) { return view_.findItem(name); }
    // Callers name an item that exists, since the pointer is used directly.
    QString text(const QString& name) { return item(name)->property("text").toString(); }
    // A failed ASSERT leaves this helper but not the test that called it. The visibility check
    // matters because a click is aimed at a place in the window, where a hidden item would not
    // receive it.
    void click(const QString& name)
    {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        ASSERT_TRUE(target->isVisible()) << name.toStdString();
        testing::clickQuickItem(view_.window(), target);
    }
    // False for a missing item as well as for a hidden one, so EXPECT_FALSE on it also passes when
    // the item was never created.
    bool visible(const QString& name) { return item(name) && item(name)->isVisible(); }
    QString snackBar() const { return scene_->property("message").toString(); }

    // Members are destroyed in reverse order: the window and its engine go first, then the voice
    // service, then the AppRoot and the providers it was built on.
    testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    testing::StandInVoiceService stand_;
    testing::QmlTestWindow view_{QSize(480, 700)};
    QQuickItem* scene_ = nullptr;
};

TEST_F(VoiceRecorderViewTest, RecordsPausesStopsForReviewAndRecordsAgain)
{
    VoiceRecorderController* recorder = showPanel();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(text(QStringLiteral("voiceRecorderStatus")), QStringLiteral("Đang ghi âm..."));
    EXPECT_EQ(text(QStringLiteral("voiceRecorderTime")), QStringLiteral("00:00"));
    // 60 levels: the sheet holds and draws the last 56, the newest at the right edge.
    for (int i = 0; i < 60; ++i)
        stand_.microphone.level(i < 4 ? -60.0 : -2.0);
    // 60 levels less the 56 kept drops the first 4, exactly the ones sent as -60. A front value of
    // 1.0 also shows that -2 already counts as a full level.
    EXPECT_EQ(recorder->samples().size(), 56);
    EXPECT_DOUBLE_EQ(recorder->samples().front(), 1.0) << "the four quiet levels went first";
    const QVariantList bars = item(QStringLiteral("voiceLiveWaveform"))->property("bars").toList();
    ASSERT_EQ(bars.size(), 56);
    const double waveformWidth = item(QStringLiteral("voiceLiveWaveform"))->width();
    // Bars are 6 px apart, so the newest one starts a single step before the right edge.
    EXPECT_DOUBLE_EQ(bars.last().toMap().value("x").toDouble() + 6, waveformWidth);

    // 1.5 s reads as 00:01: the text counts whole seconds and does not round up.
    stand_.clock->advance(1500ms);
    EXPECT_EQ(text(QStringLiteral("voiceRecorderTime")), QStringLiteral("00:01"));
    click(QStringLiteral("voicePause"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder->isPaused(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(text(QStringLiteral("voiceRecorderStatus")), QStringLiteral("Đang tạm dừng"));
    EXPECT_EQ(item(QStringLiteral("voicePause"))->property("label").toString(), QStringLiteral("Tiếp tục"));
    EXPECT_TRUE(recorder->waveformDimmed());

    click(QStringLiteral("voiceStop"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder->isReviewing(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(text(QStringLiteral("voiceRecorderStatus")), QStringLiteral("Đã ghi âm xong — sẵn sàng gửi"));
    EXPECT_TRUE(visible(QStringLiteral("voiceReviewActions")));
    EXPECT_FALSE(visible(QStringLiteral("voiceRecordingActions")));
    // The finished recording has a waveform of 64 values, which takes the place of the 56 live
    // levels.
    EXPECT_EQ(recorder->samples().size(), 64);
    EXPECT_EQ(text(QStringLiteral("voiceRecorderTime")), QStringLiteral("00:01"));
    EXPECT_FALSE(QFileInfo::exists(stand_.microphone.path)) << "the bytes travel with the recording";

    click(QStringLiteral("voiceRerecord"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder->isRecording() && !recorder->isReviewing(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(text(QStringLiteral("voiceRecorderTime")), QStringLiteral("00:00"));
    // Nothing of the previous take is carried over; the list stays empty until a new level comes
    // in.
    EXPECT_TRUE(recorder->samples().isEmpty());
}

TEST_F(VoiceRecorderViewTest, AFailedSendKeepsTheRecordingInReviewWithTheErrorAndARetry)
{
    VoiceRecorderController* recorder = showPanel();
    ASSERT_NE(recorder, nullptr);
    QSignalSpy closed(recorder, &VoiceRecorderController::closeRequested);
    QStringList statuses;
    // A sending state can come and go between two polls of qWaitFor, so each status is noted as it
    // changes instead of being read afterwards.
    QObject::connect(recorder, &VoiceRecorderController::changed, recorder,
                     [&] { statuses.append(recorder->statusText()); });
    stand_.clock->advance(2000ms);
    // No room service in this process: the send fails.
    click(QStringLiteral("voiceSendNow"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder->sendError().isEmpty(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Đang chuẩn bị gửi — vẫn có thể hủy")));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Đang gửi tin nhắn thoại...")));
    const QString error = QStringLiteral("Gửi tin nhắn thoại thất bại: Không tìm thấy phòng chat. Vui lòng tải lại ứng dụng.");
    EXPECT_EQ(recorder->sendError(), error);
    EXPECT_EQ(text(QStringLiteral("voiceSendError")), error);
    EXPECT_EQ(snackBar(), error);
    EXPECT_TRUE(closed.isEmpty()) << "the recording stays with the user";
    EXPECT_TRUE(recorder->isReviewing());
    EXPECT_FALSE(recorder->isSending());
    EXPECT_EQ(text(QStringLiteral("voiceRecorderTime")), QStringLiteral("00:02"));
    EXPECT_EQ(text(QStringLiteral("voiceSend")), QStringLiteral("Gửi lại"));

    // The retry sends the same recording again, and fails the same way.
    statuses.clear();
    click(QStringLiteral("voiceSend"));
    // The error of the first attempt was still set just before the click, so it cannot mark the
    // end of the retry. The list was emptied, so a review status in it comes from this attempt.
    ASSERT_TRUE(QTest::qWaitFor([&] { return statuses.contains(QStringLiteral("Đã ghi âm xong — sẵn sàng gửi")); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Đang gửi tin nhắn thoại...")));
    EXPECT_FALSE(statuses.contains(QStringLiteral("Đang chuẩn bị gửi — vẫn có thể hủy"))) << "nothing is recorded again";
    EXPECT_EQ(recorder->sendError(), error);
    EXPECT_TRUE(closed.isEmpty());
}

TEST_F(VoiceRecorderViewTest, FiveMinutesStopTheRecordingForReview)
{
    VoiceRecorderController* recorder = showPanel();
    ASSERT_NE(recorder, nullptr);
    stand_.microphone.level(-10);
    // 300'000 ms is exactly the limit and is enough to stop the recording; no button is clicked in
    // this test.
    stand_.clock->advance(300'000ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder->isReviewing(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(text(QStringLiteral("voiceRecorderTime")), QStringLiteral("05:00"));
    EXPECT_EQ(snackBar(), VoiceRecorderController::kLimitReachedText);
    EXPECT_TRUE(visible(QStringLiteral("voiceReviewActions")));
    // The service is already idle while the controller still holds the recording for review.
    EXPECT_EQ(stand_.voice.state(), VoiceRecordingState::idle);
}

TEST_F(VoiceRecorderViewTest, ARefusedMicrophoneOffersToAskAgain)
{
    // Refused before the panel exists, because creating the panel asks for the microphone at once.
    stand_.microphone.granted = false;
    VoiceRecorderController* recorder = showPanel();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(text(QStringLiteral("voiceRecorderStatus")), QStringLiteral("Chưa cấp quyền micro"));
    EXPECT_TRUE(visible(QStringLiteral("voicePermissionText")));
    EXPECT_FALSE(visible(QStringLiteral("voiceRecordingActions")));
    stand_.microphone.granted = true;
    click(QStringLiteral("voiceRetryPermission"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder->isRecording(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_FALSE(visible(QStringLiteral("voicePermissionText")));
}

TEST_F(VoiceRecorderViewTest, DismissingTheSheetStopsTheRecorderAndDeletesTheRecording)
{
    // Panel and page are not loaded here, so a recording state in the service comes from the
    // sheet.
    QObject* sheet = scene_->findChild<QObject*>(QStringLiteral("sheet"));
    ASSERT_NE(sheet, nullptr);
    QMetaObject::invokeMethod(sheet, "open");
    ASSERT_TRUE(QTest::qWaitFor([&] { return stand_.voice.state() == VoiceRecordingState::recording; }, tessaly::testing::kAwaitCeilingMs));
    // Checked while recording, so that the missing file at the end proves a deletion and not a
    // file that was never made.
    ASSERT_TRUE(QFileInfo::exists(stand_.microphone.path));
    QMetaObject::invokeMethod(sheet, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return stand_.voice.state() == VoiceRecordingState::idle; }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(stand_.microphone.cancels, 1);
    EXPECT_FALSE(QFileInfo::exists(stand_.microphone.path));
}

TEST_F(VoiceRecorderViewTest, CancelAndFilePickingCloseAfterDiscardingTheRecording)
{
    VoiceRecorderController* recorder = showPanel();
    ASSERT_NE(recorder, nullptr);
    QSignalSpy closed(recorder, &VoiceRecorderController::closeRequested);
    QSignalSpy picking(recorder, &VoiceRecorderController::pickFileRequested);
    click(QStringLiteral("voicePickFile"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return picking.size() == 1; }, tessaly::testing::kAwaitCeilingMs));
    // The close request has come by the time the file request is seen, so it needs no wait of its
    // own.
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(stand_.voice.state(), VoiceRecordingState::idle);
    EXPECT_FALSE(QFileInfo::exists(stand_.microphone.path));

    // The scene does not react to closeRequested, so the panel and its controller are still there
    // to record again.
    recorder->beginRecording();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder->isRecording(); }, tessaly::testing::kAwaitCeilingMs));
    click(QStringLiteral("voiceCancel"));
    // The spy counts from its creation: picking a file gave 1 and cancelling makes it 2, while the
    // count of file requests stays at 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.size() == 2; }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(picking.size(), 1);
    EXPECT_EQ(stand_.voice.state(), VoiceRecordingState::idle);
}

TEST_F(VoiceRecorderViewTest, TheVoiceMessagePageRecordsInACentredCardWithoutTheFileButton)
{
    scene_->setProperty("withPage", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stand_.voice.state() == VoiceRecordingState::recording; }, tessaly::testing::kAwaitCeilingMs));
    QQuickItem* card = item(QStringLiteral("voiceMessageCard"));
    ASSERT_NE(card, nullptr);
    // The window is 480 px wide, so 32 px less leaves a card of 448.
    EXPECT_DOUBLE_EQ(card->width(), 480 - 32);
    EXPECT_DOUBLE_EQ(card->property("radius").toDouble(), 28);
    EXPECT_FALSE(visible(QStringLiteral("voicePickFile")));
    // Leaving the page discards the recording.
    scene_->setProperty("withPage", false);
    // Switching the Loader off destroys the page without any close call; that alone has to end the
    // recording and delete its file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stand_.voice.state() == VoiceRecordingState::idle; }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_FALSE(QFileInfo::exists(stand_.microphone.path));
}

} // namespace
} // namespace tessaly::features::chat

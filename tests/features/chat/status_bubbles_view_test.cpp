/*
 * Checks how calls, undecryptable messages, send states and read receipts are drawn in the chat
 * timeline, and which clicks they pass on. Plain tests first pin the text that callHistoryCardData
 * and callDurationText make from a projected call. The scene tests then feed the same card data
 * into QML items, find the parts by object name, click them, and read the results back from
 * properties of the scene root. A last fixture sends a call through buildTimelineRows and the list
 * model, so the card is also tested as a real timeline row.
 */
#include "core/l10n/app_localizations.h"
#include "features/chat/bubbles/call_history_card.h"
#include "features/chat/room_shell/timeline_list_model.h"
#include "features/chat/room_shell/timeline_list_rows.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/await_ceiling.h"

#include <QColor>
#include <QSignalSpy>
#include <QTest>

namespace tessaly::features::chat {
namespace {

using core::CallHistoryDirection;
using core::CallHistoryOutcome;
using core::ProjectedCallHistory;

// Builds a call with a fixed id, room and time, so that tests vary just what they assert on. An
// empty video value means the kind of call is not known, which is a third state next to voice and
// video.
ProjectedCallHistory callOf(std::optional<bool> video, CallHistoryDirection direction, CallHistoryOutcome outcome,
                            std::optional<qint64> durationMs = std::nullopt)
{
    ProjectedCallHistory call;
    call.eventId = QStringLiteral("$call");
    call.roomId = QStringLiteral("!room:hs");
    // Day and month differ, as do hour and minute, so a swapped order would show in the expected
    // "07/03 09:05".
    call.timestamp = QDateTime(QDate(2026, 3, 7), QTime(9, 5));
    call.direction = direction;
    call.outcome = outcome;
    call.isVideo = video;
    // Without a duration the field keeps its default, and the card's detail is then the outcome
    // alone, with no "· 3:07" part after it.
    if (durationMs)
        call.duration = std::chrono::milliseconds(*durationMs);
    return call;
}

TEST(CallHistoryCardTest, TheDurationShowsWholeMinutesAndTwoDigitSeconds)
{
    // Part seconds are cut, not rounded: 187'900 ms is 187 whole seconds, that is 3 minutes and 7
    // seconds, so "3:07". Minutes never roll over into hours: 4'500'000 ms is 4500 seconds and
    // reads "75:00".
    const std::pair<qint64, const char*> cases[] = {
        {0, "0:00"}, {59'000, "0:59"}, {187'000, "3:07"}, {187'900, "3:07"}, {3'600'000, "60:00"}, {4'500'000, "75:00"}};
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(callDurationText(ms), QString::fromUtf8(text)) << ms;
}

TEST(CallHistoryCardTest, TheLinesNameKindDirectionOutcomeAndTime)
{
    // One call with the title, detail and kind expected for it; the time and the missed flag are
    // the same rule for all cases and are checked in the loop.
    struct Case {
        ProjectedCallHistory call;
        const char* title;
        const char* detail;
        const char* kind;
    };
    // The title joins the kind and the direction, the detail joins the outcome and the duration if
    // there is one. Unknown kind, direction and outcome each have wording of their own instead of
    // falling back to a known value.
    const Case cases[] = {
        {callOf(true, CallHistoryDirection::outgoing, CallHistoryOutcome::ended, 187'000), "Gọi video · Gọi đi",
         "Đã kết thúc · 3:07", "video"},
        {callOf(false, CallHistoryDirection::incoming, CallHistoryOutcome::missed), "Gọi thoại · Gọi đến",
         "Cuộc gọi nhỡ", "voice"},
        {callOf(std::nullopt, CallHistoryDirection::unknown, CallHistoryOutcome::unknown), "Cuộc gọi · Chưa rõ chiều gọi",
         "Chưa rõ kết quả", "unknown"},
        {callOf(false, CallHistoryDirection::outgoing, CallHistoryOutcome::rejected), "Gọi thoại · Gọi đi", "Đã từ chối",
         "voice"},
        {callOf(false, CallHistoryDirection::outgoing, CallHistoryOutcome::canceled), "Gọi thoại · Gọi đi", "Đã hủy",
         "voice"},
        {callOf(true, CallHistoryDirection::incoming, CallHistoryOutcome::interrupted, 4'500'000),
         "Gọi video · Gọi đến", "Bị gián đoạn · 75:00", "video"},
        {callOf(false, CallHistoryDirection::outgoing, CallHistoryOutcome::unanswered), "Gọi thoại · Gọi đi",
         "Không được trả lời", "voice"},
    };
    for (const Case& c : cases) {
        const QVariantMap data = callHistoryCardData(c.call);
        EXPECT_EQ(data.value("title").toString(), QString::fromUtf8(c.title));
        EXPECT_EQ(data.value("detail").toString(), QString::fromUtf8(c.detail));
        EXPECT_EQ(data.value("kind").toString(), QString::fromUtf8(c.kind));
        EXPECT_EQ(data.value("time").toString(), QStringLiteral("07/03 09:05"));
        // Only the missed outcome sets the flag. Rejected, canceled and unanswered calls must
        // leave it false, although they did not connect either.
        EXPECT_EQ(data.value("missed").toBool(), c.call.outcome == CallHistoryOutcome::missed);
    }
}

// The root keeps counters that the handlers raise and mirrors two theme colours as properties, so
// C++ can read both through scene_. The cards get no call here; SetUp sets it. "groupCall" leaves
// canCallBack at its default, and "strangeKind" differs from a known kind by its capital letter
// alone. The sheet's "calls" object is a stub with the properties and functions of a history
// source, whose functions do nothing; the test fills its rows itself.
const char* const kStatusScene = R"(
SnackBarHost {
    id: host
    objectName: "snackBarHost"
    property int callBacks: 0
    property int keyRequests: 0
    property int retries: 0
    readonly property color error: Theme.error
    readonly property color primary: Theme.primary
    Column {
        width: 500
        spacing: 6
        CallHistoryCard { objectName: "outgoingVideo"; width: parent.width; canCallBack: true; onCallBack: host.callBacks++ }
        CallHistoryCard { objectName: "missedVoice"; width: parent.width; canCallBack: true }
        CallHistoryCard { objectName: "unknownKind"; width: parent.width; canCallBack: true }
        CallHistoryCard { objectName: "groupCall"; width: parent.width }
        DecryptionFailureBubble { objectName: "missingKey"; failureKind: "missingKey"; onRequestKey: host.keyRequests++ }
        DecryptionFailureBubble { objectName: "earlierIndex"; failureKind: "earlierIndex"; onRequestKey: host.keyRequests++ }
        DecryptionFailureBubble { objectName: "integrityFailure"; failureKind: "integrityFailure"; onRequestKey: host.keyRequests++ }
        DecryptionFailureBubble { objectName: "strangeKind"; failureKind: "MissingKey"; onRequestKey: host.keyRequests++ }
        Row {
            spacing: 12
            MessageSendState { objectName: "sending"; status: "sending" }
            MessageSendState { objectName: "failed"; status: "error"; canRetry: true; onRetryRequested: host.retries++ }
            MessageSendState { objectName: "failedNoRetry"; status: "error" }
            MessageSendState { objectName: "sent"; status: "sent" }
            MessageSendState { objectName: "seen"; status: "synced"; isSeen: true }
        }
        Row {
            spacing: 12
            CompactReadReceiptAvatars { objectName: "noReaders"; readers: [] }
            CompactReadReceiptAvatars { objectName: "threeReaders"; readers: host.readers(3) }
            CompactReadReceiptAvatars { objectName: "fourReaders"; readers: host.readers(4) }
            CompactReadReceiptAvatars { objectName: "sevenReaders"; readers: host.readers(7) }
        }
    }
    RoomCallHistorySheet {
        objectName: "historySheet"
        calls: QtObject {
            objectName: "calls"
            property var historyRows: []
            property bool historyHasMore: false
            property bool historyLoadFailed: false
            property bool historyLoading: false
            function followHistory(open) {}
            function loadMoreHistory() {}
        }
        onCallAgainRequested: rowId => host.calledBack = rowId
    }
    property string calledBack
    function readers(count) {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push({userId: "@u" + i + ":hs", displayName: "Người " + i, avatarUrl: ""})
        return list
    }
}
)";

// Loads the whole scene anew for each test, so the counters start at 0 every time.
class StatusBubblesViewTest : public QmlSceneFixture {
protected:
    void SetUp() override
    {
        QmlSceneFixture::SetUp();
        // The scene has to be up before setCall, which looks the cards up by name in it. The
        // closing settle lets the new card data take effect before a test reads texts or
        // positions.
        show(QString::fromUtf8(kStatusScene));
        setCall("outgoingVideo", callOf(true, CallHistoryDirection::outgoing, CallHistoryOutcome::ended, 59'000));
        setCall("missedVoice", callOf(false, CallHistoryDirection::incoming, CallHistoryOutcome::missed));
        setCall("unknownKind", callOf(std::nullopt, CallHistoryDirection::incoming, CallHistoryOutcome::ended, 3'600'000));
        setCall("groupCall", callOf(false, CallHistoryDirection::incoming, CallHistoryOutcome::ended));
        settle();
    }
    void setCall(const char* name, const ProjectedCallHistory& call)
    {
        // Passes the map from callHistoryCardData, not the call itself, so the cards are drawn
        // from the same data that the plain tests above check.
        item(QString::fromLatin1(name))->setProperty("call", callHistoryCardData(call));
    }
    // The cards repeat the same inner object names, so the search for a part has to start from its
    // own card; from the root it could not tell them apart.
    QQuickItem* part(const char* card, const char* name) { return item(QString::fromLatin1(name), item(QString::fromLatin1(card))); }
    QColor colorOf(const char* card, const char* name) { return part(card, name)->property("color").value<QColor>(); }
    // Reads a colour the scene root mirrors from the theme, so a changed palette does not break
    // the tests. The name must be a property of the root, such as "error" or "primary".
    QColor themeColor(const char* name) { return scene_->property(name).value<QColor>(); }
};

TEST_F(StatusBubblesViewTest, CallCardsShowTheirLinesAndCallBackOnlyForAKnownKind)
{
    EXPECT_EQ(text("callHistoryTitle", item("outgoingVideo")), QStringLiteral("Gọi video · Gọi đi"));
    EXPECT_EQ(text("callHistoryDetail", item("outgoingVideo")), QStringLiteral("Đã kết thúc · 0:59"));
    EXPECT_EQ(text("callHistoryTime", item("outgoingVideo")), QStringLiteral("07/03 09:05"));
    EXPECT_EQ(text("callHistoryDetail", item("unknownKind")), QStringLiteral("Đã kết thúc · 60:00"));
    EXPECT_EQ(text("callHistoryTitle", item("unknownKind")), QStringLiteral("Cuộc gọi · Gọi đến"));

    // The error colour marks a missed call. The call of unknown kind ended normally and so keeps
    // the primary colour.
    EXPECT_EQ(colorOf("missedVoice", "callHistoryIcon"), themeColor("error"));
    EXPECT_EQ(colorOf("outgoingVideo", "callHistoryIcon"), themeColor("primary"));
    EXPECT_EQ(colorOf("unknownKind", "callHistoryIcon"), themeColor("primary"));
    EXPECT_EQ(part("outgoingVideo", "callHistoryIcon")->property("name").toString(), QStringLiteral("videocam"));
    EXPECT_EQ(part("missedVoice", "callHistoryIcon")->property("name").toString(), QStringLiteral("phone"));

    // Outgoing calls stand on the right of the row, the others on the left.
    QQuickItem* outgoing = part("outgoingVideo", "callHistoryTitle");
    QQuickItem* incoming = part("missedVoice", "callHistoryTitle");
    // 250 is half of the 500 wide column. Mapping the title's origin to the scene makes positions
    // from different cards comparable.
    EXPECT_GT(outgoing->mapToScene({}).x(), 250);
    EXPECT_LT(incoming->mapToScene({}).x(), 250);

    // Two separate conditions hide the button: the unknown kind has canCallBack set but no voice
    // or video to call with, while the group call has a known kind but no canCallBack.
    EXPECT_FALSE(shown(part("unknownKind", "callHistoryCallBack")));
    EXPECT_FALSE(shown(part("groupCall", "callHistoryCallBack")));
    QQuickItem* callBack = part("outgoingVideo", "callHistoryCallBack");
    // The button's icon is reached through its contentItem property, and it follows the kind of
    // the call.
    EXPECT_EQ(callBack->property("contentItem").value<QObject*>()->property("name").toString(),
              QStringLiteral("videocam_outlined"));
    click(callBack);
    EXPECT_EQ(scene_->property("callBacks").toInt(), 1);
}

TEST_F(StatusBubblesViewTest, ADecryptionFailureNamesItsKindAndOnlyAKeyProblemAsksForTheKey)
{
    struct Case {
        const char* name;
        const char* detail;
        const char* icon;
        const char* accent;
        int keyRequests;
    };
    // The key request counts are running totals over one shared counter, so the order of the cases
    // matters. The first two clicks raise it to 1 and then 2; the last two must leave it at 2,
    // since an integrity failure and an unrecognised kind ask for no key.
    const Case cases[] = {
        {"missingKey", "Chạm để yêu cầu khoá từ thiết bị khác", "lock_clock", "#f59e0b", 1},
        {"earlierIndex",
         "Khoá hiện có bắt đầu muộn hơn tin nhắn này. Cần khoá cho tin nhắn trước đó từ bản sao lưu hoặc thiết bị cũ.",
         "lock_clock", "#f59e0b", 2},
        {"integrityFailure",
         "Không thể xác minh tính toàn vẹn của tin nhắn. Không tự động khôi phục; hãy kiểm tra với người gửi.", "gpp_bad",
         "#ef4444", 2},
        {"strangeKind", "Tin nhắn chưa thể giải mã.", "lock_clock", "#f59e0b", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem* bubble = item(QString::fromLatin1(c.name));
        EXPECT_EQ(text("decryptionFailureTitle", bubble), QStringLiteral("Tin nhắn chưa thể giải mã"));
        EXPECT_EQ(text("decryptionFailureDetail", bubble), QString::fromUtf8(c.detail));
        EXPECT_EQ(item("decryptionFailureIcon", bubble)->property("name").toString(), QString::fromLatin1(c.icon));
        // QColor::name() gives lower case "#rrggbb", so the expected accents are written that way.
        EXPECT_EQ(bubble->property("accent").value<QColor>().name(), QString::fromLatin1(c.accent));
        click(bubble);
        EXPECT_EQ(scene_->property("keyRequests").toInt(), c.keyRequests);
    }
}

TEST_F(StatusBubblesViewTest, TheSendMarkFollowsTheStatusAndAFailedRetryKeepsTheMessage)
{
    // Each mark is looked up within its own state item, as all five share the inner names. A
    // failure without canRetry still shows the failed mark but no retry link.
    EXPECT_TRUE(shown(item("sendStateSending", item("sending"))));
    EXPECT_FALSE(shown(item("sendStateDone", item("sending"))));
    EXPECT_EQ(item("sendStateDone", item("sent"))->property("name").toString(), QStringLiteral("check"));
    EXPECT_EQ(item("sendStateDone", item("seen"))->property("name").toString(), QStringLiteral("done_all"));
    EXPECT_TRUE(shown(item("sendStateFailed", item("failedNoRetry"))));
    EXPECT_FALSE(shown(item("sendStateRetry", item("failedNoRetry"))));

    QQuickItem* failed = item("failed");
    EXPECT_EQ(text("sendStateRetry", failed), QStringLiteral("Gửi lại"));
    click(item("sendStateRetry", failed));
    EXPECT_EQ(scene_->property("retries").toInt(), 1);
    // While the retry runs the mark shows sending and offers no second retry.
    EXPECT_TRUE(shown(item("sendStateSending", failed)));
    EXPECT_FALSE(shown(item("sendStateRetry", failed)));

    // The click alone does not end a retry: the item stays in its sending state until retryEnded
    // reports the result, here false for failure. The argument is wrapped in a QVariant because
    // that is the type an untyped QML function parameter has when called from C++.
    QMetaObject::invokeMethod(failed, "retryEnded", Q_ARG(QVariant, false));
    settle();
    // The scene root is the snack bar host itself, so the notice about the failed retry is read
    // from its message property.
    EXPECT_EQ(scene_->property("message").toString(), QStringLiteral("Gửi thất bại. Tin nhắn vẫn được giữ lại."));
    EXPECT_TRUE(shown(item("sendStateFailed", failed)));
    EXPECT_TRUE(shown(item("sendStateRetry", failed)));
    click(item("sendStateRetry", failed));
    // The count going from 1 to 2 proves that the link works again, not just that it is visible.
    EXPECT_EQ(scene_->property("retries").toInt(), 2) << "the user can retry again";
}

TEST_F(StatusBubblesViewTest, ReadersShowUpToThreeAvatarsAndTheCountOfTheOthers)
{
    // With no readers the item is hidden and also has zero width.
    EXPECT_FALSE(item("noReaders")->isVisible());
    EXPECT_EQ(item("noReaders")->width(), 0);
    EXPECT_FALSE(shown(item("compactReadReceiptsMore", item("threeReaders"))));
    // The number is the readers beyond the three drawn: 4 - 3 gives "+1" and 7 - 3 gives "+4".
    // With exactly three there is no count.
    EXPECT_EQ(text("compactReadReceiptsMore", item("fourReaders")), QStringLiteral("+1"));
    EXPECT_TRUE(shown(item("compactReadReceiptsMore", item("fourReaders"))));
    EXPECT_EQ(text("compactReadReceiptsMore", item("sevenReaders")), QStringLiteral("+4"));
    // Three overlapping avatars of 16 with their rings: each after the first shows 60 % of its width.
    QQuickItem* three = item("threeReaders");
    // An avatar with its ring is 18.4 wide, and the two after the first add 11.04 each, so the sum
    // is 40.48.
    EXPECT_NEAR(three->width(), 18.4 + 2 * 0.6 * 18.4, 0.01);
    // The count overlaps the last avatar by the same 40 %, or 7.36, so it adds its own width less
    // that amount.
    EXPECT_NEAR(item("fourReaders")->width(), three->width() + item("compactReadReceiptsMore", item("fourReaders"))->width() - 0.4 * 18.4, 0.01);
    shoot(QStringLiteral("status_bubbles"));
}

TEST_F(StatusBubblesViewTest, TheCallHistorySheetListsItsCallsAsCardsThatCallBack)
{
    // Found as a plain QObject, like the stub inside it, because item() deals in QQuickItem and a
    // QtObject is not one.
    QObject* sheet = scene_->findChild<QObject*>(QStringLiteral("historySheet"));
    ProjectedCallHistory call = callOf(false, CallHistoryDirection::incoming, CallHistoryOutcome::ended, 187'000);
    // An id other than callOf's "$call" shows that the sheet reports the id of the clicked row.
    call.eventId = QStringLiteral("$voice");
    sheet->findChild<QObject*>(QStringLiteral("calls"))->setProperty("historyRows", QVariantList{callHistoryCardData(call)});
    QMetaObject::invokeMethod(sheet, "open");
    // Opening may take some time, so the test waits up to the ceiling. It stops here on failure,
    // as the later lookups need the open list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->property("opened").toBool(); }, tessaly::testing::kAwaitCeilingMs));
    settle();
    QQuickItem* list = item("callHistoryList");
    EXPECT_EQ(text("callHistoryDetail", list), QStringLiteral("Đã kết thúc · 3:07"));
    click(item("callHistoryCallBack", list));
    EXPECT_EQ(scene_->property("calledBack").toString(), QStringLiteral("$voice"));

    // Where the room has no call back, its cards offer none.
    sheet->setProperty("canCallBack", false);
    QMetaObject::invokeMethod(sheet, "open");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->property("opened").toBool(); }, tessaly::testing::kAwaitCeilingMs));
    settle();
    // The row is still the voice call whose button worked above, so its absence now comes from
    // canCallBack alone.
    EXPECT_FALSE(shown(item("callHistoryCallBack", item("callHistoryList"))));
}

// A call of the room's timeline, in a direct room and in a group.
class TimelineCallCardViewTest : public QmlSceneFixture {
protected:
    // Shows one ended outgoing video call in a fresh TimelineView. It can be called repeatedly in
    // a test; pointers to items of the previous scene are invalid afterwards.
    void showCall(bool group)
    {
        // The old view uses model_, so it goes before the rows are replaced. On the first call
        // with no scene yet, deleting null does nothing.
        delete scene_;
        scene_ = nullptr;
        core::TimelineMessage row;
        row.id = row.eventId = QStringLiteral("$call");
        row.type = core::MessageType::call;
        row.timestamp = QDateTime::currentDateTime();
        row.isMe = true;
        row.callHistory = callOf(true, CallHistoryDirection::outgoing, CallHistoryOutcome::ended, 125'000);
        // The sources take pointers to this vector, which is why it is a member and not a local.
        // The same list serves as both the visible and the full set of messages.
        messages_ = {row};
        TimelineRowSources sources;
        sources.visible = &messages_;
        sources.all = &messages_;
        sources.now = QDateTime::currentDateTime();
        model_.setRows(buildTimelineRows(sources, vi_));
        show(QStringLiteral("TimelineView { listState: \"list\"; isGroup: ") + (group ? "true" : "false") +
                 QStringLiteral(" }"),
             {{QStringLiteral("model"), QVariant::fromValue(&model_)}});
    }

    // The model is handed to QML by pointer, so it lives in the fixture and outlasts showCall.
    const core::L10nVi vi_;
    std::vector<core::TimelineMessage> messages_;
    TimelineListModel model_;
};

TEST_F(TimelineCallCardViewTest, ACallRowIsACardThatCallsBackOnlyOutsideGroups)
{
    showCall(false);
    QQuickItem* card = item("callHistoryCard");
    shoot(QStringLiteral("timeline_call_card"));
    // The 125'000 ms from showCall are 125 seconds, so 2 minutes and 5 seconds.
    EXPECT_EQ(text("callHistoryDetail", card), QStringLiteral("Đã kết thúc · 2:05"));
    // The signal is given by its text signature because it is reached through the QML root object,
    // not through a C++ class that declares it. The spy must exist before the click, or it would
    // miss the signal.
    QSignalSpy calledBack(scene_, SIGNAL(callBackRequested(bool)));
    click(item("callHistoryCallBack", card));
    // Stops the test unless exactly one signal came, since the next line reads the first argument
    // of the first one.
    ASSERT_EQ(calledBack.size(), 1);
    EXPECT_TRUE(calledBack[0][0].toBool()) << "a video call is called back by video";

    showCall(true);
    // The same call is shown again with isGroup alone changed, and that is enough to take the
    // button away.
    EXPECT_FALSE(shown(item("callHistoryCallBack", item("callHistoryCard"))));
}

} // namespace
} // namespace tessaly::features::chat

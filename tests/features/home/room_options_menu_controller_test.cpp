/*
 * Checks the entries, signals and texts of RoomOptionsMenuController, first against operations the
 * test steers, then with no room service at all. open gives the controller the lambdas of
 * FakeOperations and a room; a case activates an entry by its key and compares the feedback with
 * the calls the fake wrote down. The lambdas read the fake's fields when they run, so a field
 * changed after opening still counts. A gate can hold an awaited operation, which lets a case look
 * at the menu before the result. Chat heads go through the shared notification service, whose
 * state therefore matters too.
 */
#include "features/home/room_tools/room_options_menu_controller.h"

#include "core/rooms/matrix_room_service.h"
#include "core/utils/shared_completion.h"
#include "tests/support/next_signal.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tessaly::features::home {
namespace {

using core::RoomPushRuleState;

// A direct room gets an empty name and only the peer's display name, so texts about it have to use
// "Bình". It carries no peer user id: a case that needs one sets it or lets the fake supply it.
core::RoomInfo optionsRoom(bool direct = false)
{
    core::RoomInfo info;
    info.roomId = QStringLiteral("!r:hs");
    info.explicitRoomName = direct ? QString() : QStringLiteral("Nhóm Dự án");
    info.name = info.explicitRoomName;
    info.isDirectChat = direct;
    info.directPeerDisplayName = direct ? std::optional<QString>(QStringLiteral("Bình")) : std::nullopt;
    info.membership = QStringLiteral("join");
    return info;
}

// Room operations the test steers: each awaited one waits on `gate` when set.
struct FakeOperations {
    bool known = true;
    bool muted = false;
    // The answer of the operations that return a bool. Pinning and moving to the top return
    // nothing, so they can fail only through `throws`.
    bool result = true;
    bool throws = false;
    int generation = 1;
    // Copied into `generation` by leave just before it answers; a value other than the starting
    // one plays an account switch during the call.
    int generationAfterLeave = 1;
    // The peer as the operations know it now, apart from the peer id the room snapshot may carry.
    std::optional<QString> livePeer;
    std::optional<QString> ownId = QStringLiteral("@me:hs");
    QStringList calls;
    std::optional<RoomPushRuleState> levelAsked;
    QList<core::InAppNotification> notified;
    bool chatHeadsOn = true;
    std::shared_ptr<core::SharedCompletion> gate;

    // Waits first and throws afterwards, so a gated failure comes only once the gate opens.
    // Without a gate it ends without suspending.
    QCoro::Task<void> pass()
    {
        if (gate)
            co_await core::SharedCompletion::wait(gate);
        if (throws)
            throw std::runtime_error("M_FORBIDDEN");
    }

    // The lambdas keep a pointer to this object, so it must stay in place and outlive the
    // controller that holds them.
    RoomOptionsOperations operations()
    {
        RoomOptionsOperations ops;
        ops.knowsRoom = [this](const QString&) { return known; };
        ops.isMuted = [this](const QString&) { return muted; };
        ops.directPeerOf = [this](const QString&) { return livePeer; };
        ops.ownUserId = [this] { return ownId; };
        ops.sessionGeneration = [this] { return generation; };
        ops.markRead = [this](QString) -> QCoro::Task<bool> {
            // Written down before the wait, here and in the operations below, so that a case sees
            // the call while its result is still held back.
            calls << QStringLiteral("markRead");
            co_await pass();
            co_return result;
        };
        ops.markUnread = [this](QString) -> QCoro::Task<bool> {
            calls << QStringLiteral("markUnread");
            co_await pass();
            co_return result;
        };
        ops.toggleFavourite = [this](QString) -> QCoro::Task<void> {
            calls << QStringLiteral("toggleFavourite");
            co_await pass();
        };
        ops.moveToTop = [this](QString) -> QCoro::Task<void> {
            calls << QStringLiteral("moveToTop");
            co_await pass();
        };
        ops.setNotificationLevel = [this](QString, RoomPushRuleState state) -> QCoro::Task<bool> {
            calls << QStringLiteral("setNotificationLevel");
            levelAsked = state;
            co_await pass();
            co_return result;
        };
        ops.leave = [this](QString) -> QCoro::Task<bool> {
            calls << QStringLiteral("leave");
            co_await pass();
            // Reached only when pass() did not throw. A case that wants a switch together with an
            // error has to change `generation` itself.
            generation = generationAfterLeave;
            co_return result;
        };
        // The app's own stream decides what becomes of the item.
        ops.notify = [this](const core::InAppNotification& item) {
            // A copy is kept for the case, but the answer is the shared service's own, so the
            // active room and the muting set there decide what the menu says.
            notified << item;
            return core::InAppNotificationService::instance().notify(item);
        };
        ops.chatHeadsEnabled = [this] { return chatHeadsOn; };
        return ops;
    }
};

class RoomOptionsMenuControllerTest : public ::testing::Test {
protected:
    // The operations go in before the room, since what the menu shows, such as the label for
    // muting, depends on their answers.
    void open(const core::RoomInfo& info)
    {
        menu_.setOperations(fake_.operations());
        menu_.openFor(info);
    }
    QStringList keys() const
    {
        QStringList keys;
        for (const QVariant& e : menu_.entries())
            keys << e.toMap().value(QStringLiteral("key")).toString();
        return keys;
    }
    // An absent entry gives an empty string, which no expected label equals.
    QString label(const QString& key) const
    {
        for (const QVariant& e : menu_.entries())
            if (e.toMap().value(QStringLiteral("key")).toString() == key)
                return e.toMap().value(QStringLiteral("label")).toString();
        return {};
    }
    // The texts the menu reported, each with its time.
    QList<std::pair<QString, int>> said() const
    {
        QList<std::pair<QString, int>> texts;
        for (const QList<QVariant>& args : feedback_)
            texts.append({args.at(0).toString(), args.at(1).toInt()});
        return texts;
    }
    // Lets pending events run, so that a coroutine resumed by an opened gate gets to report.
    void settle() { QTest::qWait(0); }

    // The order matters: the fake outlives the menu whose lambdas point to it, and the spies come
    // after the menu because they connect to it when they are made.
    FakeOperations fake_;
    RoomOptionsMenuController menu_;
    QSignalSpy feedback_{&menu_, &RoomOptionsMenuController::feedback};
    QSignalSpy closes_{&menu_, &RoomOptionsMenuController::closeRequested};
};

TEST_F(RoomOptionsMenuControllerTest, TheEntriesFollowTheRoomKindItsPinAndItsUnreadState)
{
    const struct {
        const char* name;
        bool direct;
        bool favourite;
        int unread;
        int highlights;
        bool markedUnread;
        bool muted;
        QStringList keys;
    } cases[] = {
        {"a plain group", false, false, 0, 0, false, false,
         {"settings", "wall", "markRead", "markUnread", "pin", "mute", "chatHead", "leave"}},
        {"a favourite direct room with unread messages", true, true, 3, 0, false, true,
         {"settings", "profile", "wall", "markRead", "pin", "moveToTop", "mute", "chatHead", "leave"}},
        {"a highlight only", false, false, 0, 1, false, false,
         {"settings", "wall", "markRead", "pin", "mute", "chatHead", "leave"}},
        {"marked unread", false, false, 0, 0, true, false,
         {"settings", "wall", "markRead", "pin", "mute", "chatHead", "leave"}},
    };
    // The keys are compared with their order. "profile" appears for a direct room and "moveToTop"
    // for a favourite. "markUnread" is offered only when there is no unread message, no highlight
    // and no mark: the plain group has it, the other three do not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core::RoomInfo info = optionsRoom(c.direct);
        info.isFavourite = c.favourite;
        info.unreadCount = c.unread;
        info.highlightCount = c.highlights;
        // Highlights are left out of this flag, so in "a highlight only" the missing "markUnread"
        // can come from the highlight count alone.
        info.isUnread = c.markedUnread || c.unread > 0;
        fake_.muted = c.muted;
        open(info);
        EXPECT_EQ(keys(), c.keys);
        EXPECT_EQ(label(QStringLiteral("pin")), c.favourite ? QStringLiteral("Bỏ ghim cuộc trò chuyện")
                                                            : QStringLiteral("Ghim cuộc trò chuyện lên đầu"));
        EXPECT_EQ(label(QStringLiteral("mute")), c.muted ? QStringLiteral("Bật thông báo") : QStringLiteral("Tắt thông báo"));
        EXPECT_EQ(label(QStringLiteral("wall")), c.direct ? QStringLiteral("Xem Trang Nhật ký cá nhân")
                                                          : QStringLiteral("Xem Nhật ký & Tường nhóm"));
        EXPECT_EQ(label(QStringLiteral("leave")), c.direct ? QStringLiteral("Xóa cuộc trò chuyện")
                                                           : QStringLiteral("Rời khỏi nhóm trò chuyện"));
        // Leaving has to stay the last entry, set apart from the others and in its own colour.
        const QVariantMap leave = menu_.entries().last().toMap();
        EXPECT_TRUE(leave.value(QStringLiteral("setApart")).toBool());
        EXPECT_EQ(leave.value(QStringLiteral("labelColor")).toString(), QStringLiteral("#EF4444"));
    }
}

TEST_F(RoomOptionsMenuControllerTest, EveryActionReportsSuccessOnlyAfterItsResult)
{
    const struct {
        const char* key;
        bool favourite;
        const char* call;
        const char* done;
    } cases[] = {
        {"markRead", false, "markRead", "✓ Đã đánh dấu \"Nhóm Dự án\" là đã đọc"},
        {"markUnread", false, "markUnread", "🔵 Đã đánh dấu \"Nhóm Dự án\" là chưa đọc"},
        {"pin", false, "toggleFavourite", "📌 Đã ghim \"Nhóm Dự án\" lên đầu danh sách"},
        {"pin", true, "toggleFavourite", "Đã bỏ ghim \"Nhóm Dự án\""},
        {"moveToTop", true, "moveToTop", "📌 Đã đưa \"Nhóm Dự án\" lên đầu danh sách ghim"},
        {"mute", false, "setNotificationLevel", "🔕 Đã tắt thông báo cho \"Nhóm Dự án\""},
    };
    // Pinning and unpinning make the same toggleFavourite call; the room's pin at opening decides
    // which of the two texts follows.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.favourite ? " favourite" : ""));
        fake_.calls.clear();
        feedback_.clear();
        // A new gate for each case, as one already completed would hold nothing back.
        fake_.gate = std::make_shared<core::SharedCompletion>();
        core::RoomInfo info = optionsRoom();
        info.isFavourite = c.favourite;
        open(info);
        // Cleared after opening, so that the one close counted below comes from activate.
        closes_.clear();
        menu_.activate(QString::fromUtf8(c.key));
        EXPECT_EQ(closes_.size(), 1) << "the menu closes first";
        // No event loop has run yet: closing the menu and starting the operation both happen
        // within activate, up to the gate.
        EXPECT_EQ(fake_.calls, QStringList{QString::fromUtf8(c.call)});
        // The gate is still shut, so a text that shows up in this pass would have been said
        // without knowing the result.
        settle();
        EXPECT_TRUE(feedback_.isEmpty()) << "nothing is said before the result";
        fake_.gate->complete();
        settle();
        ASSERT_EQ(said().size(), 1);
        EXPECT_EQ(said()[0].first, QString::fromUtf8(c.done));
        EXPECT_EQ(said()[0].second, 2000);
    }
}

TEST_F(RoomOptionsMenuControllerTest, FailuresAreReportedAndNeverAsDone)
{
    const struct {
        const char* key;
        bool throws;
        const char* text;
        int duration;
    } cases[] = {
        {"markRead", false, "Không thể đánh dấu đã đọc. Vui lòng thử lại.", 4000},
        {"markRead", true, "Không thể đánh dấu đã đọc. Vui lòng thử lại.", 4000},
        {"markUnread", false, "Không thể đánh dấu chưa đọc. Vui lòng thử lại.", 4000},
        {"pin", true, "Lỗi: M_FORBIDDEN", 4000},
        {"moveToTop", true, "Lỗi: M_FORBIDDEN", 4000},
        {"mute", false, "Không thể cập nhật thông báo. Vui lòng thử lại.", 2000},
    };
    // No gate is set here. A false answer and an exception give markRead the same text, while
    // pinning and moving to the top pass on the exception's message: "Lỗi: " and M_FORBIDDEN. A
    // failed muting is shown for 2000, the others for 4000.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.throws ? " throws" : " false"));
        feedback_.clear();
        fake_.result = false;
        fake_.throws = c.throws;
        core::RoomInfo info = optionsRoom();
        // A favourite, so that "moveToTop" is among the entries.
        info.isFavourite = true;
        open(info);
        menu_.activate(QString::fromUtf8(c.key));
        settle();
        ASSERT_EQ(said().size(), 1);
        EXPECT_EQ(said()[0].first, QString::fromUtf8(c.text));
        EXPECT_EQ(said()[0].second, c.duration);
    }
}

TEST_F(RoomOptionsMenuControllerTest, ARoomTheServiceNoLongerKnowsIsReportedAndLeftAlone)
{
    // The menu still opens from the snapshot it was given, and the entry for muting reads as for
    // an unmuted room. The four actions below ask whether the room is known before they start an
    // operation, so the list of calls stays empty.
    fake_.known = false;
    core::RoomInfo info = optionsRoom();
    info.isFavourite = true;
    open(info);
    EXPECT_EQ(label(QStringLiteral("mute")), QStringLiteral("Tắt thông báo"));
    for (const char* key : {"markRead", "markUnread", "pin", "moveToTop"}) {
        SCOPED_TRACE(key);
        feedback_.clear();
        menu_.activate(QString::fromUtf8(key));
        settle();
        ASSERT_EQ(said().size(), 1);
        EXPECT_EQ(said()[0].first, QStringLiteral("Không tìm thấy cuộc trò chuyện \"Nhóm Dự án\""));
    }
    EXPECT_TRUE(fake_.calls.isEmpty());
}

TEST_F(RoomOptionsMenuControllerTest, AMutedRoomIsTurnedBackOnWithTheNotifyingState)
{
    fake_.muted = true;
    open(optionsRoom());
    menu_.activate(QStringLiteral("mute"));
    settle();
    // Unmuting asks for the explicit notify state; the text alone would not show which level was
    // sent.
    EXPECT_EQ(fake_.levelAsked, RoomPushRuleState::notify);
    ASSERT_EQ(said().size(), 1);
    EXPECT_EQ(said()[0].first, QStringLiteral("🔔 Đã bật thông báo cho \"Nhóm Dự án\""));
}

TEST_F(RoomOptionsMenuControllerTest, ProfileAndWallFindThePeerOrFallBackToTheOwnWall)
{
    QSignalSpy profiles(&menu_, &RoomOptionsMenuController::peerProfileRequested);
    QSignalSpy walls(&menu_, &RoomOptionsMenuController::userWallRequested);
    QSignalSpy groupWalls(&menu_, &RoomOptionsMenuController::groupWallRequested);

    // Neither the snapshot nor the operations know a peer: the profile entry merely closes the
    // menu, while the wall falls back to the user's own id.
    open(optionsRoom(true));
    menu_.activate(QStringLiteral("profile"));
    EXPECT_TRUE(profiles.isEmpty()) << "no peer known: nothing but closing";
    EXPECT_EQ(closes_.size(), 1);
    menu_.activate(QStringLiteral("wall"));
    ASSERT_EQ(walls.size(), 1);
    EXPECT_EQ(walls.takeFirst().at(0).toString(), QStringLiteral("@me:hs"));

    fake_.livePeer = QStringLiteral("@live:hs");
    core::RoomInfo direct = optionsRoom(true);
    direct.avatarUrl = QStringLiteral("mxc://hs/a");
    open(direct);
    menu_.activate(QStringLiteral("profile"));
    ASSERT_EQ(profiles.size(), 1);
    // In order: the peer's id, the display name, the avatar and the room id.
    EXPECT_EQ(profiles[0], (QList<QVariant>{QStringLiteral("@live:hs"), QStringLiteral("Bình"),
                                            QStringLiteral("mxc://hs/a"), QStringLiteral("!r:hs")}));
    // The live peer is still "@live:hs", yet the wall opens for "@snap:hs": the snapshot's peer
    // goes first and the live one fills in when it is missing.
    direct.directPeerUserId = QStringLiteral("@snap:hs");
    open(direct);
    menu_.activate(QStringLiteral("wall"));
    EXPECT_EQ(walls.takeFirst().at(0).toString(), QStringLiteral("@snap:hs"));

    // With no peer and no own id there is nobody whose wall could open, so no request is made.
    fake_.ownId.reset();
    fake_.livePeer.reset();
    open(optionsRoom(true));
    menu_.activate(QStringLiteral("wall"));
    EXPECT_TRUE(walls.isEmpty());

    open(optionsRoom());
    menu_.activate(QStringLiteral("wall"));
    ASSERT_EQ(groupWalls.size(), 1);
    EXPECT_EQ(groupWalls[0].at(0).toString(), QStringLiteral("!r:hs"));
    EXPECT_EQ(groupWalls[0].at(1).toString(), QStringLiteral("Nhóm Dự án"));
}

TEST_F(RoomOptionsMenuControllerTest, TheChatHeadIsPublishedWithThePreviewOrItsDefault)
{
    // A text, an empty text and none at all: the last two must both give the default body, so the
    // check cannot stop at whether a value is there.
    for (const std::optional<QString>& preview : {std::optional<QString>(QStringLiteral("hẹn 9h")),
                                                  std::optional<QString>(QString()), std::optional<QString>()}) {
        fake_.notified.clear();
        feedback_.clear();
        core::RoomInfo info = optionsRoom();
        info.lastMessage = preview;
        open(info);
        menu_.activate(QStringLiteral("chatHead"));
        // Read without settling: raising the chat head awaits nothing, so both the notification
        // and its text are there when activate returns.
        ASSERT_EQ(fake_.notified.size(), 1);
        const core::InAppNotification& item = fake_.notified[0];
        EXPECT_EQ(item.body, preview && !preview->isEmpty() ? *preview : QStringLiteral("Mở bong bóng trò chuyện nhanh"));
        // The id is "bubble_" followed by the room id, so raising the same room again uses the
        // same one.
        EXPECT_EQ(item.notificationId, QStringLiteral("bubble_!r:hs"));
        EXPECT_EQ(item.roomId, QStringLiteral("!r:hs"));
        EXPECT_EQ(item.title, QStringLiteral("Nhóm Dự án"));
        EXPECT_EQ(item.roomName, QStringLiteral("Nhóm Dự án"));
        ASSERT_EQ(said().size(), 1);
        EXPECT_EQ(said()[0].first, QStringLiteral("🫧 Đã mở bong bóng chat nổi cho \"Nhóm Dự án\""));
    }
}

TEST_F(RoomOptionsMenuControllerTest, RaisingTheChatHeadTellsWhetherItShowsAndWhyNot)
{
    auto& stream = core::InAppNotificationService::instance();
    const struct {
        const char* what;
        std::optional<QString> openRoom;
        bool muted;
        bool chatHeadsOn;
        const char* told;
        int ms;
    } cases[] = {
        {"shown", std::nullopt, false, true, "🫧 Đã mở bong bóng chat nổi cho \"Nhóm Dự án\"", 2000},
        {"the open room", QStringLiteral("!r:hs"), false, true,
         "\"Nhóm Dự án\" đang mở nên không hiện bong bóng chat nổi", 4000},
        {"another room open", QStringLiteral("!other:hs"), false, true,
         "🫧 Đã mở bong bóng chat nổi cho \"Nhóm Dự án\"", 2000},
        {"muted", std::nullopt, true, true, "\"Nhóm Dự án\" đã tắt thông báo nên không hiện bong bóng chat nổi", 4000},
        {"chat heads off", std::nullopt, false, false,
         "Bong bóng chat nổi đang tắt. Hãy bật \"Bong bóng chat nổi (Chat Heads)\" trong cài đặt thông báo.", 4000},
    };
    // Three things keep the chat head away: its own room being open, a muted room and the
    // switched-off setting. Each has its own text, shown for 4000. Another open room does not
    // count, which is why "!other:hs" gives the text for success.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        feedback_.clear();
        stream.setActiveRoomId(c.openRoom);
        // The flag is captured by value because the service keeps the function beyond this turn of
        // the loop. The fake's own `muted` stays false, so the muted case rests on the service's
        // test alone.
        stream.setMutedRoomTest([muted = c.muted](const QString&) { return muted; });
        fake_.chatHeadsOn = c.chatHeadsOn;
        open(optionsRoom());
        menu_.activate(QStringLiteral("chatHead"));
        ASSERT_EQ(said().size(), 1);
        EXPECT_EQ(said()[0], std::make_pair(QString::fromUtf8(c.told), c.ms));
    }
    // The service is shared by the process, so the open room and the muting test are taken back
    // for the cases that follow.
    stream.setActiveRoomId(std::nullopt);
    stream.setMutedRoomTest(nullptr);
}

TEST_F(RoomOptionsMenuControllerTest, SettingsAndLeaveAreHandedToTheOpener)
{
    QSignalSpy settings(&menu_, &RoomOptionsMenuController::openSettingsRequested);
    QSignalSpy leave(&menu_, &RoomOptionsMenuController::leaveOrDeleteRequested);
    open(optionsRoom());
    menu_.activate(QStringLiteral("settings"));
    menu_.activate(QStringLiteral("leave"));
    EXPECT_EQ(settings.size(), 1);
    EXPECT_EQ(leave.size(), 1);
    EXPECT_EQ(closes_.size(), 2);
    // Activating "leave" only asks the opener for a dialog; the operation itself starts with
    // menu_.leave(), after the user agreed.
    EXPECT_TRUE(fake_.calls.isEmpty()) << "leaving waits for the confirmation";
}

TEST_F(RoomOptionsMenuControllerTest, TheLeaveDialogAndItsOutcomesFollowTheRoomKind)
{
    open(optionsRoom());
    QVariantMap dialog = menu_.leaveDialog();
    EXPECT_EQ(dialog.value(QStringLiteral("title")).toString(), QStringLiteral("Rời khỏi nhóm?"));
    EXPECT_EQ(dialog.value(QStringLiteral("body")).toString(),
              QStringLiteral("Bạn có chắc muốn rời khỏi nhóm \"Nhóm Dự án\"? Bạn sẽ không còn nhận được tin nhắn từ nhóm "
                             "này nữa."));
    EXPECT_EQ(dialog.value(QStringLiteral("confirm")).toString(), QStringLiteral("Rời nhóm"));
    EXPECT_EQ(dialog.value(QStringLiteral("cancel")).toString(), QStringLiteral("Hủy"));
    // The direct room has no name of its own, so the body names the peer, "Bình".
    open(optionsRoom(true));
    dialog = menu_.leaveDialog();
    EXPECT_EQ(dialog.value(QStringLiteral("title")).toString(), QStringLiteral("Xóa cuộc trò chuyện?"));
    EXPECT_EQ(dialog.value(QStringLiteral("body")).toString(),
              QStringLiteral("Bạn có chắc chắn muốn xóa cuộc trò chuyện với \"Bình\"? Cuộc trò chuyện sẽ được dọn dẹp "
                             "khỏi danh sách."));
    EXPECT_EQ(dialog.value(QStringLiteral("confirm")).toString(), QStringLiteral("Xóa"));

    const struct {
        const char* name;
        bool direct;
        bool result;
        bool throws;
        int generationAfter;
        const char* text; // nullptr: nothing said
        int duration;
    } cases[] = {
        {"a group left", false, true, false, 1, "Đã rời khỏi nhóm", 2000},
        {"a direct room deleted", true, true, false, 1, "Đã xóa cuộc trò chuyện", 2000},
        {"refused", false, false, false, 1, "Không thể rời khỏi phòng. Vui lòng thử lại.", 4000},
        {"an error", false, false, true, 1, "Lỗi: M_FORBIDDEN", 2000},
        {"the account switched meanwhile", false, true, false, 2, nullptr, 0},
        {"an error after the account switched", false, false, true, 2, nullptr, 0},
    };
    // The menu speaks only if the session's generation is still the one it had when leaving began.
    // From 1 to 1 the outcome is told; from 1 to 2 another account is in use and neither success
    // nor error may be shown to it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        feedback_.clear();
        fake_.generation = 1;
        fake_.generationAfterLeave = c.generationAfter;
        fake_.result = c.result;
        fake_.throws = c.throws;
        // A throwing leave never reaches the fake's own change of generation. The gate holds the
        // call open so that the case can make the change in between and only then let the error
        // out.
        if (c.throws)
            fake_.gate = std::make_shared<core::SharedCompletion>();
        open(optionsRoom(c.direct));
        menu_.leave();
        if (c.throws) {
            fake_.generation = c.generationAfter;
            fake_.gate->complete();
        }
        settle();
        // A null text stands for silence: the outcome belonged to the account that was left
        // behind.
        if (!c.text) {
            EXPECT_TRUE(feedback_.isEmpty());
            continue;
        }
        ASSERT_EQ(said().size(), 1);
        EXPECT_EQ(said()[0].first, QString::fromUtf8(c.text));
        EXPECT_EQ(said()[0].second, c.duration);
        fake_.gate.reset();
    }
}

TEST(RoomOptionsMenuPlacementTest, TheCardStaysInsideTheOverlayAndMovesAboveNearTheBottom)
{
    const struct {
        QPointF pointer;
        QSizeF overlay;
        std::optional<QPointF> place;
    } cases[] = {
        {{100, 100}, {1200, 800}, QPointF(100, 100)},
        {{1190, 100}, {1200, 800}, QPointF(1200 - 268 - 8, 100)},
        {{100, 700}, {1200, 800}, QPointF(100, 400)},
        {{100, 200}, {1200, 400}, QPointF(100, 8)},
        {{0, 0}, {1200, 800}, QPointF(8, 0)},
        {{100, 100}, {0, 800}, std::nullopt},
        {{100, 100}, {1200, 0}, std::nullopt},
    };
    // At x 1190 the card would run over the right edge, so it moves to 1200 - 268 - 8 = 924. At y
    // 700 of 800 it opens 300 higher, at 400; at y 200 of 400 the same step would give -100, so it
    // stops at 8. The left edge keeps 8 as well, while a top of 0 below the pointer is left alone.
    // An overlay without width or height gives no place.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pointer.x()) + "," + std::to_string(c.pointer.y()));
        EXPECT_EQ(RoomOptionsMenuController::menuPosition(c.pointer, c.overlay), c.place);
    }
}

} // namespace
} // namespace tessaly::features::home

namespace tessaly::features::home {
namespace {

// Uses a controller with no operations set, so its own defaults answer. They must report failure
// for each action and must not create the room service to find out.
TEST(RoomOptionsWithoutRoomServiceTest, NothingIsDoneOrClaimedBeforeTheRoomServiceExists)
{
    ASSERT_EQ(core::MatrixRoomService::existing(), nullptr);
    RoomOptionsMenuController menu;
    QSignalSpy feedback(&menu, &RoomOptionsMenuController::feedback);
    core::RoomInfo info = optionsRoom();
    info.isFavourite = true;
    menu.openFor(info);
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"pin", "Không tìm thấy cuộc trò chuyện \"Nhóm Dự án\""},
        {"moveToTop", "Không tìm thấy cuộc trò chuyện \"Nhóm Dự án\""},
        {"markRead", "Không tìm thấy cuộc trò chuyện \"Nhóm Dự án\""},
        {"markUnread", "Không tìm thấy cuộc trò chuyện \"Nhóm Dự án\""},
        {"mute", "Không thể cập nhật thông báo. Vui lòng thử lại."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Emptied for each key, so that the entry taken below belongs to this action and not to an
        // earlier one.
        feedback.clear();
        menu.activate(QString::fromUtf8(c.key));
        // A text may already be there when activate returns. Waiting is for a further signal, so
        // it is done only when the spy is still empty.
        if (feedback.isEmpty()) {
            ASSERT_TRUE(feedback.wait(tessaly::testing::kAwaitCeilingMs));
        }
        EXPECT_EQ(feedback.takeFirst().at(0).toString(), QString::fromUtf8(c.text));
    }
    // Called directly, without the dialog. With no service it gives the same text as a refused
    // leave.
    menu.leave();
    if (feedback.isEmpty()) {
        ASSERT_TRUE(feedback.wait(tessaly::testing::kAwaitCeilingMs));
    }
    EXPECT_EQ(feedback.takeFirst().at(0).toString(), QStringLiteral("Không thể rời khỏi phòng. Vui lòng thử lại."));
    EXPECT_EQ(core::MatrixRoomService::existing(), nullptr) << "the menu never creates it";
}

} // namespace
} // namespace tessaly::features::home

/*
 * Follows a finished video call from the server into the call history page and on to calling the
 * peer again. The test registers a peer, signs in, creates a direct chat and sends an invite and a
 * hang-up into it before it opens the page. It then clicks through the room list, the call entry
 * and the confirmation. The helpers look for items on the current page first and then in the whole
 * window, since the dialog lies outside the page.
 */
#include "core/rooms/matrix_room_service.h"
#include "core/voip/matrix_call_signal_channel.h"
#include "tests/features/settings/account_screen_fixture.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/quick_items.h"
#include "tests/support/view_shots.h"

namespace tessaly::features::calls {
namespace {

using platform::matrix::Json;
using tessaly::testing::awaitTask;

// The call history page in the whole app over the devserver: a direct chat
// whose loaded timeline holds one video call.
class CallHistoryScreenDevserverTest : public tessaly::testing::AccountScreenTest {
protected:
    // On the page shown, else in the window's overlay (the dialogs); pages
    // below hold items of the same names.
    QQuickItem* anywhere(const QString& name) const
    {
        QQuickItem* onPage = page() ? view_.findItem(name, page()) : nullptr;
        return onPage ? onPage : view_.findItem(name);
    }
    bool awaitShown(const QString& name)
    {
        // The item is looked up again on every turn, because it may appear only after the page has
        // loaded its data.
        return QTest::qWaitFor(
            [&] {
                settle();
                QQuickItem* item = anywhere(name);
                return item && item->isVisible();
            },
            tessaly::testing::kAwaitCeilingMs);
    }
    void clickAnywhere(const QString& name)
    {
        ASSERT_TRUE(awaitShown(name)) << name.toStdString();
        // Grabbing the window renders a frame, so the layout is up to date when the click position
        // is taken.
        view_.window().grabWindow();
        tessaly::testing::clickQuickItem(view_.window(), anywhere(name));
        settle();
    }
    void sendCallEvent(const QString& roomId, const char* type, Json content)
    {
        // Both events get the same call id, so the invite and the hang-up belong to one call and
        // the history can list them as such.
        content["call_id"] = "history-call";
        content["version"] = "1";
        content["party_id"] = "DEVICE";
        // Through the call signalling's own channel, encrypted as the room is.
        core::MatrixCallSignalChannel channel(service().client());
        awaitTask(channel.sendRoomEvent(roomId, QString::fromLatin1(type), content));
    }
};

TEST_F(CallHistoryScreenDevserverTest, APickedDirectChatListsItsCallAndCallingAgainOpensTheOutgoingPage)
{
    // A fresh name for every run avoids a clash with accounts the server already holds.
    const auto peer = tessaly::testing::registerDevserverAccount(
        server_.url(), tessaly::testing::uniqueLocalpart("binh"), "pw-call-history");
    ASSERT_TRUE(peer);
    // A fatal failure inside signIn leaves only that function; this wrapper stops the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(signIn(QString::fromStdString(tessaly::testing::uniqueLocalpart("an")),
                                   QStringLiteral("pw-call-history")));
    const QString roomId = awaitTask(core::MatrixRoomService::instance(service()).createDM(QString::fromStdString(*peer)));
    // Only the m=video line in the offer tells that this is a video call, and the title and the
    // question checked below depend on it.
    sendCallEvent(roomId, "m.call.invite",
                  {{"lifetime", 60000}, {"offer", {{"type", "offer"}, {"sdp", "v=0\r\nm=audio 9 RTP\r\nm=video 9 RTP\r\n"}}}});
    // The hang-up ends the call at once, so the test need not wait out the 60000 ms lifetime of
    // the invite.
    sendCallEvent(roomId, "m.call.hangup", {{"reason", "invite_timeout"}});

    navigate(QStringLiteral("/calls/history"), true);
    ASSERT_EQ(page()->objectName(), QStringLiteral("callHistoryScreen"));
    EXPECT_EQ(text(QStringLiteral("callHistoryScreenNote")),
              QStringLiteral("Chọn phòng để xem sự kiện Matrix đã tải; không quét lịch sử tất cả phòng."));
    clickAnywhere(QStringLiteral("callHistoryRoom_") + roomId);
    ASSERT_TRUE(awaitShown(QStringLiteral("callHistoryCallBack")));
    EXPECT_TRUE(anywhere(QStringLiteral("callHistoryTitle"))->property("text").toString().startsWith(u"Gọi video"));
    tessaly::testing::saveViewShot(view_.window(), QStringLiteral("call_history_screen"));

    clickAnywhere(QStringLiteral("callHistoryCallBack"));
    ASSERT_TRUE(awaitShown(QStringLiteral("callAgainConfirmTitle")));
    EXPECT_EQ(anywhere(QStringLiteral("callAgainConfirmTitle"))->property("text").toString(),
              QStringLiteral("Gọi lại bằng video?"));
    // The page fails at once without media on this machine: followed as it comes.
    QStringList pages;
    // Listens to the navigator's children because the outgoing page may be gone again before a
    // polling check could see it. One page can be noted more than once, so only the first entry is
    // compared.
    QMetaObject::Connection seen = QObject::connect(
        qobject_cast<QQuickItem*>(navigator_), &QQuickItem::childrenChanged, [&] {
            if (QQuickItem* shown = page(); shown && shown->objectName() == u"outgoingCallScreen")
                pages << shown->property("calleeUserId").toString() + u' ' + shown->property("isVideo").toString();
        });
    clickAnywhere(QStringLiteral("callAgainConfirmConfirm"));
    // Waits for both: the outgoing page was seen, and the history page is back on top.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return !pages.isEmpty() && page() && page()->objectName() == u"callHistoryScreen";
        },
        tessaly::testing::kAwaitCeilingMs));
    // The slot writes to a local list by reference, so it must be cut off before the list goes out
    // of scope.
    QObject::disconnect(seen);
    // An entry is the callee's id, a space and the video flag as text, so the call went to the
    // right peer and kept its kind.
    EXPECT_EQ(pages.first(), QString::fromStdString(*peer) + QStringLiteral(" true"));
}

} // namespace
} // namespace tessaly::features::calls

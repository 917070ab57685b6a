/*
 * Runs the thread view, the thread list and the summary bar against a real homeserver, with a
 * second client as the peer who replies in threads. The first tests drive the controllers
 * directly, and later ones load the QML view in a window and click through it. Our actions are
 * checked on both sides: in the controllers' own state and in the events the peer receives. Since
 * results arrive by sync, nearly every step waits for a condition, up to a shared ceiling, before
 * the next one relies on it.
 */
#include "features/chat/composer/composer_draft_session.h"
#include "features/chat/thread_state/thread_summary_provider.h"
#include "features/chat/threads/thread_composer_attachment.h"
#include "features/chat/threads/thread_list_controller.h"
#include "features/chat/threads/thread_summary_bar_controller.h"
#include "features/chat/threads/thread_view_controller.h"
#include "platform/state/provider_container.h"
#include "platform/ui/app_lifecycle.h"
#include "tests/features/chat/nio_peer_fixture.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/png_bytes.h"

#include <QSignalSpy>
#include <QTest>

namespace tessaly::features::chat {
namespace {

using core::Json;
using tessaly::testing::awaitTask;

// The thread view, list and summary bar over our account on the devserver,
// with a matrix-nio peer who answers in threads and reads our replies.
class ThreadScreensDevserverTest : public NioPeerDevserverTest {
protected:
    // The base fixture is set up first. The lifecycle object is shared by the whole process, so
    // each test reports the resumed state itself instead of relying on what ran before.
    void SetUp() override
    {
        NioPeerDevserverTest::SetUp();
        platform::AppLifecycle::instance().report(platform::AppLifecycleState::resumed);
    }
    // Does by hand what the QML engine does for a declared element: the properties are set first
    // and componentComplete is called last, so the controller starts with both ids known. The
    // caller owns the controller.
    std::unique_ptr<ThreadViewController> openThread(const QString& roomId, const QString& rootId)
    {
        auto thread = std::make_unique<ThreadViewController>(providers_);
        thread->setRoomId(roomId);
        thread->setRootEventId(rootId);
        thread->componentComplete();
        return thread;
    }
    // Tells whether a reply with exactly this body is among the current ones. The list is kept in
    // a local so that both iterators belong to the same vector.
    static bool holdsReply(const ThreadViewController& thread, const QString& body)
    {
        const std::vector<core::TimelineMessage> replies = thread.currentReplies();
        return std::any_of(replies.cbegin(), replies.cend(),
                           [&](const core::TimelineMessage& reply) { return reply.body == body; });
    }
    // Runs an action and returns the first feedback text it causes. The spy is created before the
    // action, and its emptiness is checked before waiting, because feedback may come during the
    // call and wait() would then look for another signal. If nothing arrives the expectation fails
    // and the result is an empty string.
    static QString toldBy(ThreadViewController& thread, const std::function<void()>& action)
    {
        QSignalSpy told(&thread, &ThreadViewController::feedback);
        action();
        EXPECT_TRUE(!told.isEmpty() || told.wait(tessaly::testing::kAwaitCeilingMs));
        return told.value(0).value(0).toString();
    }

    // Controllers are built on this container inside the test bodies, so they are destroyed before
    // it.
    platform::ProviderContainer providers_;
};

TEST_F(ThreadScreensDevserverTest, ANioReplyShowsInTheThreadAndOursReachesThePeerInTheThread)
{
    const QString roomId = sharedRoom("Luồng nio");
    const QString root = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Gốc của luồng")));
    // The send has ended, but our own copy of the root may come later. The peer replies once we
    // hold it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms().getMessageById(roomId, root).has_value(); }, tessaly::testing::kAwaitCeilingMs));
    const QString nioReply = nioRepliesInThread(roomId, root, "Nio trả lời trong luồng");

    // Unread until we open it: the bar and the room's count say so.
    ThreadSummaryBarController bar(providers_);
    // Both ids are set before componentComplete, in the same order as in openThread.
    bar.setProperty("roomId", roomId);
    bar.setProperty("rootEventId", root);
    bar.componentComplete();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.unread() && bar.replyCount() == 1; }, tessaly::testing::kAwaitCeilingMs));
    // The expected line below is built from this name, so an empty one would make that comparison
    // prove little.
    ASSERT_FALSE(bar.senderName().isEmpty());
    // The line is rich text, so the sender's name is expected in its escaped form.
    EXPECT_EQ(bar.line(), QStringLiteral("<b>") + bar.senderName().toHtmlEscaped() +
                              QStringLiteral("</b> : Nio trả lời trong luồng"));
    // Counts threads with unread replies, not the replies themselves.
    EXPECT_EQ(providers_.read(unreadThreadCountProvider(roomId)).value(), 1);

    auto thread = openThread(roomId, root);
    ASSERT_TRUE(QTest::qWaitFor([&] { return holdsReply(*thread, QStringLiteral("Nio trả lời trong luồng")); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_TRUE(thread->hasRoot());
    EXPECT_EQ(thread->root().value(QStringLiteral("text")).toString(), QStringLiteral("Gốc của luồng"));
    EXPECT_EQ(thread->replyCountText(), QStringLiteral("1 phản hồi"));
    // Reading up to the peer's reply has to bring the room's count from 1 back to 0. The count is
    // polled because the change need not be there when the call returns.
    thread->markRead(nioReply, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return providers_.read(unreadThreadCountProvider(roomId)).value() == 0; }, tessaly::testing::kAwaitCeilingMs));

    // Quoting the peer's reply: the relation names the quote, without the fallback to the root.
    thread->setReply(nioReply);
    EXPECT_EQ(thread->hintText(), QStringLiteral("Trả lời ") + thread->replyTarget().value("senderName").toString() +
                                      QStringLiteral("…"));
    // The spaces around the text are there on purpose: the peer is expected to get the body
    // without them.
    thread->setComposerText(QStringLiteral("  Mình đồng ý  "));
    // A send that succeeds emits no feedback. The spy is in place before the call, and any text it
    // catches is printed as the reason for the failure.
    QSignalSpy told(thread.get(), &ThreadViewController::feedback);
    thread->send(thread->composerText());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !thread->sending(); }, tessaly::testing::kAwaitCeilingMs));
    ASSERT_TRUE(told.isEmpty()) << told.value(0).value(0).toString().toStdString();
    // The peer has to confirm a message with this body from our user before its copy of the event
    // is read below.
    ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(nio({"expect", roomId, QStringLiteral("Mình đồng ý"), ownId()})));
    // A successful send empties the text and drops the quote, so the next reply does not quote the
    // same message again.
    EXPECT_TRUE(thread->composerText().isEmpty());
    EXPECT_TRUE(thread->replyTarget().isEmpty());
    const Json ours = peerEvent(roomId, QStringLiteral("Mình đồng ý"));
    const Json relation = ours["content"]["m.relates_to"];
    EXPECT_EQ(relation.value("rel_type", ""), "m.thread");
    EXPECT_EQ(relation.value("event_id", ""), root.toStdString());
    // The default is true, so a missing field fails the check as well. The flag must be false
    // because this reply quotes a message of the thread, while the thread itself is named by
    // event_id.
    EXPECT_FALSE(relation.value("is_falling_back", true));
    EXPECT_EQ(relation["m.in_reply_to"].value("event_id", ""), nioReply.toStdString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return holdsReply(*thread, QStringLiteral("Mình đồng ý")); }, tessaly::testing::kAwaitCeilingMs));

    // The room's thread list shows the thread with both replies, as one we took part in.
    ThreadListController list(providers_);
    list.setProperty("roomId", roomId);
    list.componentComplete();
    // Two replies are the peer's and ours. The loading flag is part of the condition so that an
    // intermediate list is not taken for the result.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QVariantList rows = list.rows();
        return !list.loading() && rows.size() == 1 && rows[0].toMap().value("replyCount").toInt() == 2;
    }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_TRUE(list.rows()[0].toMap().value("participated").toBool());
    EXPECT_FALSE(list.failed());
}

TEST_F(ThreadScreensDevserverTest, PinningSaysOnlyWhatHappenedAndAReplyInARoomWeAreNotInKeepsTheText)
{
    const QString roomId = sharedRoom("Ghim trong luồng");
    const QString root = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Gốc")));
    const QString nioReply = nioRepliesInThread(roomId, root, "Ghim cái này");
    auto thread = openThread(roomId, root);
    ASSERT_TRUE(QTest::qWaitFor([&] { return holdsReply(*thread, QStringLiteral("Ghim cái này")); }, tessaly::testing::kAwaitCeilingMs));
    // Two separate results are checked: the feedback about the request, and then the room's own
    // state, which may follow later.
    EXPECT_EQ(toldBy(*thread, [&] { thread->togglePin(nioReply); }), QStringLiteral("📌 Đã ghim tin nhắn"));
    // The room's pinned events change with the next sync.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms().isMessagePinned(roomId, nioReply); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_TRUE(thread->messageActions(nioReply).value("pinned").toBool());
    // The same call now unpins, since the message is pinned. That is why the test waits for the
    // pinned state to arrive before it toggles again.
    EXPECT_EQ(toldBy(*thread, [&] { thread->togglePin(nioReply); }), QStringLiteral("📌 Đã bỏ ghim tin nhắn"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rooms().isMessagePinned(roomId, nioReply); }, tessaly::testing::kAwaitCeilingMs));

    // An invitation we did not take: nothing is pinned or sent, the text stays.
    const tessaly::testing::ProcessResult created = nio({"create", QStringLiteral("Chưa vào"), ownId()});
    ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(created));
    const QString invited = created.standardOutput.trimmed();
    // We know the room as an invitation, without having joined it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms().getRoomById(invited).has_value(); }, tessaly::testing::kAwaitCeilingMs));
    // No event has this id; the view is opened with it just to give the calls below a root and a
    // message to name.
    auto outside = openThread(invited, QStringLiteral("$root"));
    EXPECT_EQ(toldBy(*outside, [&] { outside->togglePin(QStringLiteral("$root")); }),
              QStringLiteral("Không thể ghim tin nhắn. Vui lòng thử lại."));
    outside->setComposerText(QStringLiteral("Không gửi được"));
    // The feedback puts a general prefix before the reason. After this failure the text must still
    // be in the composer and sending must be over, so the user can try again.
    EXPECT_EQ(toldBy(*outside, [&] { outside->send(outside->composerText()); }),
              QStringLiteral("Lỗi gửi phản hồi: Không thể gửi phản hồi. Nội dung được giữ lại."));
    EXPECT_EQ(outside->composerText(), QStringLiteral("Không gửi được"));
    EXPECT_FALSE(outside->sending());
}

TEST_F(ThreadScreensDevserverTest, APictureFromTheComposerReachesThePeerInTheThreadWithItsCaption)
{
    const QString roomId = sharedRoom("Luồng có ảnh");
    const QString root = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Gửi sơ đồ vào đây")));
    auto thread = openThread(roomId, root);
    ThreadComposerAttachment attachment;
    // A real PNG is made in memory, so the attachment has an image to draw its thumbnail from. The
    // thumbnail is a data URL and needs no file on disk.
    attachment.set({.bytes = tessaly::testing::pngBytes({64, 48}, QColor(0x25, 0x63, 0xeb)), .name = QStringLiteral("so-do.png"), .mimeType = QStringLiteral("image/png")});
    ASSERT_TRUE(attachment.present());
    EXPECT_EQ(attachment.kind(), QStringLiteral("image"));
    EXPECT_TRUE(attachment.thumbnail().startsWith(QStringLiteral("data:image/png;base64,")));

    thread->setComposerText(QStringLiteral("  Sơ đồ mới "));
    QSignalSpy told(thread.get(), &ThreadViewController::feedback);
    // The attachment is passed by pointer because send empties the caller's object once it has
    // taken the picture over, as the check on present() shows.
    thread->send(thread->composerText(), &attachment);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !thread->sending(); }, tessaly::testing::kAwaitCeilingMs));
    ASSERT_TRUE(told.isEmpty()) << told.value(0).value(0).toString().toStdString();
    // Sent or queued: the composer lets both go.
    EXPECT_FALSE(attachment.present());
    EXPECT_TRUE(thread->composerText().isEmpty());
    // Queued or sent at once, it ends as a picture in the thread.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::vector<core::TimelineMessage> replies = thread->currentReplies();
            // Both conditions must hold at once: no upload is pending any more, and the thread has
            // an image that the server has confirmed. A local copy still being sent does not
            // satisfy the status check.
            return thread->pendingUploads().isEmpty() &&
                   std::any_of(replies.cbegin(), replies.cend(), [](const core::TimelineMessage& reply) {
                       return reply.type == core::MessageType::image && reply.status == core::MessageStatus::synced;
                   });
        },
        tessaly::testing::kAwaitCeilingMs));
    // Starts as JSON null and takes the last image event of the peer's timeline. If there is none
    // it stays null and the is_object check stops the test before the fields are read.
    Json picture;
    for (const Json& event : peerTimeline(roomId))
        if (event["content"].value("msgtype", "") == "m.image")
            picture = event;
    ASSERT_TRUE(picture.is_object()) << "the peer sees no picture";
    // The trimmed composer text is the event's body, where the file name would otherwise be
    // expected.
    EXPECT_EQ(picture["content"].value("body", ""), "Sơ đồ mới");
    EXPECT_EQ(picture["content"]["m.relates_to"].value("rel_type", ""), "m.thread");
    EXPECT_EQ(picture["content"]["m.relates_to"].value("event_id", ""), root.toStdString());
}

// The thread view in a shown window over our account, with the peer's replies.
class ThreadViewSceneDevserverTest : public QmlSceneFixtureOver<ThreadScreensDevserverTest> {
protected:
    // Sets the size of the scene, 720 by 860, for all tests of this fixture.
    ThreadViewSceneDevserverTest() : QmlSceneFixtureOver<ThreadScreensDevserverTest>({720, 860}) {}

    // Loads the view inside a snack bar host and opens it as a popup. Both ids go into one arg()
    // call, which replaces the markers in a single pass, so a percent sign in the first id cannot
    // be mistaken for the second marker. The result can be null, so callers assert on it.
    QQuickItem* openView(const QString& roomId, const QString& root)
    {
        show(QStringLiteral("SnackBarHost { ThreadViewScreen { objectName: \"threadViewScreen\"; roomId: \"%1\"; "
                            "rootEventId: \"%2\" } }")
                 .arg(roomId, root));
        return openPopup(QStringLiteral("threadViewScreen"));
    }
    // Waits until the popup's opened property is true. A popup that is not found gives false at
    // once, without waiting. The scene is settled in either case, so a screenshot or click can
    // follow.
    bool popupOpened(const QString& name)
    {
        QObject* found = popup(name);
        const bool opened = found && QTest::qWaitFor([&] { return found->property("opened").toBool(); }, tessaly::testing::kAwaitCeilingMs);
        settle();
        return opened;
    }
    // Calls the QML method by name and lets the scene settle, so that the popup is not in the way
    // of the next step.
    void closePopup(const QString& name)
    {
        QMetaObject::invokeMethod(popup(name), "close");
        settle();
    }
    // Opens the action menu for one message by calling its QML function. Arguments of such
    // functions are passed as QVariant, hence the Q_ARG type.
    void askActions(const QString& eventId)
    {
        QMetaObject::invokeMethod(popup(QStringLiteral("threadMessageActions")), "ask", Q_ARG(QVariant, eventId));
        settle();
    }
};

TEST_F(ThreadViewSceneDevserverTest, ThePeersRepliesShowWithTheirForwardReactionsAndProfile)
{
    const QString roomId = sharedRoom("Nhóm Dự án Alpha");
    const QString root = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Kế hoạch ra mắt tuần sau")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms().getMessageById(roomId, root).has_value(); }, tessaly::testing::kAwaitCeilingMs));
    const QString first = nioRepliesInThread(roomId, root, "Mình sẽ chuẩn bị slide trình bày");
    nioRepliesInThread(roomId, root, "Nhớ gửi bản nháp trước thứ Năm nhé");
    // Our own reply quotes the peer's first one. With the two from the peer this makes the three
    // that the view must count.
    awaitTask(rooms().sendThreadReply(roomId, root, QStringLiteral("Đã rõ, cảm ơn mọi người!"), first));

    QQuickItem* view = openView(roomId, root);
    ASSERT_NE(view, nullptr);
    const QString firstRow = QStringLiteral("threadReply_") + first;
    // The scene is settled on each pass so that new data reaches the items. The count text alone
    // is not enough, as the row for the first reply must exist before it is used.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return text(QStringLiteral("threadReplyCount"), view) == QStringLiteral("3 phản hồi") &&
                   find(firstRow, view) != nullptr;
        },
        tessaly::testing::kAwaitCeilingMs));
    EXPECT_FALSE(shown(find(QStringLiteral("threadNoReplies"), view)));
    EXPECT_TRUE(shown(item(QStringLiteral("replyAttachButton"), view)));
    shoot(QStringLiteral("thread_view_peer_replies"));

    // The peer's reply: forward it, or react with any emoji.
    askActions(first);
    ASSERT_TRUE(popupOpened(QStringLiteral("threadMessageActions")));
    shoot(QStringLiteral("thread_view_actions"));
    click(item(QStringLiteral("threadActionForward")));
    ASSERT_TRUE(popupOpened(QStringLiteral("forwardMessagePopup")));
    // Items of the forward screen are looked up inside this popup, so that the back button found
    // below is its own.
    QQuickItem* forward = contentOf(popup(QStringLiteral("forwardMessagePopup")));
    EXPECT_TRUE(shown(find(QStringLiteral("forwardScreenList"), forward)));
    EXPECT_FALSE(shown(find(QStringLiteral("forwardNoMessage"), forward)));
    shoot(QStringLiteral("thread_view_forward"));
    // Back from the forward screen returns to the thread.
    click(item(QStringLiteral("appBarBack"), forward));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup(QStringLiteral("forwardMessagePopup"))->property("visible").toBool(); },
                                tessaly::testing::kAwaitCeilingMs));

    // The menu is asked for again, since choosing an action has led away from it.
    askActions(first);
    click(item(QStringLiteral("threadActionMoreReactions")));
    ASSERT_TRUE(popupOpened(QStringLiteral("fullEmojiPicker")));
    closePopup(QStringLiteral("fullEmojiPicker"));

    // The peer's avatar opens the profile, as a dialog over the thread: no
    // navigator holds the thread, so a page would open beneath it.
    click(item(QStringLiteral("threadReplyAvatar"), find(firstRow, view)));
    QObject* profile = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The dialog appears some time after the click, so it is searched for afresh on each
            // pass, from the window's content item down.
            profile = view_.window().contentItem()->findChild<QObject*>(QStringLiteral("userProfileDialog"));
            return profile && profile->property("opened").toBool();
        },
        tessaly::testing::kAwaitCeilingMs));
    // The dialog must be about the peer and also know the room it was opened from.
    EXPECT_EQ(profile->property("userId").toString(), nioUserId_);
    EXPECT_EQ(profile->property("roomId").toString(), roomId);
}

TEST_F(ThreadViewSceneDevserverTest, AFailedReplySaysWhyAndItsRetrySendsItOnceInAClearAndAnEncryptedRoom)
{
    // The same steps run in both kinds of room. The trace adds the kind to a failure, which the
    // line number alone would not tell.
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted room" : "clear room");
        const QString roomId = createRoom(encrypted ? "Luồng mã hoá" : "Luồng", encrypted);
        // This room is made for the loop pass, so its timeline is retained and created here before
        // the first message is sent.
        rooms().retainRoomTimeline(roomId);
        rooms().getOrCreateTimeline(roomId);
        const QString root = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Gốc của luồng")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return rooms().getMessageById(roomId, root).has_value(); },
                                    tessaly::testing::kAwaitCeilingMs));
        const QString body = QStringLiteral("Phản hồi bị từ chối");
        // Gives the id of a reply the server turned down. An empty id means no such reply came
        // about, and the rest would have nothing to look for.
        const QString failedId = refusedThreadReply(roomId, root, body);
        ASSERT_FALSE(failedId.isEmpty());

        QQuickItem* view = openView(roomId, root);
        ASSERT_NE(view, nullptr);
        QQuickItem* row = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                settle();
                // The row's object name contains the failed reply's id, so finding it shows that
                // the view keeps the failed reply visible.
                row = find(QStringLiteral("threadReply_") + failedId, view);
                return row != nullptr;
            },
            tessaly::testing::kAwaitCeilingMs));
        QQuickItem* line = find(QStringLiteral("sendFailureLine"), row);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(shown(line));
        EXPECT_EQ(line->property("text").toString(), QStringLiteral("Bạn không có quyền gửi tin nhắn trong phòng này."));
        // Plain text keeps any markup characters in the reason from being interpreted.
        EXPECT_EQ(line->property("textFormat").toInt(), int(Qt::PlainText));
        // Each pass has its own picture name, so the second does not overwrite the first.
        shoot(encrypted ? QStringLiteral("thread_view_failed_reply_encrypted") : QStringLiteral("thread_view_failed_reply"));

        // The user's retry goes once the server allows it, once.
        click(item(QStringLiteral("sendStateRetry"), row));
        // Checks that the retried reply goes out a single time. The lambda lets the helper keep
        // the scene moving while it waits.
        EXPECT_TRUE(sentOnceAfterRetry(roomId, failedId, body, [this] { settle(); }));
        // The next pass opens a view with the same object name, so this one is closed first.
        closePopup(QStringLiteral("threadViewScreen"));
    }
}

} // namespace
} // namespace tessaly::features::chat

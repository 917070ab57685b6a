/*
 * Runs the whole pane against a real devserver, with matrix-nio as the second account, and checks
 * each step from both ends: what the window shows and what the server or the peer holds. A test
 * first puts messages into a room, then shows the pane on a tab, acts by clicks, typed keys or
 * calls on the controllers, and waits for the outcome. The waits share one ceiling and settle the
 * scene between looks, because network answers and QML updates arrive at their own pace. State
 * outside the pane, such as unread counts and jump targets, is read from the fixture's provider
 * container.
 */
#include "core/providers/session_providers.h"
#include "features/chat/thread_state/thread_summary_provider.h"
#include "features/home/right_pane/web_right_detail_pane_controller.h"
#include "platform/ui/app_lifecycle.h"
#include "tests/features/chat/nio_peer_fixture.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/await_ceiling.h"

#include <QJSValue>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace tessaly::features::home {
namespace {

using chat::PaneThreadComposer;
using chat::PaneThreadConversation;
using chat::PaneThreadList;
using chat::PaneThreads;
using chat::unreadThreadCountProvider;
using core::Json;
using tessaly::testing::awaitTask;

// The desktop pane in a shown window, over our account on the devserver,
// with a matrix-nio peer who answers in threads and reads what the pane
// sent. The scene stands for the frame: it owns the tab and shows the one
// the pane asks for.
class RightPaneTabsDevserverTest : public chat::QmlSceneFixtureOver<chat::NioPeerDevserverTest> {
protected:
    RightPaneTabsDevserverTest() : QmlSceneFixtureOver({380, 760}) {}

    // Puts the app in the resumed state once the base fixture stands, so the tests run as with an
    // app in the foreground.
    void SetUp() override
    {
        QmlSceneFixtureOver::SetUp();
        platform::AppLifecycle::instance().report(platform::AppLifecycleState::resumed);
    }

    // The pane's room and tab are bound to the scene's properties, so setting "tab" on the scene
    // later switches the pane as the frame would. A tab the pane asks for is first recorded in
    // askedTabs and then granted. The scene is also the feedback context, which is why messages
    // can be read from its snack bar.
    void showPane(const QString& roomId, const QString& tab)
    {
        show(QStringLiteral(R"(
import Tessaly.Home
SnackBarHost {
    id: scene
    property string roomId
    property string tab
    property var askedTabs: []
    Rectangle { anchors.fill: parent; color: Theme.surface }
    WebRightDetailPane {
        width: parent.width
        height: parent.height
        roomId: scene.roomId
        tab: scene.tab
        feedbackContext: scene
        onTabChangeRequested: asked => {
            scene.askedTabs = scene.askedTabs.concat([asked])
            scene.tab = asked
        }
    }
}
)"),
             {{"roomId", roomId}, {"tab", tab}});
    }
    // Looked up again on each call and not cached, because a test may show a second scene. A
    // reference taken earlier belongs to the earlier scene.
    WebRightDetailPaneController& pane() { return *scene_->findChild<WebRightDetailPaneController*>(); }
    PaneThreads& threads() { return *pane().threads(); }
    // A QML var property can reach C++ as a wrapped QJSValue or as a plain variant, so the wrapped
    // form is unpacked before the conversion to strings.
    QStringList askedTabs() const
    {
        const QVariant value = scene_->property("askedTabs");
        return (value.canConvert<QJSValue>() ? value.value<QJSValue>().toVariant() : value).toStringList();
    }
    QQuickItem* item(const QString& name) { return find(name, view_.window().contentItem()); }
    // Finds the item anew in each round, since a list row or a message may not have been created
    // when the wait begins.
    bool waitShown(const QString& name)
    {
        return QTest::qWaitFor([&] {
            settle();
            return shown(item(name));
        }, tessaly::testing::kAwaitCeilingMs);
    }
    // A missing item reads as an empty text, so a comparison with expected words fails with a
    // message and does not crash.
    QString text(const QString& name)
    {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    // The fatal assertion leaves this helper and not the test that called it, so the test goes on
    // to its own next check.
    void click(const QString& name)
    {
        QQuickItem* target = item(name);
        ASSERT_TRUE(shown(target)) << name.toStdString();
        tessaly::testing::clickQuickItem(view_.window(), target);
        settle();
    }
    void typeText(const QString& text) { tessaly::testing::typeText(view_.window(), text); }

    // Returns once the room service can find the message by its id, not merely once the send has
    // finished, so callers can use the id at once as a thread root or a pin. The check is an
    // EXPECT because a fatal assertion cannot be used in a function that returns a value.
    QString sendOwn(const QString& roomId, const QString& text)
    {
        const QString eventId = awaitTask(rooms().sendTextMessage(roomId, text));
        EXPECT_TRUE(QTest::qWaitFor([&] { return rooms().getMessageById(roomId, eventId).has_value(); }, tessaly::testing::kAwaitCeilingMs));
        return eventId;
    }
    // Compares one field of each row as a whole string, so a text with extra spaces around it does
    // not count.
    static bool rowsHold(const QVariantList& rows, const char* key, const QString& value)
    {
        return std::any_of(rows.cbegin(), rows.cend(),
                           [&](const QVariant& row) { return row.toMap().value(QLatin1String(key)).toString() == value; });
    }
};

// Follows one thread from the list into the conversation and back. The steps depend on one
// another: the unread badge needs a thread not yet opened, the quote needs nio's first reply, and
// the final count of 3 is made of nio's two replies and ours.
TEST_F(RightPaneTabsDevserverTest, TheListOpensTheThreadWhereNioRepliesAppearAndThePaneReplyReachesNioInTheThread)
{
    const QString roomId = sharedRoom("Luồng trong bảng");
    const QString root = sendOwn(roomId, QStringLiteral("Kế hoạch quý mới"));
    const QString nioReply = nioRepliesInThread(roomId, root, QStringLiteral("Nio góp ý đầu tiên"));
    // The reply has to be on our side before the pane is shown, so that the list starts with a
    // thread that is unread and has one reply.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms().getMessageById(roomId, nioReply).has_value(); }, tessaly::testing::kAwaitCeilingMs));
    showPane(roomId, QStringLiteral("threads"));
    PaneThreadList& list = *threads().list();

    // The room's thread, unread, with its reply and today's time.
    ASSERT_TRUE(waitShown(QStringLiteral("paneThreadRow_0")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.loading() && list.rows().size() == 1; }, tessaly::testing::kAwaitCeilingMs));
    const QVariantMap row = list.rows()[0].toMap();
    EXPECT_EQ(row.value("rootEventId").toString(), root);
    EXPECT_EQ(row.value("replyCount").toInt(), 1);
    EXPECT_TRUE(row.value("isUnread").toBool());
    EXPECT_EQ(row.value("latestPreview").toString(), QStringLiteral("Nio góp ý đầu tiên"));
    EXPECT_EQ(text(QStringLiteral("paneThreadPreview")), QStringLiteral("Kế hoạch quý mới"));
    EXPECT_TRUE(shown(item(QStringLiteral("paneThreadNewBadge"))));
    EXPECT_TRUE(text(QStringLiteral("paneThreadTime")).contains(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d\\d [AP]M$"))))
        << text(QStringLiteral("paneThreadTime")).toStdString();
    // The shell's header counts it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        settle();
        return text(QStringLiteral("rightPaneTitle")) == QStringLiteral("Threads · 1 mới");
    }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_TRUE(shown(item(QStringLiteral("threadsMarkAllRead"))));
    // The title keeps its whole text and the badge follows it, though both came after the header was drawn.
    QQuickItem* title = item(QStringLiteral("rightPaneTitle"));
    // A width of at least the implicit width means the title is not cut short. The badge's origin
    // is mapped into the title's coordinates, so an x at or beyond the title's width means that
    // the two do not overlap.
    EXPECT_GE(title->width(), title->implicitWidth());
    EXPECT_GE(item(QStringLiteral("threadsUnreadBadge"))->mapToItem(title, QPointF()).x(), title->width());
    shoot(QStringLiteral("right_pane_thread_list"));
    // A day later the same thread reads as yesterday's.
    list.setClock([] { return QDateTime::currentDateTime().addDays(1); });
    EXPECT_EQ(list.rows()[0].toMap().value("timeText").toString(), QStringLiteral("Hôm qua"));
    list.setClock([] { return QDateTime::currentDateTime(); });

    // "unread" shares the pages of "all"; "my" asks for its own.
    list.selectFilter(QStringLiteral("unread"));
    EXPECT_FALSE(list.loading());
    EXPECT_EQ(list.rows().size(), 1);
    list.selectFilter(QStringLiteral("my"));
    EXPECT_TRUE(list.loading());
    list.selectFilter(QStringLiteral("all"));
    EXPECT_FALSE(list.loading());
    EXPECT_EQ(list.rows().size(), 1);

    // Opened from the list: the pane's own conversation, and the thread reads as read.
    click(QStringLiteral("paneThreadRow_0"));
    EXPECT_EQ(threads().activeRootId(), root);
    EXPECT_EQ(text(QStringLiteral("rightPaneTitle")), QStringLiteral("Thread"));
    ASSERT_TRUE(waitShown(QStringLiteral("paneReply_") + nioReply));
    EXPECT_TRUE(shown(item(QStringLiteral("paneRootRow"))));
    EXPECT_EQ(text(QStringLiteral("paneReplyCount")), QStringLiteral("1 PHẢN HỒI"));
    EXPECT_TRUE(text(QStringLiteral("paneThreadDay")).startsWith(QStringLiteral("Hôm nay, ")));
    // Opening the thread is enough to bring the room's count to 0; nothing here marks it read by
    // hand.
    EXPECT_TRUE(QTest::qWaitFor([&] { return providers_.read(unreadThreadCountProvider(roomId)).value() == 0; }, tessaly::testing::kAwaitCeilingMs));

    // nio answers again while the thread is open: the reply shows in the pane.
    const QString second = nioRepliesInThread(roomId, root, QStringLiteral("Nio bổ sung thêm"));
    ASSERT_TRUE(waitShown(QStringLiteral("paneReply_") + second));

    // The menu of nio's reply: we created the room, so we may recall it; one click opens one menu
    // (by the conversation's clock, held still until the second click is checked).
    QDateTime now = QDateTime::currentDateTime();
    threads().conversation()->setClock([&now] { return now; });
    QObject* menu = scene_->findChild<QObject*>(QStringLiteral("paneMessageMenu"));
    ASSERT_NE(menu, nullptr);
    QQuickItem* anchor = item(QStringLiteral("paneReply_") + second);
    // Functions written in QML take their arguments as QVariant, so the item and the id are both
    // wrapped.
    QMetaObject::invokeMethod(menu, "openAt", Q_ARG(QVariant, QVariant::fromValue(anchor)), Q_ARG(QVariant, second));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, tessaly::testing::kAwaitCeilingMs));
    settle();
    EXPECT_TRUE(shown(item(QStringLiteral("paneMenuRecall"))));
    EXPECT_EQ(text(QStringLiteral("paneMenuPin")), QStringLiteral("Ghim tin nhắn"));
    EXPECT_EQ(text(QStringLiteral("paneMenuCopy")), QStringLiteral("Sao chép tin nhắn"));
    EXPECT_TRUE(shown(item(QStringLiteral("paneMenuTask"))));
    shoot(QStringLiteral("right_pane_message_menu"));
    // Opening the menu has already made a claim at this same instant, so a second one is refused.
    // With the clock moved on by exactly kRepeatMs the next claim succeeds: the end of the
    // interval no longer counts as a repeat.
    EXPECT_FALSE(threads().conversation()->claimMenu());
    now = now.addMSecs(chat::MenuRepeatGuard::kRepeatMs);
    EXPECT_TRUE(threads().conversation()->claimMenu()) << "a click later opens a menu again";
    threads().conversation()->setClock([] { return QDateTime::currentDateTime(); });
    QMetaObject::invokeMethod(menu, "close");
    settle();

    // Pinning the reply from the pane is told once the server took the room's pinned list.
    QSignalSpy pinTold(threads().conversation(), &PaneThreadConversation::toast);
    threads().conversation()->togglePin(second);
    ASSERT_TRUE(pinTold.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(pinTold.first().at(0).toString(), QStringLiteral("📌 Đã ghim tin nhắn"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rooms().isMessagePinned(roomId, second); }, tessaly::testing::kAwaitCeilingMs));

    // Quoting nio's first reply, typed and sent with Enter.
    threads().composer()->setReply(nioReply);
    settle();
    EXPECT_TRUE(shown(item(QStringLiteral("replyQuoteBanner"))));
    EXPECT_TRUE(text(QStringLiteral("replyQuoteSender")).startsWith(QStringLiteral("Đang trả lời ")));
    EXPECT_EQ(text(QStringLiteral("replyQuoteText")), QStringLiteral("Nio góp ý đầu tiên"));
    QQuickItem* field = item(QStringLiteral("replyComposerField"));
    ASSERT_TRUE(shown(field));
    // Key events go to the item with the focus, so the field must have it before the typing
    // starts, and Enter is then sent to the same field.
    field->forceActiveFocus();
    typeText(QStringLiteral("  Đồng ý với nio  "));
    // The draft keeps its outer spaces. They are gone from the message, which is looked up below
    // by the exact text "Đồng ý với nio".
    EXPECT_EQ(threads().composer()->text(), QStringLiteral("  Đồng ý với nio  "));
    shoot(QStringLiteral("right_pane_composer_quote"));
    QSignalSpy told(threads().composer(), &PaneThreadComposer::snackBar);
    QTest::keyClick(&view_.window(), Qt::Key_Return);
    ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(nio({"expect", roomId, QStringLiteral("Đồng ý với nio"), ownId()})));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !threads().composer()->sending(); }, tessaly::testing::kAwaitCeilingMs));
    // The composer must have had nothing to report. value(0) gives an empty default when there was
    // no signal, so the failure text can be built in either case.
    EXPECT_TRUE(told.isEmpty()) << told.value(0).value(0).toString().toStdString();
    EXPECT_TRUE(threads().composer()->text().isEmpty());
    EXPECT_TRUE(threads().composer()->replyTarget().isEmpty());
    // Two links are checked in the event the peer received: the thread relation names the root,
    // while m.in_reply_to names the reply that was quoted. Naming the quoted reply as the thread
    // would put the message in the wrong place for other clients.
    const Json relation = peerEvent(roomId, QStringLiteral("Đồng ý với nio"))["content"]["m.relates_to"];
    EXPECT_EQ(relation.value("rel_type", ""), "m.thread");
    EXPECT_EQ(relation.value("event_id", ""), root.toStdString());
    EXPECT_EQ(relation["m.in_reply_to"].value("event_id", ""), nioReply.toStdString());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        settle();
        return rowsHold(threads().conversation()->rows(), "text", QStringLiteral("Đồng ý với nio"));
    }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(text(QStringLiteral("paneReplyCount")), QStringLiteral("3 PHẢN HỒI"));
    shoot(QStringLiteral("right_pane_conversation"));

    // Back to the list: the thread is ours now too.
    click(QStringLiteral("threadsBack"));
    EXPECT_TRUE(waitShown(QStringLiteral("paneThreadRow_0")));
    // The list catches up in its own time, so the count is waited for before the flags of the same
    // row are read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.rows().value(0).toMap().value("replyCount").toInt() == 3; }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_TRUE(list.rows()[0].toMap().value("participated").toBool());
    EXPECT_FALSE(list.rows()[0].toMap().value("isUnread").toBool());
}

// Sets up two messages that hold the searched words, one in the main timeline and one inside a
// thread, with a thread root that does not hold them. The two hits then take different ways: a
// jump in the chat, or a thread opened in the pane.
TEST_F(RightPaneTabsDevserverTest, ASearchHitInAThreadOpensTheThreadViewAtItAndAnyOtherHitShowsInTheChat)
{
    const QString roomId = sharedRoom("Tìm trong bảng");
    const QString plain = sendOwn(roomId, QStringLiteral("Ngân sách năm nay"));
    const QString root = sendOwn(roomId, QStringLiteral("Câu hỏi về hợp đồng"));
    const QString hit = nioRepliesInThread(roomId, root, QStringLiteral("Ngân sách của hợp đồng đã duyệt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms().getMessageById(roomId, hit).has_value(); }, tessaly::testing::kAwaitCeilingMs));
    showPane(roomId, QStringLiteral("search"));

    // Typed without diacritics.
    QQuickItem* field = item(QStringLiteral("paneSearchField"));
    ASSERT_TRUE(shown(field));
    field->forceActiveFocus();
    // The spaces around the words stay in the field, as the last check shows, but the query is
    // trimmed to "ngan sach".
    typeText(QStringLiteral(" ngan sach "));
    chat::PaneRoomSearch& search = *pane().search();
    EXPECT_EQ(search.query(), QStringLiteral("ngan sach"));
    QQuickItem* resultList = item(QStringLiteral("messageSearchResults"));
    ASSERT_NE(resultList, nullptr);
    // Reached by its object name and used through properties and invokeMethod, so the test needs
    // no C++ type for it.
    QObject* results = resultList->findChild<QObject*>(QStringLiteral("messageSearchResultsController"));
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        settle();
        return results->property("rows").toList().size() == 2;
    }, tessaly::testing::kAwaitCeilingMs));
    shoot(QStringLiteral("right_pane_search"));
    // The value -1 stands for a hit that was not found, and the assertions after the loop stop the
    // test before such an index is used.
    int threadRow = -1;
    int plainRow = -1;
    const QVariantList rows = results->property("rows").toList();
    // A row's key ends with its event id. The conditional picks the variable that takes the index:
    // with exactly two rows, the one that does not end in the thread reply's id is the plain
    // message.
    for (int i = 0; i < rows.size(); ++i)
        (rows[i].toMap().value("key").toString().endsWith(hit) ? threadRow : plainRow) = i;
    ASSERT_GE(threadRow, 0);
    ASSERT_GE(plainRow, 0);

    // A message of the main timeline: the chat jumps to it, highlighting the query.
    QMetaObject::invokeMethod(results, "open", Q_ARG(int, plainRow));
    const std::optional<core::JumpToEventTarget> jump = providers_.read(core::chatJumpToEventProvider).value();
    ASSERT_TRUE(jump.has_value());
    EXPECT_EQ(jump->eventId, plain);
    // No thread root in the target means the main timeline. The empty list of asked tabs below
    // shows that this hit leaves the pane on its search tab.
    EXPECT_FALSE(jump->threadRootId.has_value());
    EXPECT_EQ(jump->searchText, std::optional<QString>(QStringLiteral("ngan sach")));
    EXPECT_TRUE(askedTabs().isEmpty());

    // A reply in a thread: the pane opens the thread at it and asks for the threads tab, which the frame shows.
    QMetaObject::invokeMethod(results, "open", Q_ARG(int, threadRow));
    // Compares the whole list, so the pane has asked for the tab exactly once. The scene grants it
    // at once, and the thread's inputs are already set when the next lines read them.
    EXPECT_EQ(askedTabs(), QStringList{QStringLiteral("threads")});
    EXPECT_EQ(threads().activeRootId(), root);
    EXPECT_EQ(threads().targetEventId(), hit);
    EXPECT_EQ(threads().searchText(), QStringLiteral("ngan sach"));
    // Filled in by the wait below and used after it. The wait ends when the embedded thread exists
    // and also says it is opened.
    QObject* embedded = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        settle();
        embedded = item(QStringLiteral("paneThreadsTab"))->property("embeddedThread").value<QObject*>();
        return embedded && embedded->property("opened").toBool();
    }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_TRUE(embedded->property("embedded").toBool());
    QObject* controller = embedded->property("controller").value<QObject*>();
    // The highlight is awaited apart from the opening, since a thread can be open before the
    // target message has been found in it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        settle();
        return controller->property("highlightedEventId").toString() == hit;
    }, tessaly::testing::kAwaitCeilingMs));
    // The embedded thread hides its own title, and the pane's header carries the word "Thread" in
    // its place.
    EXPECT_FALSE(shown(item(QStringLiteral("threadTitle"))));
    EXPECT_EQ(text(QStringLiteral("rightPaneTitle")), QStringLiteral("Thread"));
    shoot(QStringLiteral("right_pane_embedded_thread"));

    // The search text waits in its tab.
    scene_->setProperty("tab", QStringLiteral("search"));
    settle();
    EXPECT_EQ(item(QStringLiteral("paneSearchField"))->property("text").toString(), QStringLiteral(" ngan sach "));
}

// Pins three ids, of which the pane can show two, and follows the header's count through an unpin.
// It ends on the threads tab, where the reply that served as a pin is also the unread thread.
TEST_F(RightPaneTabsDevserverTest, ThePinnedTabCountsEveryPinShowsWhatItCanAndUnpins)
{
    const QString roomId = sharedRoom("Ghim trong bảng");
    const QString first = sendOwn(roomId, QStringLiteral("Hạn nộp thứ sáu"));
    const QString second = nioRepliesInThread(roomId, first, QStringLiteral("Phòng họp B"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms().getMessageById(roomId, second).has_value(); }, tessaly::testing::kAwaitCeilingMs));
    // Shown before anything is pinned, so the empty state is seen first and the later pins have to
    // reach a pane that is already open.
    showPane(roomId, QStringLiteral("pinned"));
    EXPECT_TRUE(waitShown(QStringLiteral("panePinnedEmpty")));
    EXPECT_EQ(text(QStringLiteral("panePinnedHeader")), QStringLiteral("Tin nhắn đã ghim (0)"));

    // One id the server never had: counted, without a card.
    const Json pinned = {{"pinned", {first.toStdString(), "$khong-co:localhost", second.toStdString()}}};
    awaitTask(client().api()->sendStateEvent(roomId.toStdString(), "m.room.pinned_events", "", pinned));
    // Waits for the header and the second card together: the count can be right before the
    // messages behind the ids are loaded.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        settle();
        return text(QStringLiteral("panePinnedHeader")) == QStringLiteral("Tin nhắn đã ghim (3)") &&
               shown(item(QStringLiteral("panePinnedCard_1")));
    }, tessaly::testing::kAwaitCeilingMs));
    // Three pins less the two cards shown leave 1, the id that has no message.
    EXPECT_EQ(text(QStringLiteral("panePinnedOlder")), QStringLiteral("+ 1 tin nhắn ghim cũ hơn"));
    EXPECT_EQ(text(QStringLiteral("panePinnedText")), QStringLiteral("Hạn nộp thứ sáu"));
    shoot(QStringLiteral("right_pane_pinned"));

    // A click on the card's text asks the chat to jump to the pinned message, through the same
    // provider a search hit uses.
    click(QStringLiteral("panePinnedText"));
    const std::optional<core::JumpToEventTarget> jump = providers_.read(core::chatJumpToEventProvider).value();
    ASSERT_TRUE(jump.has_value());
    EXPECT_EQ(jump->roomId, roomId);
    EXPECT_EQ(jump->eventId, first);

    // Unpinned: nio reads the room's new list, and the card goes.
    click(QStringLiteral("panePinnedUnpin"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        settle();
        return text(QStringLiteral("panePinnedHeader")) == QStringLiteral("Tin nhắn đã ghim (2)");
    }, tessaly::testing::kAwaitCeilingMs));
    const tessaly::testing::ProcessResult state = nio({"room-state", roomId});
    ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(state));
    // Parses without exceptions, so output that is not JSON gives a discarded value. The list that
    // is expected still holds the unknown id: an unpin must write back the pins it cannot show,
    // and in their old order.
    const Json seen = Json::parse(state.standardOutput.toStdString(), nullptr, false);
    EXPECT_EQ(seen["m.room.pinned_events|"]["pinned"],
              Json::array({"$khong-co:localhost", second.toStdString()}));

    // nio's answer left a thread unread: the threads header marks all read and says how many.
    scene_->setProperty("tab", QStringLiteral("threads"));
    ASSERT_TRUE(waitShown(QStringLiteral("threadsMarkAllRead")));
    click(QStringLiteral("threadsMarkAllRead"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        settle();
        return text(QStringLiteral("snackBarMessage")) == QStringLiteral("✓ Đã đánh dấu 1 luồng thảo luận là đã đọc");
    }, tessaly::testing::kAwaitCeilingMs)) << text(QStringLiteral("snackBarMessage")).toStdString();
    // The message says how many threads were marked, here 1, and the count has dropped to 0, which
    // also takes the button away.
    EXPECT_EQ(providers_.read(unreadThreadCountProvider(roomId)).value(), 0);
    EXPECT_FALSE(shown(item(QStringLiteral("threadsMarkAllRead"))));
}

// Refuses a reply, checks how the pane shows the failure, then retries it. The clear room comes
// first and the encrypted one second, each with a room and a scene of its own; a fatal assertion
// in the first round ends the test before the second begins.
TEST_F(RightPaneTabsDevserverTest, AFailedPaneReplySaysWhyAndItsRetrySendsItOnceInAClearAndAnEncryptedRoom)
{
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted room" : "clear room");
        const QString roomId = createRoom(encrypted ? "Bảng mã hoá" : "Bảng", encrypted);
        rooms().retainRoomTimeline(roomId);
        rooms().getOrCreateTimeline(roomId);
        const QString root = sendOwn(roomId, QStringLiteral("Gốc trong bảng"));
        // One reply goes through first, so the thread already exists on the server when the next
        // one is refused.
        awaitTask(rooms().sendThreadReply(roomId, root, QStringLiteral("Phản hồi đã gửi")));
        const QString body = QStringLiteral("Phản hồi bị từ chối trong bảng");
        // The id names the refused reply's row in the pane. An empty one would make the row name
        // below match nothing, so the test stops here.
        const QString failedId = refusedThreadReply(roomId, root, body);
        ASSERT_FALSE(failedId.isEmpty());

        showPane(roomId, QStringLiteral("threads"));
        // Opened directly on the threads object, without a click in the list, so this test does
        // not depend on the list having loaded.
        threads().openThread(root);
        const QString rowName = QStringLiteral("paneReply_") + failedId;
        ASSERT_TRUE(waitShown(rowName));
        // Searched inside this reply's row, not in the whole window, so the line found is certain
        // to belong to the refused message. The same holds for the retry button below.
        QQuickItem* line = find(QStringLiteral("sendFailureLine"), item(rowName));
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(shown(line));
        EXPECT_EQ(line->property("text").toString(), QStringLiteral("Bạn không có quyền gửi tin nhắn trong phòng này."));
        // Plain text means that characters such as "<" in a failure message are shown as they are
        // and not read as markup.
        EXPECT_EQ(line->property("textFormat").toInt(), int(Qt::PlainText));
        shoot(encrypted ? QStringLiteral("right_pane_failed_reply_encrypted") : QStringLiteral("right_pane_failed_reply"));

        // The retry goes once the server allows it, once, and its mark ends sending.
        QQuickItem* retry = find(QStringLiteral("sendStateRetry"), item(rowName));
        ASSERT_TRUE(shown(retry));
        tessaly::testing::clickQuickItem(view_.window(), retry);
        // Takes the id of the failed reply and its text, and gets settle() as a callback so that
        // the scene can go on updating while the helper checks the outcome.
        EXPECT_TRUE(sentOnceAfterRetry(roomId, failedId, body, [this] { settle(); }));
    }
}

} // namespace
} // namespace tessaly::features::home

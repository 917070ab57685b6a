/*
 * Drives the QML pieces of the chat room in a shown window and checks what a reader sees and which
 * signals come out. In the usual path a test builds TimelineMessage values, newest first,
 * buildTimelineRows() turns them into rows, a TimelineListModel takes the rows, and a TimelineView
 * is loaded over that model. The test then finds items by object name, sends pointer or wheel
 * events, lets the scene settle and reads properties or counts signals with a QSignalSpy. The
 * current scene is the fixture's scene_, so a test that shows a second scene deletes the first
 * one, or leaves that to showMessages(). Expected texts are Vietnamese literals, which ties the
 * checks to the L10nVi strings.
 */
#include "app/app_root.h"
#include "core/l10n/app_localizations.h"
#include "core/providers/appearance_settings_provider.h"
#include "core/providers/shortcut_bus_provider.h"
#include "features/chat/room_shell/stranger_banner_texts.h"
#include "features/chat/room_shell/timeline_list_model.h"
#include "features/chat/room_shell/timeline_list_rows.h"
#include "features/chat/room_shell/timeline_scroll.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/await_task.h"
#include "tests/support/next_turn.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QStyleHints>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using core::MessageType;
using core::TimelineMessage;

// The one id fills both id and eventId, so the same string names the message in replies, signals
// and the row's object name. The sender must hold at least one character, since the name is read
// from its second one on.
TimelineMessage message(const char* id, const char* sender, const QDateTime& at, const QString& body)
{
    TimelineMessage m;
    m.id = QString::fromUtf8(id);
    m.eventId = QString::fromUtf8(id);
    m.senderId = QString::fromUtf8(sender);
    // Skips the leading sigil of a Matrix user id: "@an:hs" gives the name "an:hs". A test that
    // needs a cleaner name sets senderName itself.
    m.senderName = QString::fromUtf8(sender + 1);
    m.body = body;
    m.timestamp = at;
    return m;
}

// Messages newest to oldest of a long history in which message i is i minutes old.
std::vector<TimelineMessage> historyMessages(int newest, int oldest, const QDateTime& now)
{
    std::vector<TimelineMessage> messages;
    // Both ends are included, so (0, 59) gives 60 messages, "$m0" to "$m59"; a newest above the
    // oldest gives none. Odd numbers come from @an and even ones from @binh, so neighbours differ
    // in sender and do not form runs.
    for (int i = newest; i <= oldest; ++i)
        messages.push_back(message(("$m" + std::to_string(i)).c_str(), i % 2 ? "@an:hs" : "@binh:hs",
                                   now.addSecs(-60 * i), QStringLiteral("Tin nhắn số ") + QString::number(i)));
    return messages;
}

// Encodes the picture in memory. PNG is lossless, so a test that later reads pixels finds the
// colours it painted.
QByteArray pngOf(const QImage& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix from which the writer could choose
    // one.
    picture.save(&buffer, "PNG");
    return png;
}

// Each piece of the room screen in a shown window; any QML warning fails the test.
class ChatDetailScreenViewTest : public QmlSceneFixture {
protected:
    // A list of many rows, far taller than the window.
    void showLongList(TimelineListModel& model, const QString& properties = {}, int messages = 60)
    {
        // One clock reading serves both the message times and sources.now, so the ages the rows
        // are built from agree with each other.
        const QDateTime now = QDateTime::currentDateTime();
        // Kept in the member because a test may edit the messages afterwards and build new rows
        // from them. The count is turned into an inclusive range: 60 messages are numbers 0 to 59.
        longMessages_ = historyMessages(0, messages - 1, now);
        TimelineRowSources sources;
        sources.visible = &longMessages_;
        sources.all = &longMessages_;
        sources.now = now;
        model.setRows(buildTimelineRows(sources, vi_));
        // The extra properties are pasted into the QML source as they stand, so they must be valid
        // QML assignments. The model goes in as an initial property, since a C++ pointer cannot be
        // written in the source.
        show(QStringLiteral("TimelineView { listState: \"list\"; ") + properties + QStringLiteral(" }"),
             {{QStringLiteral("model"), QVariant::fromValue(&model)}});
    }
    // The pointer over the mark until its tip of that name is open: the tip, or none by the ceiling.
    QObject* hoverTip(const QString& tipName, QQuickItem* mark)
    {
        // The name finds a loader, not the tip: the tip is the loader's item. A missing loader
        // ends the search at once and does not cost the whole waiting time.
        QObject* loader = popup(tipName, mark);
        if (!loader)
            return nullptr;
        // Read afresh at each poll, because the item stays null until the loader has made the tip.
        const auto made = [loader] { return loader->property("item").value<QObject*>(); };
        // Mouse events take window coordinates, so the middle of the mark is mapped to the scene
        // first and then rounded to whole pixels.
        QTest::mouseMove(&view_.window(), mark->mapToScene(QPointF(mark->width() / 2, mark->height() / 2)).toPoint());
        // Waits for "opened", not "visible": a popup is visible from the start of its enter
        // transition but opened only when that has finished. The null test comes first because the
        // item may not exist yet.
        const bool opened = QTest::qWaitFor([&] { return made() && made()->property("opened").toBool(); },
                                            tessaly::testing::kAwaitCeilingMs);
        return opened ? made() : nullptr;
    }
    // The list of the given messages, newest first, in a group room or not.
    void showMessages(TimelineListModel& model, std::vector<TimelineMessage> messages, bool group = true)
    {
        // The old scene goes before the model gets its new rows. Otherwise the old view would
        // still react to them, and its rows would stand beside the new ones under the same object
        // names.
        delete scene_;
        scene_ = nullptr;
        // The messages move into the member, so a test can change single entries later and feed
        // the same view again, as the test of the rarer cards does.
        shownMessages_ = std::move(messages);
        TimelineRowSources sources;
        sources.visible = &shownMessages_;
        sources.all = &shownMessages_;
        sources.now = QDateTime::currentDateTime();
        // The location test checks that the link it gets has this host, which shows that the map
        // address was built from this base.
        sources.mapSearchBase = QUrl(QStringLiteral("https://maps.example"));
        // Just the event id "$failed" can be sent again. A test that needs a retry button must
        // give its message this id; an error status under another id is not enough here.
        sources.canRetry = [](const TimelineMessage& m) { return m.eventId == QStringLiteral("$failed"); };
        model.setRows(buildTimelineRows(sources, vi_));
        show(QStringLiteral("TimelineView { listState: \"list\"; isGroup: ") + (group ? "true" : "false") +
                 QStringLiteral(" }"),
             {{QStringLiteral("model"), QVariant::fromValue(&model)}});
    }
    // A press and a horizontal drag by the distance in steps; where the pointer is held.
    QPoint swipe(QQuickItem* target, int distance)
    {
        // The button is still down when this returns, so the caller can look at the half-done
        // swipe. The caller must then release it at the returned point, or the next press starts
        // with a button already held.
        QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mousePress(&view_.window(), Qt::LeftButton, {}, at);
        // The sign of the distance gives the direction. A step is one pixel either way, so the
        // loop's test for equality is sure to be met: -3 ends after three moves to the left. Zero
        // presses without moving.
        const int step = distance > 0 ? 1 : -1;
        for (int moved = 0; moved != distance; moved += step) {
            at.rx() += step;
            // Moves pixel by pixel, so the drag threshold is crossed at a known point and the rest
            // of the distance can be computed exactly.
            QTest::mouseMove(&view_.window(), at, 2);
        }
        settle();
        return at;
    }
    // Presses the item and holds it until held() tells the long press was seen.
    void longPress(QQuickItem* target, const std::function<bool()>& held)
    {
        // Holds the press until the effect is seen instead of sleeping for a guessed time, so a
        // slow machine does not turn a long press into a tap.
        const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mousePress(&view_.window(), Qt::LeftButton, {}, at);
        // An EXPECT and not an ASSERT: when the long press is not seen the failure is recorded,
        // but the release below still runs and no button stays pressed.
        EXPECT_TRUE(QTest::qWaitFor(held, int(tessaly::testing::kAwaitCeiling.count())));
        QTest::mouseRelease(&view_.window(), Qt::LeftButton, {}, at);
        settle();
    }

    // Presses the middle of the window and moves down by the distance in steps.
    void dragDown(int distance)
    {
        // Starts a third of the way down the window, which leaves two thirds of its height for the
        // pull.
        QPoint at(view_.window().width() / 2, view_.window().height() / 3);
        QTest::mousePress(&view_.window(), Qt::LeftButton, {}, at);
        // Goes in steps of ten pixels, so the distance is rounded up: 50 takes five moves and 45
        // would take five as well.
        for (int moved = 0; moved < distance; moved += 10) {
            at.ry() += 10;
            // The delay between moves is about one frame at 60 Hz, so the list sees a pull that
            // takes time and not a single jump.
            QTest::mouseMove(&view_.window(), at, 16);
        }
        QTest::mouseRelease(&view_.window(), Qt::LeftButton, {}, at, 16);
        settle();
    }

    // One notch of a mouse wheel over the middle of the item; a positive angle turns it away from the reader.
    void turnWheel(QQuickItem* over, int angle)
    {
        // The event carries an angle and an empty pixel delta, as a plain mouse wheel reports it.
        // Qt counts in eighths of a degree, so the usual notch of 15 degrees is 120.
        const QPointF at = over->mapToScene(QPointF(over->width() / 2, over->height() / 2));
        QWheelEvent notch(at, view_.window().mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Sent and not posted: the window has handled the notch when this returns, so a caller can
        // compare the list's position directly before and after.
        QCoreApplication::sendEvent(&view_.window(), &notch);
    }

    // New rows for the shown list, kept in place as the screen does around every change of a scrolled list.
    void changeScrolledList(TimelineListModel& model, const std::vector<TimelineMessage>& messages, const QDateTime& now)
    {
        // The model must already be shown by scene_, and the new rows should share message ids
        // with the old ones, since a row is found again by its id.
        TimelineRowSources sources;
        sources.visible = &messages;
        sources.all = &messages;
        sources.now = now;
        // The order matters: the anchor is taken while the old rows are still laid out, the rows
        // are then replaced, and the view is put back against the new ones. Captured after
        // setRows() it would describe the moved view.
        QMetaObject::invokeMethod(scene_, "captureAnchor");
        model.setRows(buildTimelineRows(sources, vi_));
        QMetaObject::invokeMethod(scene_, "restoreAnchor");
        settle();
    }

    // Used for rows built by the fixture's helpers. The tests compare with fixed Vietnamese
    // strings, so another language here would break them.
    const core::L10nVi vi_;
    // Filled by showLongList(). A test may edit it, but the view sees the change only after new
    // rows have been built and set.
    std::vector<TimelineMessage> longMessages_;
    // Filled by showMessages(), which replaces the whole list at each call.
    std::vector<TimelineMessage> shownMessages_;
};

// Covers three sorts of row in one list: a reply, a system notice and the oldest message, which
// carries the day separator and has the pill for older history near it.
TEST_F(ChatDetailScreenViewTest, TheListShowsRowsSeparatorsNoticesAndTheHistoryRow)
{
    const core::L10nVi vi;
    const QDateTime now = QDateTime::currentDateTime();
    // The order is newest first, which is how the rows are built. The bodies hold an entity and
    // tags on purpose, so the checks below can tell decoded text from raw text.
    std::vector<TimelineMessage> messages = {
        message("$reply", "@binh:hs", now, QStringLiteral("Ổn &amp; chắc")),
        message("$notice", "@binh:hs", now.addSecs(-60), QStringLiteral("<b>Bình</b> đã rời nhóm")),
        message("$first", "@an:hs", now.addSecs(-120), QStringLiteral("Chào <i>bạn</i>")),
    };
    // The quoted message is in the same list, so the reply can show a real quote. A target outside
    // the list is covered by the test of the bubble kinds.
    messages[0].replyToEventId = QStringLiteral("$first");
    messages[1].isSystemNotice = true;
    TimelineRowSources sources;
    sources.visible = &messages;
    sources.all = &messages;
    sources.now = now;
    TimelineListModel model;
    model.setRows(buildTimelineRows(sources, vi));

    show(QStringLiteral("TimelineView { listState: \"list\" }"), {{QStringLiteral("model"), QVariant::fromValue(&model)}});
    // A spy needs the finished scene, so it is attached after show() and counts nothing that was
    // emitted while loading.
    QSignalSpy older(scene_, SIGNAL(loadOlderRequested()));

    QQuickItem* reply = item(QStringLiteral("timelineRow_$reply"));
    // The body "Ổn &amp; chắc" must come out as "Ổn & chắc". In the same way the tags vanish from
    // the notice and from the first message, leaving just their text.
    EXPECT_EQ(text(QStringLiteral("bubbleText"), reply), QStringLiteral("Ổn & chắc"));
    EXPECT_TRUE(shown(item(QStringLiteral("replyQuote"), reply)));
    QQuickItem* notice = item(QStringLiteral("timelineRow_$notice"));
    EXPECT_EQ(text(QStringLiteral("noticeText"), notice), QStringLiteral("Bình đã rời nhóm"));
    EXPECT_EQ(item(QStringLiteral("noticeIcon"), notice)->property("name").toString(),
              QStringLiteral("remove_circle_outline"));
    QQuickItem* first = item(QStringLiteral("timelineRow_$first"));
    EXPECT_EQ(text(QStringLiteral("bubbleText"), first), QStringLiteral("Chào bạn"));
    // Only the start is compared, because the rest depends on when the test runs.
    EXPECT_TRUE(text(QStringLiteral("separatorText"), first).startsWith(QStringLiteral("Hôm nay, ")));

    click(item(QStringLiteral("historyLoadPill")));
    EXPECT_EQ(older.count(), 1);
    // Nothing here answers the request of the click, so the test itself plays the part of the
    // loader by setting the property.
    scene_->setProperty("loadingOlder", true);
    settle();
    EXPECT_EQ(text(QStringLiteral("historyLoadingText")), QStringLiteral("Đang tải tin nhắn cũ hơn..."));
    EXPECT_TRUE(shown(item(QStringLiteral("historyLoadingText"))));
}

// Two notices of the same kind stand side by side. The flag for a pending acknowledgement is what
// gives one a button and leaves the other as plain text.
TEST_F(ChatDetailScreenViewTest, AnIdentityChangeNoticeOffersItsAcknowledgementUntilDone)
{
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<TimelineMessage> messages = {
        message("identity:@binh:hs:1", "@binh:hs", now, QStringLiteral("Danh tính của Bình đã thay đổi")),
        message("identity:@chi:hs:1", "@chi:hs", now.addSecs(-60), QStringLiteral("Danh tính của Chi đã thay đổi")),
    };
    for (TimelineMessage& notice : messages) {
        // The three fields belong together: the first makes the message a notice row, and the kind
        // selects the notice about an identity. Compare the other icon expected for the "left the
        // group" notice of the previous test.
        notice.isSystemNotice = true;
        notice.type = MessageType::notice;
        notice.systemNoticeKind = core::SystemNoticeKind::identityChange;
    }
    // Set on the first notice alone. The second one plays the case that is already done.
    messages[0].awaitsAcknowledgement = true;
    TimelineListModel model;
    showMessages(model, messages);
    QSignalSpy acknowledged(scene_, SIGNAL(identityChangeAcknowledged(QString)));

    QQuickItem* open = item(QStringLiteral("timelineRow_identity:@binh:hs:1"));
    EXPECT_EQ(text(QStringLiteral("noticeText"), open), QStringLiteral("Danh tính của Bình đã thay đổi"));
    EXPECT_EQ(item(QStringLiteral("noticeIcon"), open)->property("name").toString(), QStringLiteral("gpp_maybe"));
    EXPECT_EQ(text(QStringLiteral("noticeAction"), open), QStringLiteral("Xác nhận"));
    click(item(QStringLiteral("noticeAction"), open));
    ASSERT_EQ(acknowledged.count(), 1);
    // The signal carries the user id of the sender, not the id of the notice, which here is a
    // longer string that contains it.
    EXPECT_EQ(acknowledged.at(0).at(0).toString(), QStringLiteral("@binh:hs"));

    QQuickItem* done = item(QStringLiteral("timelineRow_identity:@chi:hs:1"));
    EXPECT_EQ(text(QStringLiteral("noticeText"), done), QStringLiteral("Danh tính của Chi đã thay đổi"));
    EXPECT_FALSE(shown(item(QStringLiteral("noticeAction"), done)));
}

// One scene goes through the states by having its property changed, so the checks also prove that
// each earlier view goes away or gives way. The model stays empty throughout.
TEST_F(ChatDetailScreenViewTest, TheListShowsItsLoadingEmptyAndErrorViews)
{
    TimelineListModel model;
    show(QStringLiteral("TimelineView { listState: \"empty\" }"), {{QStringLiteral("model"), QVariant::fromValue(&model)}});
    EXPECT_TRUE(shown(item(QStringLiteral("timelineEmpty"))));
    EXPECT_FALSE(shown(item(QStringLiteral("timelineLoading"))));

    scene_->setProperty("listState", QStringLiteral("error"));
    // The error text is a property of its own next to the state, so a change to the error state
    // needs both.
    scene_->setProperty("errorText", QStringLiteral("Lỗi tải tin nhắn: mất mạng"));
    settle();
    EXPECT_FALSE(shown(item(QStringLiteral("timelineEmpty"))));
    EXPECT_EQ(text(QStringLiteral("timelineErrorText")), QStringLiteral("Lỗi tải tin nhắn: mất mạng"));
    // Attached before the click; a spy does not see signals sent earlier.
    QSignalSpy retried(scene_, SIGNAL(retryRequested()));
    click(item(QStringLiteral("timelineRetry")));
    EXPECT_EQ(retried.count(), 1);

    scene_->setProperty("listState", QStringLiteral("loading"));
    settle();
    EXPECT_TRUE(shown(item(QStringLiteral("timelineLoading"))));
}

TEST_F(ChatDetailScreenViewTest, TheBannerShowsBothFormsAndAnswers)
{
    const core::L10nVi vi;
    // The banner reads its texts from a map, so the fields of the C++ struct are copied under the
    // names that the QML uses. A renamed key would leave a text empty.
    auto textsOf = [&](bool group) {
        const StrangerBannerTexts texts = strangerBannerTexts(group, QStringLiteral("Dự án"), vi);
        return QVariantMap{{QStringLiteral("heading"), texts.heading},
                           {QStringLiteral("title"), texts.title},
                           {QStringLiteral("body"), texts.body},
                           {QStringLiteral("declineLabel"), texts.declineLabel},
                           {QStringLiteral("acceptLabel"), texts.acceptLabel}};
    };
    show(QStringLiteral("StrangerSafetyBanner { }"),
         {{QStringLiteral("isGroup"), true}, {QStringLiteral("texts"), textsOf(true)}});
    EXPECT_EQ(text(QStringLiteral("bannerHeading")), QStringLiteral("👥 LỜI MỜI THAM GIA NHÓM"));
    EXPECT_EQ(text(QStringLiteral("bannerTitle")), QStringLiteral("Bạn được mời tham gia nhóm \"Dự án\""));
    QSignalSpy accepted(scene_, SIGNAL(acceptRequested()));
    QSignalSpy declined(scene_, SIGNAL(declineRequested()));
    // Both answers are clicked in the same scene. Nothing handles the signals here, so the banner
    // stays and the second button can still be reached.
    click(item(QStringLiteral("bannerAccept")));
    click(item(QStringLiteral("bannerDecline")));
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(declined.count(), 1);

    // The form and the texts are separate properties: switching the form does not produce new
    // texts, so both are changed before the scene settles.
    scene_->setProperty("isGroup", false);
    scene_->setProperty("texts", textsOf(false));
    settle();
    EXPECT_EQ(text(QStringLiteral("bannerDecline")), QStringLiteral("Từ chối & Xóa"));
    EXPECT_TRUE(text(QStringLiteral("bannerBody")).contains(QStringLiteral("mã OTP")));
}

// The room id matches no room of the test's data. The frame must still stand, and whatever needs
// room data must stay out of sight.
TEST_F(ChatDetailScreenViewTest, TheScreenOfAnUnknownRoomShowsItsFrameWithoutABanner)
{
    show(QStringLiteral("ChatDetailScreen { roomId: \"!nowhere:hs\" }"));
    EXPECT_TRUE(shown(item(QStringLiteral("chatHeader"))));
    EXPECT_TRUE(shown(item(QStringLiteral("timelineView"))));
    EXPECT_FALSE(shown(find(QStringLiteral("strangerSafetyBanner"), scene_)));
    EXPECT_FALSE(shown(item(QStringLiteral("jumpToNewestChip"))));
    EXPECT_FALSE(shown(find(QStringLiteral("threadReplyPill"), scene_)));
    EXPECT_FALSE(shown(item(QStringLiteral("locatingRow"))));
    EXPECT_FALSE(shown(find(QStringLiteral("chatVaultFilterBar"), scene_)));
    // The composer is there; the typing row takes no room while nobody types.
    EXPECT_TRUE(shown(item(QStringLiteral("chatComposerFooter"))));
    // The two slots are checked by height, because an empty slot with a height would push the
    // timeline up although nothing is visible in it.
    EXPECT_GT(item(QStringLiteral("footerSlot"))->height(), 0);
    EXPECT_EQ(item(QStringLiteral("typingRowSlot"))->height(), 0);
    EXPECT_FALSE(shown(item(QStringLiteral("chatReplyBar"))));
    EXPECT_FALSE(shown(item(QStringLiteral("chatEditBar"))));
    // The controller is reached as a plain QObject through the scene's property, and its parts
    // through further properties. The test thus depends on property names and not on the C++ types
    // behind them.
    auto* controller = scene_->property("controller").value<QObject*>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->property("scroll").value<QObject*>()->property("jumpChipText").toString(),
              QStringLiteral("Mới nhất"));
    EXPECT_FALSE(controller->property("isSelfChat").toBool());
    EXPECT_FALSE(controller->property("invitation").value<QObject*>()->property("isInvite").toBool());

    // The message actions and the archive are made on their first use, not with the screen.
    EXPECT_EQ(scene_->findChild<QObject*>(QStringLiteral("messageActions")), nullptr);
    // Searches the whole object tree and not the visible items, so a dialog that was made but is
    // hidden would be found too and would fail the check.
    EXPECT_EQ(scene_->findChild<QObject*>(QStringLiteral("mediaGalleryDialog")), nullptr);
    // A QML function with untyped parameters takes QVariant, so the id is wrapped in one; a plain
    // QString argument would not match. The id need not belong to a message for the actions to be
    // made.
    QMetaObject::invokeMethod(scene_, "openMessageSheet", Q_ARG(QVariant, QStringLiteral("$unknown:hs")));
    EXPECT_NE(scene_->findChild<QObject*>(QStringLiteral("messageActions")), nullptr);
}

// A running animation, seen or not, makes the window draw every frame: the
// settled screen of a room where nobody types draws none, once the caret of
// its focused composer has stopped blinking.
TEST_F(ChatDetailScreenViewTest, TheSettledScreenDrawsNoFrameWhileNobodyTypes)
{
    // A room of its own: the screens of the other tests leave theirs loading.
    show(QStringLiteral("ChatDetailScreen { roomId: \"!idle:hs\" }"));
    // The typing row must exist and be hidden here. That is the case of interest: a hidden item
    // with a running animation still keeps the window drawing.
    QQuickItem* typingRow = find(QStringLiteral("chatTypingRow"), scene_);
    ASSERT_NE(typingRow, nullptr);
    ASSERT_FALSE(shown(typingRow));
    // A shown spinner draws every frame, as it should.
    ASSERT_TRUE(until([&] { return !shown(find(QStringLiteral("timelineLoading"), scene_)); }));
    QSignalSpy swapped(&view_.window(), &QQuickWindow::frameSwapped);
    // Settled: longer than a blink of the caret passes without a frame.
    const bool settled = QTest::qWaitFor(
        [&] {
            // The count is cleared and then 1.5 seconds are waited for a frame: a frame gives
            // false and the wait starts again, silence gives true. One call of this check may
            // therefore block for the full 1.5 seconds.
            swapped.clear();
            return !swapped.wait(1500);
        },
        tessaly::testing::kAwaitCeilingMs);
    ASSERT_TRUE(settled) << "the screen kept drawing frames";
    // After the quiet spell a second, longer one is demanded, so a slow timer that fires less
    // often than every 1.5 seconds is caught as well.
    EXPECT_FALSE(swapped.wait(3000)) << "a frame was drawn while nothing changed";
}

// The composer's "Ảnh & File" entry opens the screen's own room archive on
// its media tab, with the usual header and with a header of another kind.
TEST_F(ChatDetailScreenViewTest, TheComposersMediaEntryOpensTheRoomArchiveWhateverTheHeader)
{
    // The first round uses the screen's own header. The second replaces it with a bare item that
    // has just a "screen" property, to show that the entry does not depend on anything in the
    // usual header.
    for (const char* header : {"", "header: Component { Item { property Item screen; height: 40 } }"}) {
        // The header text takes the place of %1 in the QML source; for the empty string no
        // assignment is left.
        show(QStringLiteral("ChatDetailScreen { roomId: \"!nowhere:hs\"; %1 }").arg(QString::fromUtf8(header)));
        QObject* menu = popup(QStringLiteral("chatAttachmentMenu"));
        ASSERT_NE(menu, nullptr);
        // The menu is opened by its own method, so the test does not depend on the button that
        // opens it in the composer.
        QMetaObject::invokeMethod(menu, "open");
        settle();
        click(item(QStringLiteral("attach_option_mediaGallery")));

        QObject* archive = popup(QStringLiteral("mediaGalleryDialog"));
        ASSERT_NE(archive, nullptr) << header;
        EXPECT_TRUE(archive->property("visible").toBool()) << header;
        // Index 0 is the media tab.
        EXPECT_EQ(item(QStringLiteral("mediaGalleryTabs"))->property("currentIndex").toInt(), 0) << header;
        // The unavailable-screen dialog is made on its first use: none, or none shown.
        const QObject* unavailable = scene_->findChild<QObject*>(QStringLiteral("screenUnavailableDialog"));
        EXPECT_TRUE(!unavailable || !unavailable->property("visible").toBool()) << header;
        // The screen goes before the next round, so the lookups by object name find the pieces of
        // the new screen and not those of the first.
        delete scene_;
        scene_ = nullptr;
    }
}

TEST_F(ChatDetailScreenViewTest, OpeningFocusesTheComposerUnlessTheUserTypesElsewhereAndTheShortcutFocusesIt)
{
    // Opened while another field has the focus: it keeps it.
    show(QStringLiteral("Item { TextInput { objectName: \"otherField\"; width: 200; height: 30;"
                        " focus: true }\n"
                        "ChatDetailScreen { y: 40; width: parent.width; height: parent.height - 40;"
                        " roomId: \"!nowhere:hs\" } }"));
    // The scene is an item that holds a focused field and the screen side by side, so scene_ is
    // that item and not the screen.
    QQuickItem* other = item(QStringLiteral("otherField"));
    QQuickItem* composer = item(QStringLiteral("chatComposerField"));
    ASSERT_TRUE(other && composer);
    EXPECT_TRUE(other->hasActiveFocus());
    EXPECT_FALSE(composer->hasActiveFocus());

    // The frame's shortcut for this room, or for any room, takes it to the composer.
    core::ChatShortcutBus& bus = providers_.read(core::chatShortcutBusProvider);
    // Addressed to another room, so this screen must let it pass and the other field must keep the
    // focus.
    bus.dispatch(core::ChatShortcutAction::focusComposer, QStringLiteral("!elsewhere:hs"));
    // The queued calls are run before the focus is checked. Without this the check that nothing
    // changed could pass merely because the shortcut had not been delivered yet.
    tessaly::testing::runQueuedCalls();
    settle();
    EXPECT_TRUE(other->hasActiveFocus());
    // No room is named, which means whichever room is shown, so this time the composer must take
    // the focus.
    bus.dispatch(core::ChatShortcutAction::focusComposer);
    tessaly::testing::runQueuedCalls();
    settle();
    EXPECT_TRUE(composer->hasActiveFocus());
    // Removes the field that held the focus. The second part needs a window in which nobody else
    // is typing.
    delete scene_;
    scene_ = nullptr;

    // Nothing else typing: the composer takes the focus.
    show(QStringLiteral("ChatDetailScreen { roomId: \"!nowhere:hs\" }"));
    composer = item(QStringLiteral("chatComposerField"));
    ASSERT_TRUE(composer);
    EXPECT_TRUE(composer->hasActiveFocus());
}

TEST_F(ChatDetailScreenViewTest, RowsChangingUnderAScrolledListKeepTheRowsInView)
{
    TimelineListModel model;
    showLongList(model);
    QQuickItem* list = item(QStringLiteral("timelineList"));
    ASSERT_TRUE(list);
    // A smaller contentY shows older rows. The move takes the list away from its newest end, where
    // it would follow new messages instead of keeping its place.
    list->setProperty("contentY", list->property("contentY").toReal() - 400);
    settle();
    ASSERT_GT(scene_->property("offsetFromNewest").toReal(), 300) << "away from the newest end";
    // Finds the row anew at each call, because a change of the model may replace the item. The -1
    // for a missing row fails both the check that it is in view and the later comparison.
    auto topOf = [&](const char* rowKey) {
        QQuickItem* row = item(QStringLiteral("timelineRow_") + QString::fromUtf8(rowKey));
        return row ? row->mapToItem(nullptr, QPointF(0, 0)).y() : -1.0;
    };
    const double before = topOf("$m10");
    ASSERT_GT(before, 0) << "the row is in view";

    // A new message at the newest end and a taller one among those shown.
    const QDateTime now = QDateTime::currentDateTime();
    longMessages_.insert(longMessages_.begin(), message("$new", "@an:hs", now.addSecs(30), QStringLiteral("Mới đến")));
    // After the insertion above the indexes have moved by one, so index 6 is "$m5". It grows from
    // one line to four and lies between "$m10" and the newest end, where it could push the watched
    // row away.
    longMessages_[6].body = QStringLiteral("Dài hơn\nhai dòng\nba dòng\nbốn dòng");
    changeScrolledList(model, longMessages_, now);
    // Half a pixel is allowed for fractions in the layout; a moved row would be off by far more,
    // since a row is at least 50 pixels high.
    EXPECT_NEAR(topOf("$m10"), before, 0.5);
}

// Compares the area that a row really draws with the band of the list. Rows that reach past the
// band are made on purpose, so the check needs the drawn part and not the row's own size.
TEST_F(ChatDetailScreenViewTest, AScrolledListDrawsNoRowBeyondItsOwnBandAtEveryWindowSize)
{
    TimelineListModel model;
    showLongList(model);
    QQuickItem* list = item(QStringLiteral("timelineList"));
    ASSERT_TRUE(list);
    // A wide window, a larger one and one taller than wide, all on the same list, so rows already
    // made must also behave after a resize.
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080), QSize(760, 900)}) {
        ASSERT_TRUE(view_.resizeAndWait(size));
        // The band between the room's header and its composer.
        scene_->setPosition(QPointF(0, 60));
        // 60 pixels above and 100 below stay free, 160 in all: at 720 pixels the band is 560 high
        // and runs from 60 to 620.
        scene_->setSize(QSizeF(size.width(), size.height() - 160));
        // Moves on towards older rows at each size, so rows lie beyond the band on both sides and
        // not merely above it.
        list->setProperty("contentY", list->property("contentY").toReal() - 900);
        // Rows beyond the view are made once the first rows are drawn.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("cacheBuffer").toInt() > 0; },
                                    int(tessaly::testing::kAwaitCeiling.count())));
        settle();
        const QRectF band = scene_->mapRectToScene(scene_->boundingRect());
        int rowsBeyond = 0;
        QStringList drawnOutside;
        // The content item may hold other children than the rows, so they are told apart by the
        // prefix of their object name.
        for (QQuickItem* row : list->property("contentItem").value<QQuickItem*>()->childItems()) {
            if (!row->objectName().startsWith(QLatin1String("timelineRow_")) || !row->isVisible())
                continue;
            // An empty area means that nothing of the row is drawn; such a row cannot be outside
            // the band and is passed over below.
            const QRectF drawn = tessaly::testing::drawnSceneRect(row);
            if (!drawn.isEmpty() && !band.contains(drawn))
                drawnOutside << row->objectName();
            // Counts rows by their full rectangle, whatever part of it is drawn. A row cut by the
            // band's edge counts as beyond it.
            rowsBeyond += band.contains(row->mapRectToScene(row->boundingRect())) ? 0 : 1;
        }
        EXPECT_GT(rowsBeyond, 0) << "some rows reach past the view, or the check would prove nothing";
        EXPECT_TRUE(drawnOutside.isEmpty()) << size.width() << "x" << size.height() << ": "
                                            << drawnOutside.join(u' ').toStdString();
    }
}

TEST_F(ChatDetailScreenViewTest, TheListReturnsToTheSavedOffsetOnce)
{
    TimelineListModel model;
    showLongList(model);
    // The spy must exist before the offset is set, or a quick restore would go unnoticed.
    QSignalSpy restored(scene_, SIGNAL(restoreDone()));
    scene_->setProperty("restoreOffset", 600);
    // The wait needs a signal that comes after it has begun. It therefore relies on the restore
    // running in a later turn of the event loop and not inside setProperty().
    ASSERT_TRUE(restored.wait(tessaly::testing::kAwaitCeilingMs));
    settle();
    EXPECT_NEAR(scene_->property("offsetFromNewest").toReal(), 600, 1);
    // Checked after settling, so a second restore caused by the rows laid out meanwhile would be
    // counted.
    EXPECT_EQ(restored.count(), 1);
}

TEST_F(ChatDetailScreenViewTest, PullingPastTheOldestEndLoadsOlderHistory)
{
    TimelineListModel model;
    showLongList(model);
    QSignalSpy older(scene_, SIGNAL(loadOlderRequested()));
    QQuickItem* list = item(QStringLiteral("timelineList"));
    // Rows differ in height, so the list learns where its end is as it goes.
    for (int round = 0; round < 4; ++round) {
        // The oldest message is the last row, so the end of the list in terms of indexes is the
        // top on the screen. One jump may land short of it, hence the repeats.
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        settle();
    }
    // The jumps may have asked for history themselves; what counts is what the two pulls below
    // cause.
    older.clear();

    // A short pull springs back without loading.
    dragDown(50);
    // Both conditions are needed: the list may stand still for a moment while pulled past its end,
    // and it may move without overshoot. The second pull must begin from rest, or the two
    // distances would mix.
    const auto atRest = [list] {
        return !list->property("moving").toBool() && list->property("verticalOvershoot").toReal() == 0;
    };
    EXPECT_TRUE(QTest::qWaitFor(atRest, int(tessaly::testing::kAwaitCeiling.count())));
    EXPECT_EQ(older.count(), 0);
    dragDown(200);
    // The pull sends many moves past the point where loading starts, yet it may ask just once.
    EXPECT_EQ(older.count(), 1);
}

TEST_F(ChatDetailScreenViewTest, AMouseWheelMovesTheListByStepsAtOnceFurtherInASpinAndStopsAtTheOldestEnd)
{
    TimelineListModel model;
    // The turns in the table add up to 92.5 steps towards older rows. The list needs 300 messages,
    // for with the usual 60 it would reach its end and cut the later distances short.
    showLongList(model, {}, 300);
    QQuickItem* list = item(QStringLiteral("timelineList"));
    ASSERT_TRUE(list);
    // Read from the view, so the expected distances follow a change of the step. The bound below
    // still keeps it from becoming too small to be of use.
    const double step = scene_->property("wheelStep").toReal();
    EXPECT_GE(step, 100) << "a notch moves the list past a row";
    EXPECT_EQ(scene_->property("wheelSpinSteps").toReal(), 4);
    const auto contentY = [list] { return list->property("contentY").toReal(); };
    // The spin's pace is set for each case, so how fast the test runs does not matter.
    constexpr int kAnyPace = 1'000'000;
    // Steps moved in all and at the last notch; a spin grows by a tenth of a step a notch.
    const struct {
        const char* why;
        // The time within which a notch continues the spin of the one before. With 0 no notch
        // continues a spin; with kAnyPace a pause of any length in this test still does.
        int spinMs;
        int notches;
        int angle;
        // For the long spin the last notch before it moved 1.3 steps, so it goes on with 1.4, 1.5
        // and so on. The 26 notches from 1.4 to 3.9 give 68.9 steps, and the remaining four move 4
        // steps each, 84.9 in all.
        double steps;
        // Tells a growing spin from an even one with the same sum. A negative value means towards
        // newer rows, like a negative sum.
        double lastSteps;
    } turns[] = {
        {"a notch away from the reader shows older rows", 0, 1, 120, 1, 1},
        {"notches one at a time move the list as far each", 0, 3, 120, 3, 1},
        {"a spin, begun by the notch before, goes further at every notch", kAnyPace, 3, 120, 1.1 + 1.2 + 1.3, 1.3},
        {"a long spin goes no further than four steps a notch", kAnyPace, 30, 120, 68.9 + 4 * 4, 4},
        {"turned back, newer rows, from one step again", kAnyPace, 2, -120, -(1 + 1.1), -1.1},
    };
    // The cases build on each other and must keep this order: the spin begins at 1.1 because the
    // notch of the case before counts as its first, and turning back starts again at one step.
    for (const auto& turn : turns) {
        scene_->setProperty("wheelSpinMs", turn.spinMs);
        const double before = contentY();
        double lastNotch = 0;
        for (int i = 0; i < turn.notches; ++i) {
            const double notchFrom = contentY();
            turnWheel(list, turn.angle);
            // After the loop this holds the distance of the last notch alone, measured before a
            // frame could be drawn.
            lastNotch = notchFrom - contentY();
        }
        // Moved before any frame, and nothing flicks on afterwards.
        EXPECT_NEAR(before - contentY(), turn.steps * step, 0.5) << turn.why;
        EXPECT_NEAR(lastNotch, turn.lastSteps * step, 0.5) << turn.why;
        EXPECT_FALSE(list->property("moving").toBool()) << turn.why;
        settle();
    }

    // Rows differ in height, so the list learns where its end is as it goes.
    for (int round = 0; round < 4; ++round) {
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        settle();
    }
    // The contentY at which the oldest row stands at the top of the view. The margin above the
    // rows belongs to the list, so it is taken off.
    const double top = list->property("originY").toReal() - list->property("topMargin").toReal();
    // Half a step before the end: a full notch would go half a step too far if it were not
    // stopped.
    list->setProperty("contentY", top + step / 2);
    turnWheel(list, 120);
    settle();
    // The end is computed again and not taken from "top", because originY may shift when rows near
    // the end are laid out.
    EXPECT_NEAR(contentY(), list->property("originY").toReal() - list->property("topMargin").toReal(), 0.5)
        << "a notch past the oldest end stops at it";
    EXPECT_EQ(list->property("verticalOvershoot").toReal(), 0);
}

TEST_F(ChatDetailScreenViewTest, AWheelTurnedTowardsOlderRowsAsksForTheNextPageAScreenBeforeTheOldestEnd)
{
    TimelineListModel model;
    showLongList(model, {}, 200);
    QQuickItem* list = item(QStringLiteral("timelineList"));
    ASSERT_TRUE(list);
    QSignalSpy scrolled(scene_, SIGNAL(scrolled(double, double, bool)));
    // How many pixels are still above the view: 0 at the oldest end, growing towards the newest.
    const auto leftToTheTop = [list] {
        return list->property("contentY").toReal() - list->property("originY").toReal() +
               list->property("topMargin").toReal();
    };

    // Turned as a reader turns it, with frames drawn between the notches.
    double leftAtTheAsk = -1;
    // The newest end has offset 0, and that is where the list starts. The rule compares each
    // offset with the one before it, so this must be carried from notch to notch.
    double previous = 0;
    // Stops at the first ask or at the top. The limit of 400 notches merely keeps a list that does
    // not move from looping for ever.
    for (int notch = 0; notch < 400 && leftAtTheAsk < 0 && leftToTheTop() > 0.5; ++notch) {
        turnWheel(list, 120);
        settle();
        // Replays the reports in the order they came through the rule for asking a page. Nothing
        // in this scene loads a page, so the list runs on towards its real end.
        for (const QList<QVariant>& report : std::as_const(scrolled)) {
            const double offset = report.at(0).toReal();
            if (TimelineScroll::nearOlderPage(offset, previous, report.at(1).toReal(), report.at(2).toBool())) {
                // Measured after the notch has settled, so it is the room left once the whole
                // movement is over.
                leftAtTheAsk = leftToTheTop();
                break;
            }
            previous = offset;
        }
        // The reports of this notch are used up; kept, they would be compared again with a wrong
        // previous offset.
        scrolled.clear();
    }
    ASSERT_GE(leftAtTheAsk, 0) << "the list never came near enough its oldest end to ask for a page";
    // Asked while the page can still come before the wheel gets there: it does not stop at the top to wait.
    EXPECT_GE(leftAtTheAsk, list->height()) << "asked only " << leftAtTheAsk << " px before the oldest end";
}

TEST_F(ChatDetailScreenViewTest, AMessageArrivingAtTheNewestEndAsksForNoOlderPageWhileTheOldestEndIsOutOfSight)
{
    TimelineListModel model;
    showLongList(model, {}, 20);
    // The furthest offset from the newest end, that is, the place of the oldest end.
    const double maxOffset = scene_->property("maxOffset").toReal();
    ASSERT_GT(maxOffset, 2 * TimelineScroll::kOlderPageDistance) << "the rows must reach well beyond the window";
    // With the oldest end this close, distance by itself would not rule out an ask. The test thus
    // checks that moving to the newest end is not taken for scrolling towards older rows.
    ASSERT_LT(maxOffset, TimelineScroll::kOlderPageAheadDistance) << "the oldest end must be within a page's ask";
    QSignalSpy scrolled(scene_, SIGNAL(scrolled(double, double, bool)));

    // As the screen has it: the new row is put in, then the list follows it to the newest end.
    const QDateTime now = QDateTime::currentDateTime();
    // The numbers are the same as in the list shown, so these are the same rows by id and the new
    // message is the one real addition.
    std::vector<TimelineMessage> arrived = historyMessages(0, 19, now);
    arrived.insert(arrived.begin(), message("$new", "@an:hs", now, QStringLiteral("Tin mới đến")));
    TimelineRowSources sources;
    sources.visible = &arrived;
    sources.all = &arrived;
    sources.now = now;
    model.setRows(buildTimelineRows(sources, vi_));
    // Called by the test because no screen is there to do it; the movement it causes fills the
    // spy.
    QMetaObject::invokeMethod(scene_, "scrollToNewest");
    settle();

    // Without a report the loop below would have nothing to check and would pass for no reason.
    ASSERT_FALSE(scrolled.isEmpty()) << "the new row did not move the list";
    // The list stood at its newest end before the message came, so the first report is compared
    // with 0.
    double previous = 0;
    for (const QList<QVariant>& report : std::as_const(scrolled)) {
        const double offset = report.at(0).toReal();
        EXPECT_FALSE(TimelineScroll::nearOlderPage(offset, previous, report.at(1).toReal(), report.at(2).toBool()))
            << "asked for an older page at " << offset << " of " << report.at(1).toReal();
        previous = offset;
    }
}

TEST_F(ChatDetailScreenViewTest, RowsInViewStayInPlaceWhilePagesComeAndGoAtEitherEnd)
{
    TimelineListModel model;
    showLongList(model);
    QQuickItem* list = item(QStringLiteral("timelineList"));
    const QDateTime now = QDateTime::currentDateTime();
    // This local hides the fixture's shown() inside this test, so visibility cannot be checked
    // with that method here.
    std::vector<TimelineMessage> shown;
    const struct {
        const char* why;
        // Index in the rows shown before the change. In the second case the list starts at "$m20",
        // so index 12 is "$m32".
        int index;
        const char* row;
        // The range of messages after the change. The first case goes from 0–59 to 20–79: twenty
        // newest leave and twenty older ones come. The second goes back to 0–59.
        int newest;
        int oldest;
    } pages[] = {
        {"near the oldest end, an older page comes in above and the newest rows go out below", 55,
         "timelineRow_$m55", 20, 79},
        {"near the newest end of what is left, the newer page comes in below", 12, "timelineRow_$m32", 0, 59},
    };
    for (const auto& page : pages) {
        // The 0 is the mode ListView.Beginning, not a distance. It brings the row to the start of
        // the view, from where it can be followed.
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, page.index), Q_ARG(int, 0));
        settle();
        QQuickItem* row = item(QString::fromUtf8(page.row));
        ASSERT_NE(row, nullptr) << page.why;
        const double before = row->mapToScene(QPointF(0, 0)).y();
        shown = historyMessages(page.newest, page.oldest, now);
        changeScrolledList(model, shown, now);
        // Looked up again, since the change may have given the message a new item; the old pointer
        // is not used after it.
        row = item(QString::fromUtf8(page.row));
        ASSERT_NE(row, nullptr) << page.why;
        EXPECT_NEAR(row->mapToScene(QPointF(0, 0)).y(), before, 1) << page.why;
    }
    // Sixty messages and one further row. It must not be added a second time or lost while pages
    // come and go.
    EXPECT_EQ(model.rowCount(), 61);
}

TEST_F(ChatDetailScreenViewTest, RowsBeyondTheViewAreMadeOnlyOnceTheFirstRowsAreDrawn)
{
    TimelineListModel model;
    std::vector<TimelineMessage> messages = historyMessages(0, 59, QDateTime::currentDateTime());
    TimelineRowSources sources;
    sources.visible = &messages;
    sources.all = &messages;
    sources.now = QDateTime::currentDateTime();
    model.setRows(buildTimelineRows(sources, vi_));
    // The view is made by hand here and not with show(), so that the rows can be counted at the
    // first frame, before the scene has had time to settle.
    QQmlComponent component(&view_.engine());
    component.setData("import Tessaly.Chat\nTimelineView { listState: \"list\" }", QUrl());
    // The model is set as an initial property, so it is there before the component is complete and
    // the first layout already has rows.
    scene_ = qobject_cast<QQuickItem*>(component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue(&model)}}));
    ASSERT_NE(scene_, nullptr) << component.errorString().toStdString();
    // A visual parent is needed for the item to be drawn at all, and the size below gives the list
    // a view to fill.
    scene_->setParentItem(view_.window().contentItem());
    scene_->setSize(view_.window().size());
    QQuickItem* list = item(QStringLiteral("timelineList"));
    // Counts the row items that exist, in view or not; other children of the content item are left
    // out by name.
    const auto rowsMade = [&] {
        int rows = 0;
        for (QQuickItem* child : list->property("contentItem").value<QQuickItem*>()->childItems())
            rows += child->objectName().startsWith(QLatin1String("timelineRow_")) ? 1 : 0;
        return rows;
    };
    QSignalSpy swapped(&view_.window(), &QQuickWindow::frameSwapped);
    // Goes on frame by frame until rows appear. A frame may be drawn before the list has made its
    // rows, so the first frame as such is not enough.
    while (rowsMade() == 0)
        ASSERT_TRUE(swapped.wait(tessaly::testing::kAwaitCeilingMs));
    // Rows are at least 50 px high.
    const int inFirstFrame = rowsMade();
    // The allowance of two is for rows cut by the top and the bottom edge. With a list 700 pixels
    // high, 14 rows fit and up to 16 may exist.
    EXPECT_LE(inFirstFrame, int(list->height() / 50) + 2) << "the first frame made rows far beyond the view";
    // Two things must come later: the larger cache buffer and rows made because of it. A buffer
    // that was set without effect would not pass.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("cacheBuffer").toInt() == 1800 && rowsMade() > inFirstFrame; }, tessaly::testing::kAwaitCeilingMs));
}

TEST_F(ChatDetailScreenViewTest, TheCustomWallpaperIsClampedAndBlurredWhenAsked)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    core::AppearanceSettings settings;
    settings.chatWallpaperId = QStringLiteral("custom");
    settings.customWallpaperBase64 = QString::fromLatin1(pngOf(picture).toBase64());
    // Zero lies below the permitted range and must come out as 0.05, so the chosen picture cannot
    // become fully invisible. Below, 3 must come out as 1.
    settings.customWallpaperOpacity = 0;
    settings.customWallpaperBlur = 0;
    auto& appearance = providers_.read(core::appearanceSettingsProvider);
    // The update is a task; it has to be finished before the scene reads the settings, or the
    // background would be built from the old ones.
    tessaly::testing::awaitTask(appearance.update(settings));
    // The screen's background as its controller feeds it.
    show(QStringLiteral("Item { ChatDetailController { id: chat; roomId: \"!nowhere:hs\" } "
                        "ChatBackground { anchors.fill: parent; settings: chat.appearance } }"));
    EXPECT_DOUBLE_EQ(item(QStringLiteral("customWallpaper"))->opacity(), 0.05);
    // With no blur asked for, the loader stays inactive and the effect does not exist.
    EXPECT_FALSE(item(QStringLiteral("wallpaperBlur"))->property("active").toBool());

    settings.customWallpaperOpacity = 3;
    settings.customWallpaperBlur = 6;
    tessaly::testing::awaitTask(appearance.update(settings));
    // The same scene must follow the change, as the settings reach it through the controller's
    // property.
    settle();
    EXPECT_DOUBLE_EQ(item(QStringLiteral("customWallpaper"))->opacity(), 1);
    QQuickItem* blur = item(QStringLiteral("wallpaperBlur"));
    ASSERT_TRUE(blur->property("active").toBool());
    // The effect is the item of the loader, so it can be read only after the loader has been found
    // active.
    auto* effect = blur->property("item").value<QQuickItem*>();
    ASSERT_NE(effect, nullptr);
    EXPECT_DOUBLE_EQ(effect->property("deviation").toReal(), 6);
}

// Renders a black and a white half and reads one pixel close to the border, which tells a real
// blur from an effect that is merely switched on.
TEST_F(ChatDetailScreenViewTest, TheBlurSoftensTheWallpapersEdges)
{
    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // Columns 0 to 99 become black. The painter is a temporary and ends with this statement, so
    // nothing is painting on the picture when it is encoded.
    QPainter(&picture).fillRect(0, 0, 100, 200, Qt::black);
    const QString source = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(pngOf(picture).toBase64());
    // Builds a scene, takes its picture and deletes it again, so the two calls do not share
    // anything. The argument is the deviation of the blur.
    auto edgePixel = [&](double sigma) {
        show(QStringLiteral("ChatBackground { width: 200; height: 200 }"),
             {{QStringLiteral("settings"), QVariantMap{{QStringLiteral("customSource"), source},
                                                        {QStringLiteral("customOpacity"), 1.0},
                                                        {QStringLiteral("customBlur"), sigma}}}});
        // Background and picture are both 200 by 200, so a column of the picture is the same
        // column of the scene and the border lies at 100.
        scene_->setSize(QSizeF(200, 200));
        // Image.Ready: the picture is decoded off the UI thread.
        EXPECT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("customWallpaper"))->property("status").toInt() == 1; }, tessaly::testing::kAwaitCeilingMs));
        settle();
        // Grabs the window as drawn, with the effect applied; the properties alone would not show
        // whether the blur works.
        const QImage shot = view_.window().grabWindow();
        delete scene_;
        scene_ = nullptr;
        // Three pixels inside the black half. Sharp, it is black, well under 10. An ideal Gaussian
        // with deviation 8 lets about 0.35 of the white through there, some 90 of 255 and clearly
        // over 40.
        return qGray(shot.pixel(97, 100));
    };
    EXPECT_LT(edgePixel(0), 10);
    EXPECT_GT(edgePixel(8), 40);
}

// Runs through two lists: ordinary bubbles in different states first, then messages shown as
// cards. Actions are clicked as well, to see that the signal carries the right data.
TEST_F(ChatDetailScreenViewTest, EachKindOfMessageShowsItsOwnBubble)
{
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<TimelineMessage> messages = {
        message("$failed", "@me:hs", now, QStringLiteral("Không gửi được")),
        message("$edited", "@me:hs", now.addSecs(-60), QStringLiteral("Đã sửa lại")),
        message("$reply", "@an:hs", now.addSecs(-120), QStringLiteral("Trả lời tin cũ")),
        message("$recalled", "@an:hs", now.addSecs(-180), QStringLiteral("bí mật")),
    };
    std::vector<TimelineMessage> cards = {
        message("$file", "@an:hs", now.addSecs(-240), QStringLiteral("q3.pdf")),
        message("$forward", "@an:hs", now.addSecs(-300),
                QStringLiteral("📌 [Chuyển tiếp từ An]:\n📎 [Tệp: a.pdf] mxc://hs.example/abc")),
        message("$place", "@an:hs", now.addSecs(-360), QStringLiteral("Hồ Gươm\ngeo:21.0285,105.8542")),
        message("$hostile", "@an:hs", now.addSecs(-420), QStringLiteral("javascript:alert(1) http")),
        message("$locked", "@an:hs", now.addSecs(-480), QString()),
    };
    messages[0].isMe = messages[1].isMe = true;
    // An error status alone does not give a retry; the id "$failed" is also the one that the
    // fixture's canRetry accepts.
    messages[0].status = core::MessageStatus::error;
    messages[1].editedEventId = QStringLiteral("$edit");
    // The target is not in the list, so the quote has no text to show and must fall back to its
    // general wording. Tapping it still has to report the wanted id.
    messages[2].replyToEventId = QStringLiteral("$gone");
    // The body is left in place on purpose: the row must show the notice of recall although the
    // text is still in the message.
    messages[3].isRedacted = true;
    cards[0].type = MessageType::file;
    cards[0].filename = QStringLiteral("q3.pdf");
    // 1048576 bytes divided by 1024 is 1024, shown as "1024.0 KB": the value stays in kilobytes at
    // exactly this size.
    cards[0].size = 1048576;
    cards[0].mediaUrl = QStringLiteral("mxc://hs/q3");
    // Both messages have the location type, but just the first body holds coordinates, so the type
    // alone does not decide on the card.
    cards[2].type = cards[3].type = MessageType::location;
    cards[4].type = MessageType::encrypted;
    cards[4].decryptionFailureKind = core::DecryptionFailureKind::missingKey;
    TimelineListModel model;
    showMessages(model, messages);

    QQuickItem* failed = item(QStringLiteral("timelineRow_$failed"));
    EXPECT_TRUE(shown(item(QStringLiteral("sendStateFailed"), failed)));
    QSignalSpy retried(scene_, SIGNAL(retrySendRequested(QString)));
    click(item(QStringLiteral("sendStateRetry"), failed));
    ASSERT_EQ(retried.count(), 1);
    // The view goes to the sending state by itself on the click. The message given to it still has
    // its error status.
    EXPECT_TRUE(shown(item(QStringLiteral("sendStateSending"), failed)));
    // Tells the view that the retry is over and failed; until this call the row would stay in the
    // sending state. The row must then offer the retry again.
    QMetaObject::invokeMethod(scene_, "retryEnded", Q_ARG(QVariant, QStringLiteral("$failed")), Q_ARG(QVariant, false));
    settle();
    EXPECT_TRUE(shown(item(QStringLiteral("sendStateFailed"), failed)));

    EXPECT_TRUE(shown(item(QStringLiteral("editedMark"), item(QStringLiteral("timelineRow_$edited")))));
    QQuickItem* reply = item(QStringLiteral("timelineRow_$reply"));
    EXPECT_EQ(text(QStringLiteral("replyQuoteSender"), reply), QStringLiteral("Tin nhắn đã trả lời"));
    EXPECT_EQ(text(QStringLiteral("replyQuoteText"), reply), QStringLiteral("Chạm để xem tin nhắn gốc"));
    QSignalSpy jumped(scene_, SIGNAL(repliedTapped(QString)));
    click(item(QStringLiteral("replyQuote"), reply));
    ASSERT_EQ(jumped.count(), 1);
    EXPECT_EQ(jumped.at(0).at(0).toString(), QStringLiteral("$gone"));

    QQuickItem* recalled = item(QStringLiteral("timelineRow_$recalled"));
    EXPECT_EQ(text(QStringLiteral("redactedText"), recalled), QStringLiteral("Tin nhắn đã được thu hồi"));
    EXPECT_FALSE(shown(find(QStringLiteral("quickReactionRow"), recalled)));

    showMessages(model, cards);
    QQuickItem* file = item(QStringLiteral("timelineRow_$file"));
    EXPECT_EQ(text(QStringLiteral("fileSize"), file), QStringLiteral("1024.0 KB"));
    EXPECT_NE(item(QStringLiteral("file_ai_button_$file"), file), nullptr);
    QSignalSpy downloads(scene_, SIGNAL(downloadRequested(QString, QString, QString)));
    // The third argument of the signal is the media address and the second the file name, as the
    // checks on both cards show.
    click(item(QStringLiteral("fileDownload"), file));
    ASSERT_EQ(downloads.count(), 1);
    EXPECT_EQ(downloads.at(0).at(2).toString(), QStringLiteral("mxc://hs/q3"));

    QQuickItem* forward = item(QStringLiteral("timelineRow_$forward"));
    // The sender's name, the file name and the address are parsed from the two lines of the body;
    // the message has no fields for them.
    EXPECT_EQ(text(QStringLiteral("forwardedFrom"), forward), QStringLiteral("Chuyển tiếp từ An"));
    // The source is merely what the text claims, so the card has to say that it is unverified.
    EXPECT_TRUE(shown(item(QStringLiteral("forwardedUnverified"), forward)));
    click(item(QStringLiteral("fileDownload"), forward));
    ASSERT_EQ(downloads.count(), 2);
    EXPECT_EQ(downloads.at(1).at(1).toString(), QStringLiteral("a.pdf"));
    EXPECT_EQ(downloads.at(1).at(2).toString(), QStringLiteral("mxc://hs.example/abc"));

    QQuickItem* place = item(QStringLiteral("timelineRow_$place"));
    EXPECT_EQ(text(QStringLiteral("locationTitle"), place), QStringLiteral("Hồ Gươm"));
    EXPECT_EQ(text(QStringLiteral("locationDetail"), place), QStringLiteral("Toạ độ: 21.0285, 105.8542 • Mở bản đồ"));
    QSignalSpy links(scene_, SIGNAL(linkRequested(QUrl)));
    click(item(QStringLiteral("locationCard"), place));
    ASSERT_EQ(links.count(), 1);
    // The link leads to the map base set in showMessages(), and not to an address taken from the
    // message.
    EXPECT_EQ(links.at(0).at(0).toUrl().host(), QStringLiteral("maps.example"));

    // A location body without coordinates or a web address is only text.
    QQuickItem* hostile = item(QStringLiteral("timelineRow_$hostile"));
    // The card must not exist at all; a hidden one would fail here too.
    EXPECT_EQ(tessaly::testing::findItem(hostile, QStringLiteral("locationCard")), nullptr);
    EXPECT_EQ(text(QStringLiteral("bubbleText"), hostile), QStringLiteral("javascript:alert(1) http"));

    QQuickItem* locked = item(QStringLiteral("timelineRow_$locked"));
    EXPECT_EQ(text(QStringLiteral("decryptionFailureDetail"), locked), QStringLiteral("Chạm để yêu cầu khoá từ thiết bị khác"));
    QSignalSpy keys(scene_, SIGNAL(keyRequested(QString)));
    // The failure is a missing key, for which a request can help. The test of the foreign key at
    // the end covers a failure where a tap asks for nothing.
    click(item(QStringLiteral("decryptionFailureBubble"), locked));
    EXPECT_EQ(keys.count(), 1);
}

// The rarer cards are made from their files on first use; each still shows
// its row's data, follows the row's changes and hands its actions on.
TEST_F(ChatDetailScreenViewTest, TheRarerCardsShowTheirRowsDataAndFollowItsChanges)
{
    const QDateTime now = QDateTime::currentDateTime();
    // The small rows first, in a direct room, so that calls offer a call back.
    std::vector<TimelineMessage> small = {
        message("$voice", "@an:hs", now, QStringLiteral("voice.ogg")),
        message("$call", "@an:hs", now.addSecs(-60), QString()),
        message("$root", "@an:hs", now.addSecs(-120), QStringLiteral("Bắt đầu luồng")),
    };
    small[0].type = MessageType::audio;
    small[0].isVoiceMessage = true;
    small[0].filename = QStringLiteral("voice.ogg");
    small[0].mimetype = QStringLiteral("audio/ogg");
    small[0].mediaUrl = QStringLiteral("mxc://hs/voice");
    small[0].audioDurationMs = 5000;
    // The call's data is a separate record on the message. It repeats the event id and time of its
    // row, so both point to the same event.
    core::ProjectedCallHistory call;
    call.eventId = QStringLiteral("$call");
    call.timestamp = now.addSecs(-60);
    call.isVideo = true;
    call.direction = core::CallHistoryDirection::incoming;
    call.outcome = core::CallHistoryOutcome::missed;
    small[1].callHistory = call;
    // A count above zero is what gives this ordinary message a bar that leads to its thread.
    small[2].threadReplyCount = 2;
    TimelineListModel model;
    // Passing false makes it a direct room; the same rows in a group would not test the call back.
    showMessages(model, small, false);

    QObject* voice = item(QStringLiteral("voiceWaveformPlayer"), item(QStringLiteral("timelineRow_$voice")))
                         ->property("controller").value<QObject*>();
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->property("eventId").toString(), QStringLiteral("$voice"));
    // The length comes from the message's data, five seconds in milliseconds. No sound file is
    // needed for it.
    EXPECT_EQ(voice->property("durationMs").toLongLong(), 5000);
    QSignalSpy callsBack(scene_, SIGNAL(callBackRequested(bool)));
    click(item(QStringLiteral("callHistoryCallBack"), item(QStringLiteral("timelineRow_$call"))));
    ASSERT_EQ(callsBack.count(), 1);
    // The argument tells whether to call back with video; it follows the missed call, which was
    // one.
    EXPECT_TRUE(callsBack.at(0).at(0).toBool());
    QSignalSpy threads(scene_, SIGNAL(threadRequested(QString)));
    click(item(QStringLiteral("threadSummaryBar"), item(QStringLiteral("timelineRow_$root"))));
    ASSERT_EQ(threads.count(), 1);
    EXPECT_EQ(threads.at(0).at(0).toString(), QStringLiteral("$root"));

    std::vector<TimelineMessage> cards = {
        message("$poll", "@an:hs", now, QString()),
        message("$task", "@an:hs", now.addSecs(-60), QString()),
        message("$video", "@an:hs", now.addSecs(-120), QStringLiteral("clip.mp4")),
    };
    core::MatrixPoll poll;
    poll.id = QStringLiteral("p1");
    poll.eventId = QStringLiteral("$poll");
    poll.question = QStringLiteral("Họp thứ mấy?");
    poll.options = {{QStringLiteral("o1"), QStringLiteral("Thứ hai"), {}, {}},
                    {QStringLiteral("o2"), QStringLiteral("Thứ ba"), {}, {}}};
    poll.creatorId = QStringLiteral("@an:hs");
    poll.createdAt = now;
    cards[0].type = MessageType::poll;
    // The poll goes in twice, encoded as the message body and as the parsed value. The task below
    // is done in the same way.
    cards[0].body = poll.encodeToMessageBody();
    cards[0].poll = poll;
    core::MatrixTask task;
    task.id = QStringLiteral("t1");
    task.eventId = QStringLiteral("$task");
    task.title = QStringLiteral("Gửi báo cáo quý");
    task.creatorId = QStringLiteral("@an:hs");
    task.createdAt = now;
    cards[1].type = MessageType::task;
    cards[1].body = task.encodeToMessageBody();
    cards[1].task = task;
    cards[2].type = MessageType::video;
    cards[2].filename = QStringLiteral("clip.mp4");
    cards[2].mediaUrl = QStringLiteral("mxc://hs/clip");
    // Takes a copy of the cards, so the changes further down must be made in shownMessages_ and
    // not in this list.
    showMessages(model, cards);

    QQuickItem* pollCard = item(QStringLiteral("pollBubbleCard"), item(QStringLiteral("timelineRow_$poll")));
    EXPECT_EQ(text(QStringLiteral("pollQuestionText"), pollCard), QStringLiteral("Họp thứ mấy?"));
    EXPECT_EQ(text(QStringLiteral("taskTitle"), item(QStringLiteral("timelineRow_$task"))),
              QStringLiteral("Gửi báo cáo quý"));
    EXPECT_EQ(text(QStringLiteral("videoFileName"), item(QStringLiteral("timelineRow_$video"))),
              QStringLiteral("clip.mp4"));

    // New data for the same rows reaches the cards already made.
    poll.question = QStringLiteral("Họp ngày nào?");
    // Just the parsed poll is replaced while the body keeps the old question. A card that read the
    // body would show the old text and fail; the same holds for the task.
    shownMessages_[0].poll = poll;
    task.title = QStringLiteral("Gửi báo cáo năm");
    shownMessages_[1].task = task;
    shownMessages_[2].filename = QStringLiteral("phim.mp4");
    TimelineRowSources sources;
    sources.visible = &shownMessages_;
    sources.all = &shownMessages_;
    sources.now = now;
    // Sets the rows on the model under the living view. Calling showMessages() instead would build
    // a new scene and prove nothing about updates.
    model.setRows(buildTimelineRows(sources, vi_));
    settle();
    // Compares pointers: the card has to be the same item as before, updated in place and not made
    // again.
    EXPECT_EQ(item(QStringLiteral("pollBubbleCard"), item(QStringLiteral("timelineRow_$poll"))), pollCard);
    EXPECT_EQ(text(QStringLiteral("pollQuestionText"), pollCard), QStringLiteral("Họp ngày nào?"));
    EXPECT_EQ(text(QStringLiteral("taskTitle"), item(QStringLiteral("timelineRow_$task"))),
              QStringLiteral("Gửi báo cáo năm"));
    EXPECT_EQ(text(QStringLiteral("videoFileName"), item(QStringLiteral("timelineRow_$video"))),
              QStringLiteral("phim.mp4"));
}

TEST_F(ChatDetailScreenViewTest, ReactionChipsAndTheQuickRowToggleTheUsersReactions)
{
    TimelineMessage liked = message("$liked", "@an:hs", QDateTime::currentDateTime(), QStringLiteral("Tin vui"));
    // One reaction is given three times and one once, because a single reaction shows no number.
    liked.reactions = {{QStringLiteral("👍"), 3}, {QStringLiteral("❤️"), 1}};
    // The user has given the first reaction and not the second, which sets the tips and the border
    // checked below.
    liked.myReactions = {QStringLiteral("👍")};
    liked.reactionUsers = {{QStringLiteral("👍"), {QStringLiteral("Bạn"), QStringLiteral("An"), QStringLiteral("Bình")}}};
    TimelineListModel model;
    showMessages(model, {liked});
    QQuickItem* row = item(QStringLiteral("timelineRow_$liked"));

    QQuickItem* thumbs = item(QStringLiteral("reactionChip_0"), row);
    EXPECT_EQ(text(QStringLiteral("reactionKey"), thumbs), QStringLiteral("👍"));
    EXPECT_EQ(text(QStringLiteral("reactionCount"), thumbs), QStringLiteral("3"));
    // The border of 1.5 belongs to the chip of a reaction that the user has given.
    EXPECT_EQ(thumbs->property("border").value<QObject*>()->property("width").toReal(), 1.5);
    QQuickItem* heart = item(QStringLiteral("reactionChip_1"), row);
    EXPECT_TRUE(shown(item(QStringLiteral("reactionHeart"), heart)));
    // The count item exists but is hidden, as "1" would say nothing that the chip does not show
    // already.
    EXPECT_FALSE(item(QStringLiteral("reactionCount"), heart)->isVisible());

    QSignalSpy toggled(scene_, SIGNAL(reactionToggled(QString, QString)));
    QSignalSpy selected(scene_, SIGNAL(messageTapped(QString)));
    click(thumbs);
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_EQ(toggled.at(0).at(1).toString(), QStringLiteral("👍"));

    QQuickItem* like = item(QStringLiteral("quickLike"), row);
    // The user has this reaction already, so the button offers to take it back, while the heart
    // beside it offers to give one.
    EXPECT_EQ(like->property("tip").toString(), QStringLiteral("Bỏ thích (👍)"));
    EXPECT_EQ(like->property("icon").toString(), QStringLiteral("thumb_up"));
    EXPECT_EQ(item(QStringLiteral("quickHeart"), row)->property("tip").toString(), QStringLiteral("Thả tim"));
    click(item(QStringLiteral("quickHeart"), row));
    ASSERT_EQ(toggled.count(), 2);
    EXPECT_EQ(toggled.at(1).at(1).toString(), QStringLiteral("❤️"));
    // A button of the row is not a tap on the bubble.
    EXPECT_EQ(selected.count(), 0);
    EXPECT_FALSE(item(QStringLiteral("quickMore"), row)->isVisible());

    QSignalSpy users(scene_, SIGNAL(reactionUsersRequested(QString, QVariant)));
    // The press lasts until the request is seen. It is made on the heart, but the request covers
    // the whole message.
    longPress(heart, [&] { return users.count() > 0; });
    ASSERT_EQ(users.count(), 1);
    // Both reactions are handed over, not just the one that was pressed.
    EXPECT_EQ(users.at(0).at(1).toList().size(), 2);
}

TEST_F(ChatDetailScreenViewTest, TheUsersSheetListsEachReactionWithItsCount)
{
    // The sheet is a popup: an item holds it.
    show(QStringLiteral("Item { function show(reactions) { sheet.show(reactions) } "
                        "readonly property bool sheetOpen: sheet.visible; ReactionUsersSheet { id: sheet } }"));
    // The maps have the keys that the sheet reads. The second reaction has a count but no names,
    // for the case where the users are not known by name.
    const QVariantList reactions{
        QVariantMap{{QStringLiteral("key"), QStringLiteral("👍")}, {QStringLiteral("count"), 2},
                    {QStringLiteral("heart"), false}, {QStringLiteral("names"), QStringList{QStringLiteral("Bạn"), QStringLiteral("An")}}},
        QVariantMap{{QStringLiteral("key"), QStringLiteral("❤️")}, {QStringLiteral("count"), 3},
                    {QStringLiteral("heart"), true}, {QStringLiteral("names"), QStringList()}}};
    // The list is passed as one QVariant, the type of an untyped QML parameter.
    QMetaObject::invokeMethod(scene_, "show", Q_ARG(QVariant, reactions));
    settle();
    EXPECT_EQ(text(QStringLiteral("reactionUsersTitle")), QStringLiteral("Người bày tỏ cảm xúc"));
    QQuickItem* first = item(QStringLiteral("reactionUsersRow_0"));
    EXPECT_EQ(text(QStringLiteral("reactionUsersNames"), first), QStringLiteral("Bạn, An"));
    EXPECT_EQ(text(QStringLiteral("reactionUsersCount"), first), QStringLiteral("2 lượt bày tỏ cảm xúc"));
    QQuickItem* second = item(QStringLiteral("reactionUsersRow_1"));
    // Without names the row falls back to the number of people, so it is not left blank.
    EXPECT_EQ(text(QStringLiteral("reactionUsersNames"), second), QStringLiteral("3 người"));
    EXPECT_TRUE(scene_->property("sheetOpen").toBool());
    click(item(QStringLiteral("reactionUsersClose")));
    EXPECT_FALSE(scene_->property("sheetOpen").toBool());
}

TEST_F(ChatDetailScreenViewTest, ASwipeFollowsAtSeventyTwoPercentAndRepliesPastTheTrigger)
{
    TimelineMessage sent = message("$sent", "@an:hs", QDateTime::currentDateTime(), QStringLiteral("Vuốt để trả lời"));
    TimelineListModel model;
    showMessages(model, {sent});
    QQuickItem* row = item(QStringLiteral("timelineRow_$sent"));
    // The row item holds the message row in a property; the shift and the trigger state are read
    // from there and not from the item's position, which includes the margins.
    QObject* messageRow = row->property("row").value<QObject*>();
    ASSERT_NE(messageRow, nullptr);
    QSignalSpy replies(scene_, SIGNAL(replyRequested(QString)));
    QQuickItem* bubble = item(QStringLiteral("bubble"), row);

    // The drag starts past the handler's threshold; what follows counts.
    const int threshold = QGuiApplication::styleHints()->startDragDistance();
    QPoint held = swipe(bubble, threshold + 50);
    // Fifty pixels past the threshold at 72 percent make 36. The tolerance covers the pixel or two
    // around the start of the drag.
    EXPECT_NEAR(messageRow->property("shift").toReal(), 36, 1.5);
    // Ends the swipe that the helper left held. At this distance the release must not ask for a
    // reply.
    QTest::mouseRelease(&view_.window(), Qt::LeftButton, {}, held, 16);
    settle();
    EXPECT_EQ(replies.count(), 0);

    // The second swipe has to begin with the row at rest, or the rest of the first shift would be
    // added to it.
    EXPECT_TRUE(QTest::qWaitFor([messageRow] { return messageRow->property("shift").toReal() == 0; },
                                int(tessaly::testing::kAwaitCeiling.count())))
        << "sprung back";
    held = swipe(bubble, threshold + 100);
    // A hundred pixels at 72 percent would be 72, but the shift stops at 58. The exact start of
    // the drag no longer matters there, so the tolerance can be small.
    EXPECT_NEAR(messageRow->property("shift").toReal(), 58, 0.01);
    EXPECT_TRUE(messageRow->property("triggered").toBool());
    QTest::mouseRelease(&view_.window(), Qt::LeftButton, {}, held, 16);
    settle();
    ASSERT_EQ(replies.count(), 1);
    EXPECT_EQ(replies.at(0).at(0).toString(), QStringLiteral("$sent"));

    // A message that cannot be answered takes no swipe.
    TimelineMessage sending = message("$sending", "@me:hs", QDateTime::currentDateTime(), QStringLiteral("Đang gửi"));
    // The message is the user's own and still on its way. The property is read instead of trying a
    // swipe, which would show nothing in either case.
    sending.isMe = true;
    sending.status = core::MessageStatus::sending;
    showMessages(model, {sending});
    EXPECT_FALSE(item(QStringLiteral("timelineRow_$sending"))->property("row").value<QObject*>()->property("swipeToReply").toBool());
}

TEST_F(ChatDetailScreenViewTest, GroupRoomsNameAndColourTheFirstBubbleOfARunOnly)
{
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<TimelineMessage> messages = {message("$second", "@AB:hs", now, QStringLiteral("Hai")),
                                             message("$first", "@AB:hs", now.addSecs(-30), QStringLiteral("Một"))};
    // Replaces the name "AB:hs" that message() derives from the id.
    for (TimelineMessage& m : messages)
        m.senderName = QStringLiteral("AB");
    TimelineListModel model;
    showMessages(model, messages);
    QQuickItem* first = item(QStringLiteral("timelineRow_$first"));
    QQuickItem* name = item(QStringLiteral("senderName"), first);
    // The older message opens the run and carries the name and the avatar; the later one, thirty
    // seconds on, has neither.
    EXPECT_TRUE(name->isVisible());
    EXPECT_EQ(name->property("color").value<QColor>(), QColor(QStringLiteral("#D84315")));
    EXPECT_TRUE(item(QStringLiteral("senderAvatar"), first)->isVisible());
    QQuickItem* second = item(QStringLiteral("timelineRow_$second"));
    EXPECT_FALSE(shown(find(QStringLiteral("senderName"), second)));
    EXPECT_FALSE(shown(find(QStringLiteral("senderAvatar"), second)));

    // The same messages in a direct room: there even the first bubble has no name or avatar, since
    // the other person is known.
    showMessages(model, messages, false);
    EXPECT_FALSE(shown(find(QStringLiteral("senderName"), item(QStringLiteral("timelineRow_$first")))));
    EXPECT_FALSE(shown(find(QStringLiteral("senderAvatar"), item(QStringLiteral("timelineRow_$first")))));
}

// What a bubble shows of its sender's trust.
TimelineMessage trusted(const char* id, bool encrypted, core::MessageAuthenticity authenticity, const QDateTime& at)
{
    // The text asks for a transfer of money; it is the same in the readable cases, so a check can
    // compare it whatever the trust state is.
    TimelineMessage m = message(id, "@an:hs", at, QStringLiteral("Chuyển khoản giúp mình nhé"));
    m.isEncrypted = encrypted;
    m.authenticity = authenticity;
    // A sender mismatch is made into a message that could not be decrypted: type, body and failure
    // kind are all changed. The other states keep the readable text.
    if (authenticity == core::MessageAuthenticity::senderMismatch) {
        m.type = MessageType::encrypted;
        m.body = QStringLiteral("🔒 Tin nhắn chưa thể giải mã");
        m.decryptionFailureKind = core::DecryptionFailureKind::integrityFailure;
    }
    return m;
}

TEST_F(ChatDetailScreenViewTest, OnlyASenderDecryptionCannotVouchForCarriesTheMark)
{
    using core::MessageAuthenticity;
    struct Case {
        const char* name;
        bool encrypted;
        MessageAuthenticity authenticity;
        // The mark's tip; none when unmarked.
        const char* tip;
    };
    const Case cases[] = {
        {"encrypted, known device", true, MessageAuthenticity::unflagged, nullptr},
        {"clear", false, MessageAuthenticity::unflagged, nullptr},
        {"unknown device or a key from the backup", true, MessageAuthenticity::notGuaranteed,
         "Không thể đảm bảo tính xác thực của tin nhắn này"},
        {"device its owner does not sign", true, MessageAuthenticity::unsignedDevice,
         "Tin nhắn được gửi từ một thiết bị chưa được chủ sở hữu xác minh"},
    };
    TimelineListModel model;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the scene for each case, so a mark found later belongs to this case and not to
        // an earlier one.
        showMessages(model, {trusted("$m", c.encrypted, c.authenticity, QDateTime::currentDateTime())});
        EXPECT_EQ(text("bubbleText"), QStringLiteral("Chuyển khoản giúp mình nhé"));
        // The lock follows encryption alone. A message of doubtful origin therefore shows both the
        // lock and the mark.
        EXPECT_EQ(shown(find(QStringLiteral("encryptedMark"), scene_)), c.encrypted);
        QQuickItem* mark = find(QStringLiteral("authenticityMark"), scene_);
        EXPECT_EQ(shown(mark), c.tip != nullptr);
        if (!c.tip)
            continue;
        EXPECT_EQ(mark->property("name").toString(), QStringLiteral("gpp_maybe"));
        // The tip is made while the pointer is over the mark only.
        QObject* hoverTip = popup(QStringLiteral("authenticityToolTip"), mark);
        ASSERT_NE(hoverTip, nullptr);
        const auto tipOf = [hoverTip] { return hoverTip->property("item").value<QObject*>(); };
        // Checked before the pointer moves; it would already be set if the tip were made together
        // with the mark.
        EXPECT_EQ(tipOf(), nullptr);
        QTest::mouseMove(&view_.window(), mark->mapToScene(QPointF(mark->width() / 2, mark->height() / 2)).toPoint());
        ASSERT_TRUE(QTest::qWaitFor([&] { return tipOf() && tipOf()->property("opened").toBool(); },
                                    tessaly::testing::kAwaitCeilingMs));
        QObject* tip = tipOf();
        EXPECT_EQ(tip->property("text").toString(), QString::fromUtf8(c.tip));
        // As plain text the tip shows its characters as they are and does not read them as markup.
        EXPECT_EQ(contentOf(tip)->property("textFormat").toInt(), int(Qt::PlainText));
        settle();
        // The number of the trust state goes into the picture's name, so the cases do not
        // overwrite each other's picture.
        shoot(QStringLiteral("authenticity_mark_%1").arg(int(c.authenticity)));
        // The tip goes with the pointer, before the next case's mark is looked at.
        QTest::mouseMove(&view_.window(), QPoint(1, 1));
        // The loader must drop its item again and not merely hide it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return tipOf() == nullptr; }, tessaly::testing::kAwaitCeilingMs));
    }
}

TEST_F(ChatDetailScreenViewTest, AFailedSendShowsWhyWithItsRetryAndItsTipInPlainText)
{
    struct Case {
        const char* name;
        QString reason;
        QString tip;
    };
    // The first reason is ordinary text and the second contains tags and a link. Both must appear
    // letter by letter, in the line and in the tip.
    const QString refused = QStringLiteral("Bạn không có quyền gửi tin nhắn trong phòng này.");
    const QString markup = QStringLiteral("<b>đậm</b> & <a href=\"https://x.example\">x</a>");
    const Case cases[] = {
        {"a lasting refusal", refused, QStringLiteral("Gửi thất bại. ") + refused},
        {"a reason that looks like markup", markup, QStringLiteral("Gửi thất bại. ") + markup},
        {"no reason known", QString(), QStringLiteral("Gửi thất bại")},
    };
    TimelineListModel model;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The id has to be "$failed", as showMessages() permits a retry for no other message.
        TimelineMessage failed = message("$failed", "@me:hs", QDateTime::currentDateTime(), QStringLiteral("Không tới"));
        failed.isMe = true;
        failed.status = core::MessageStatus::error;
        failed.sendFailure = c.reason;
        showMessages(model, {failed});
        QQuickItem* row = item(QStringLiteral("timelineRow_$failed"));
        QQuickItem* line = find(QStringLiteral("sendFailureLine"), row);
        ASSERT_NE(line, nullptr);
        // The line exists without a reason too, but hidden and with an empty text, so it can be
        // found in each case.
        EXPECT_EQ(shown(line), !c.reason.isEmpty());
        EXPECT_EQ(line->property("text").toString(), c.reason);
        EXPECT_EQ(line->property("textFormat").toInt(), int(Qt::PlainText));
        EXPECT_TRUE(shown(item(QStringLiteral("sendStateRetry"), row)));

        QObject* tip = hoverTip(QStringLiteral("sendStateFailedTip"), item(QStringLiteral("sendStateFailed"), row));
        ASSERT_NE(tip, nullptr);
        // The tip joins the general wording and the reason with a full stop. Without a reason the
        // stop goes as well.
        EXPECT_EQ(tip->property("text").toString(), c.tip);
        EXPECT_EQ(contentOf(tip)->property("textFormat").toInt(), int(Qt::PlainText));
        // The guarded pointer becomes null when the tip is destroyed. A raw pointer could not be
        // asked, and a tip that was just hidden would not clear this one.
        QPointer<QObject> shownTip(tip);
        QTest::mouseMove(&view_.window(), QPoint(1, 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownTip.isNull(); }, tessaly::testing::kAwaitCeilingMs));

        // While its retry runs the reason gives way to the sending mark.
        click(item(QStringLiteral("sendStateRetry"), row));
        // Uses the item found before the click, so it also shows that the row was updated and not
        // rebuilt.
        EXPECT_FALSE(shown(line));
        EXPECT_TRUE(shown(item(QStringLiteral("sendStateSending"), row)));
    }
}

// The start of a minute of yesterday: two messages within it make a run.
QDateTime minuteOfYesterday()
{
    // A day back, so that the second half of the minute lies in the past as well. With the current
    // minute a message at 30 seconds could lie in the future.
    const QDateTime time = QDateTime::currentDateTime().addDays(-1);
    // Drops the seconds: 14:35:50 becomes 14:35:00, and 30 seconds later is still 14:35. Without
    // this the pair could fall into two minutes and would not be a run.
    return QDateTime(time.date(), QTime(time.time().hour(), time.time().minute(), 0));
}

// A message in the middle of a run shows no time row, but its mark all the same.
TEST_F(ChatDetailScreenViewTest, TheMarkShowsOnEveryMarkedMessageOfARun)
{
    const QDateTime sameMinute = minuteOfYesterday();
    TimelineListModel model;
    showMessages(model, {trusted("$newer", true, core::MessageAuthenticity::unflagged, sameMinute.addSecs(30)),
                         trusted("$older", true, core::MessageAuthenticity::notGuaranteed, sameMinute)});
    // The mark belongs to the older message, which does not end the run. The other message is
    // unmarked, so the count must be exactly one.
    EXPECT_EQ(tessaly::testing::countShownItems(scene_, QStringLiteral("authenticityMark")), 1);
    // Two times are expected for two messages, so the row that carries the mark shows its time as
    // well.
    EXPECT_EQ(tessaly::testing::countShownItems(scene_, QStringLiteral("timeText")), 2);
}

// A message that came unencrypted into an encrypted room has no lock but a
// mark of its own, in the middle of a run too.
TEST_F(ChatDetailScreenViewTest, AClearMessageOfAnEncryptedRoomIsMarkedInPlaceOfTheLock)
{
    const QDateTime sameMinute = minuteOfYesterday();
    TimelineListModel model;
    // The clear message is the older of the two, so it is the one whose time row the run would
    // otherwise leave out.
    showMessages(model, {trusted("$sealed", true, core::MessageAuthenticity::unflagged, sameMinute.addSecs(30)),
                         trusted("$clear", false, core::MessageAuthenticity::notEncrypted, sameMinute)});
    QQuickItem* clearRow = item(QStringLiteral("timelineRow_$clear"));
    QQuickItem* sealedRow = item(QStringLiteral("timelineRow_$sealed"));
    ASSERT_TRUE(clearRow && sealedRow);
    QQuickItem* mark = find(QStringLiteral("notEncryptedMark"), clearRow);
    ASSERT_TRUE(shown(mark));
    // The two marks exclude each other: the clear row has the open lock and no closed one, the
    // sealed row the reverse.
    EXPECT_FALSE(shown(find(QStringLiteral("encryptedMark"), clearRow)));
    EXPECT_FALSE(shown(find(QStringLiteral("notEncryptedMark"), sealedRow)));
    EXPECT_TRUE(shown(find(QStringLiteral("encryptedMark"), sealedRow)));
    // The mark for doubtful senders must stay away, as this state has one of its own.
    EXPECT_EQ(tessaly::testing::countShownItems(scene_, QStringLiteral("authenticityMark")), 0);
    EXPECT_EQ(mark->property("name").toString(), QStringLiteral("lock_open"));

    QObject* tip = hoverTip(QStringLiteral("notEncryptedToolTip"), mark);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->property("text").toString(), QStringLiteral("Tin nhắn này được gửi không mã hoá"));
    EXPECT_EQ(contentOf(tip)->property("textFormat").toInt(), int(Qt::PlainText));
    settle();
    shoot(QStringLiteral("not_encrypted_mark"));
}

TEST_F(ChatDetailScreenViewTest, AKeyOfAnotherSendersDeviceShowsTheFailureBubbleWithItsOwnLine)
{
    TimelineListModel model;
    const QDateTime now = QDateTime::currentDateTime();
    // trusted() turns this state into an undecryptable message, so the row is built as a failure
    // and not as a marked text.
    showMessages(model, {trusted("$forged", true, core::MessageAuthenticity::senderMismatch, now)});
    QQuickItem* bubble = item("decryptionFailureBubble");
    EXPECT_EQ(text("decryptionFailureTitle", bubble), QStringLiteral("Tin nhắn chưa thể giải mã"));
    EXPECT_EQ(text("decryptionFailureDetail", bubble),
              QStringLiteral("Tin nhắn này được gửi bằng khóa không thuộc về người gửi."));
    EXPECT_EQ(item("decryptionFailureIcon", bubble)->property("name").toString(), QStringLiteral("gpp_bad"));
    // The body of the message must not appear as an ordinary bubble beside the failure.
    EXPECT_EQ(tessaly::testing::countShownItems(scene_, QStringLiteral("bubbleText")), 0);
    EXPECT_EQ(tessaly::testing::countShownItems(scene_, QStringLiteral("authenticityMark")), 0);
    QSignalSpy keyRequests(scene_, SIGNAL(keyRequested(QString)));
    // The same click asks for the key when one is missing. Here it must stay without effect, so
    // the spy is attached before it.
    click(bubble);
    EXPECT_EQ(keyRequests.size(), 0) << "another key would not make the message its sender's";
}

} // namespace
} // namespace tessaly::features::chat

/*
 * Drives the AI widgets as real QML in a window: the answer renderer, the room picker and the
 * third-party notice. The fixture builds a host item, and the tests put widgets on it or open
 * popups over it, find items by object name and compare their properties. User input is simulated
 * with mouse and key events, and whatever appears or disappears later is polled up to a common
 * time limit. The picker and notice calls are coroutines: a test starts one, acts on the open
 * popup, then awaits its result.
 */
#include "app/app_root.h"
#include "features/ai/widgets/ai_markdown_blocks.h"
#include "features/ai/widgets/ai_room_picker.h"
#include "features/ai/widgets/ai_third_party_notice.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/await_task.h"
#include "tests/support/environment_scope.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

using testing::awaitTask;

// The AI widgets inside a snack bar host in a window of their own; any QML
// warning fails the test.
class AiWidgetsViewTest : public ::testing::Test {
protected:
    // The application root is registered before any QML is created, so that components can reach
    // it from their first binding on. The host fills the window and is what the popups are opened
    // on.
    void SetUp() override
    {
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
        scene_ = make("import Tessaly.Widgets\nSnackBarHost { objectName: \"snackBarHost\" }\n");
        ASSERT_NE(scene_, nullptr);
        scene_->setParentItem(view_.window().contentItem());
        scene_->setSize(view_.window().size());
    }
    // Deleting the scene first lets warnings raised during its destruction count as well. The root
    // is unregistered last, before the fixture's members go, so no pointer to a destroyed root
    // stays behind. If SetUp() stopped early, scene_ is null and deleting it does nothing.
    void TearDown() override
    {
        delete scene_;
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
    }

    // Builds an item from inline QML. It has no parent, so the caller owns it. Source that does
    // not compile, or whose root is not an item, records a failure with the component's errors and
    // gives null.
    QQuickItem* make(const QByteArray& qml)
    {
        QQmlComponent component(&view_.engine());
        // The address gives the inline source a base for relative names and an origin in error
        // messages.
        component.setData(qml, QUrl(QStringLiteral("qrc:/tests/AiWidgets.qml")));
        auto* made = qobject_cast<QQuickItem*>(component.create());
        EXPECT_NE(made, nullptr) << component.errorString().toStdString();
        return made;
    }
    // An answer renderer in the scene, 600 px wide.
    QQuickItem* message(const QString& content, bool streaming)
    {
        QQuickItem* shown = make("import Tessaly.Ai\nAIMarkdownMessage { width: 600 }\n");
        if (!shown)
            return nullptr;
        // This sets the visual parent, not the owner, which is why each test deletes its message
        // itself.
        shown->setParentItem(scene_);
        shown->setProperty("content", content);
        shown->setProperty("isStreaming", streaming);
        return shown;
    }
    // Without a root the search starts at the window's content item instead of scene_, so that it
    // also reaches popups, which live in the window's overlay.
    QQuickItem* find(const QString& name, QQuickItem* root = nullptr)
    {
        return testing::findItem(root ? root : view_.window().contentItem(), name);
    }
    // isVisible() is also false when an ancestor is hidden. A missing item and a hidden one give
    // the same answer here, so a test that must tell them apart uses find().
    bool shown(const QString& name, QQuickItem* root = nullptr)
    {
        QQuickItem* item = find(name, root);
        return item && item->isVisible();
    }
    // Waits until the item is shown, then clicks it.
    void click(const QString& name)
    {
        // A failed assertion leaves this helper only: the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(name); }, tessaly::testing::kAwaitCeilingMs))
            << name.toStdString();
        testing::clickQuickItem(view_.window(), find(name));
    }
    // The picker's sheet over the scene, opening.
    std::unique_ptr<QObject> openSheet(AIRoomPickerController& controller)
    {
        QQmlComponent component(&view_.engine(),
                                QUrl(QStringLiteral("qrc:/qt/qml/Tessaly/Ai/widgets/AIRoomPickerSheet.qml")));
        // Both values are given as initial properties, so the sheet's bindings have them from the
        // first evaluation. The controller is passed by pointer and must outlive the sheet, hence
        // the tests declare it first.
        std::unique_ptr<QObject> sheet(component.createWithInitialProperties(
            {{QStringLiteral("parent"), QVariant::fromValue(scene_)},
             {QStringLiteral("controller"), QVariant::fromValue(&controller)}}));
        EXPECT_NE(sheet, nullptr) << component.errorString().toStdString();
        return sheet;
    }
    QString snackBarMessage() const { return scene_->property("message").toString(); }

    // Each block of a renderer: its kind with its text, code or label.
    static QStringList blocksOf(QQuickItem* message)
    {
        QStringList blocks;
        // Only direct children named as blocks count, so other children, such as the caret, stay
        // out of the list.
        for (QQuickItem* child : message->childItems()) {
            if (child->objectName() != QLatin1StringView("aiMarkdownBlock"))
                continue;
            const QString kind = child->property("kind").toString();
            if (kind == QLatin1StringView("code")) {
                QQuickItem* code = testing::findItem(child, QStringLiteral("aiMarkdownCodeText"));
                QQuickItem* label = testing::findItem(child, QStringLiteral("aiMarkdownCodeLabel"));
                blocks.append(QStringLiteral("code ") + label->property("text").toString() + u':'
                              + code->property("text").toString());
            } else if (kind == QLatin1StringView("text")) {
                blocks.append(QStringLiteral("text:")
                              + testing::findItem(child, QStringLiteral("aiMarkdownText"))->property("plainText").toString());
            } else {
                // The remaining kinds, such as "blank", must take no room. One with a height gets
                // a suffix here, which makes the comparison with the expected list fail.
                blocks.append(kind + (child->height() == 0 ? QString() : QStringLiteral(" with height")));
            }
        }
        return blocks;
    }

    // Members are destroyed in reverse order: the window and its engine go before the root, and
    // the root before the container it was built on.
    testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    testing::QmlTestWindow view_{QSize(800, 700)};
    QQuickItem* scene_ = nullptr;
};

TEST_F(AiWidgetsViewTest, AnAnswerShowsItsBlocksAsTextAndTheStreamingMarks)
{
    // The thinking mark is expected while streaming with no content yet, and the caret while
    // streaming with some. No case expects both.
    struct Case {
        const char* name;
        const char* content;
        bool streaming;
        bool thinking;
        bool caret;
        QStringList blocks;
    };
    // A fence's language becomes an upper-case label, and a fence without one is labelled CODE. A
    // closing fence may follow the code on the same line: "a```" ends a block whose code is "a",
    // without a line break. The two breaks between neighbouring fences make a "blank" block rather
    // than text.
    const Case cases[] = {
        {"nothing yet", "", true, true, false, {}},
        {"nothing at all", "", false, false, false, {}},
        {"one word streaming", "Xin", true, false, true, {QStringLiteral("text:Xin")}},
        {"one word done", "Xin", false, false, false, {QStringLiteral("text:Xin")}},
        {"text, python, text", "Trước\n```python\nprint(1)\n```\nSau", false, false, false,
         {QStringLiteral("text:Trước\n"), QStringLiteral("code PYTHON:print(1)\n"), QStringLiteral("text:\nSau")}},
        {"two fences and the breaks between", "```\na```\n\n```py\nb```", false, false, false,
         {QStringLiteral("code CODE:a"), QStringLiteral("blank"), QStringLiteral("code PY:b")}},
        // Its fence line's first two backticks make an empty code chip.
        {"an open fence is text", "```js\nlet a", true, false, true, {QStringLiteral("text:`js\nlet a")}},
        {"headings, bold and code lose their markers", "# Tiêu đề\n**đậm** và `mã`", false, false, false,
         {QStringLiteral("text:Tiêu đề\nđậm và mã")}},
        {"an image tag and a Markdown picture are text",
         "<img src=\"http://127.0.0.1:9/a.png\"> ![x](http://127.0.0.1:9/b.png)", false, false, false,
         {QStringLiteral("text:<img src=\"http://127.0.0.1:9/a.png\"> ![x](http://127.0.0.1:9/b.png)")}},
    };
    for (const Case& c : cases) {
        QQuickItem* shownMessage = message(QString::fromUtf8(c.content), c.streaming);
        ASSERT_NE(shownMessage, nullptr) << c.name;
        EXPECT_EQ(shown(QStringLiteral("aiMarkdownThinking"), shownMessage), c.thinking) << c.name;
        EXPECT_EQ(shown(QStringLiteral("aiMarkdownCaret"), shownMessage), c.caret) << c.name;
        EXPECT_EQ(blocksOf(shownMessage), c.blocks) << c.name;
        // With neither blocks nor the thinking mark, the renderer must collapse and leave no gap.
        if (!c.thinking && c.blocks.isEmpty()) {
            EXPECT_EQ(shownMessage->height(), 0) << c.name;
        }
        delete shownMessage;
    }
}

TEST_F(AiWidgetsViewTest, TheStreamEndingTakesTheCaretAway)
{
    QQuickItem* shownMessage = message(QStringLiteral("Xin"), true);
    ASSERT_NE(shownMessage, nullptr);
    EXPECT_TRUE(shown(QStringLiteral("aiMarkdownCaret"), shownMessage));
    // The same item is changed in place, as at the end of a stream, so this checks that its
    // bindings follow new values and not just the initial ones.
    shownMessage->setProperty("content", QStringLiteral("Xin chào"));
    shownMessage->setProperty("isStreaming", false);
    EXPECT_FALSE(shown(QStringLiteral("aiMarkdownCaret"), shownMessage));
    EXPECT_EQ(blocksOf(shownMessage), QStringList{QStringLiteral("text:Xin chào")});
    delete shownMessage;
}

TEST_F(AiWidgetsViewTest, CopyingACodeBlockTakesItsCodeWithTheLastLineBreak)
{
    QQuickItem* shownMessage = message(QStringLiteral("```sh\necho 1\n```"), false);
    ASSERT_NE(shownMessage, nullptr);
    // The clipboard is shared by the whole application, so text left there earlier could make the
    // check below pass without a copy.
    QGuiApplication::clipboard()->clear();
    click(QStringLiteral("aiMarkdownCodeCopy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("echo 1\n"));
    EXPECT_EQ(snackBarMessage(), AiMarkdownBlocks::kCopiedMessage);
    delete shownMessage;
}

TEST_F(AiWidgetsViewTest, ThePickerWithoutARoomServiceSaysNothingMatchesAndADismissGivesNothing)
{
    // The task is kept without awaiting it, so the test can act on the open sheet. Awaiting it at
    // once would block before Escape is ever sent.
    QCoro::Task<std::optional<core::RoomInfo>> picked = showAIRoomPicker(scene_, QStringLiteral("Đưa văn bản vào"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("aiRoomPickerEmpty")); },
                                tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(find(QStringLiteral("aiRoomPickerEmpty"))->property("text").toString(), AIRoomPickerController::kNoMatch);
    EXPECT_EQ(find(QStringLiteral("aiRoomPickerTitle"))->property("text").toString(), QStringLiteral("Đưa văn bản vào"));
    // Escape closes the sheet without a choice, which ends the task with an empty optional.
    view_.sendKey(Qt::Key_Escape);
    EXPECT_EQ(awaitTask(std::move(picked)), std::nullopt);
}

TEST_F(AiWidgetsViewTest, ThePickerRowsFollowTheSearchAndATapReturnsTheRoom)
{
    std::vector<core::RoomInfo> rooms(3);
    const char* names[] = {"Phòng Kỹ Thuật", "<b>Đội</b> bán hàng", "Kỹ năng"};
    // The rooms differ in what the checks need: only the first is encrypted, so only its row may
    // show a lock, and the second has markup in its name, which must reach the label unchanged.
    for (int i = 0; i < 3; ++i) {
        rooms[i].roomId = QStringLiteral("!r%1").arg(i);
        rooms[i].name = QString::fromUtf8(names[i]);
        rooms[i].membership = QStringLiteral("join");
        rooms[i].isEncrypted = i == 0;
    }
    AIRoomPickerController controller(QStringLiteral("Chọn"), rooms);
    const std::unique_ptr<QObject> sheet = openSheet(controller);
    ASSERT_NE(sheet, nullptr);
    // Rows are created some time after the sheet, so the last one is awaited before the first two
    // are looked up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("aiRoomPickerRow_!r2")) != nullptr; },
                                tessaly::testing::kAwaitCeilingMs));
    QQuickItem* first = find(QStringLiteral("aiRoomPickerRow_!r0"));
    QQuickItem* second = find(QStringLiteral("aiRoomPickerRow_!r1"));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(shown(QStringLiteral("aiRoomPickerRowLock"), first));
    EXPECT_FALSE(shown(QStringLiteral("aiRoomPickerRowLock"), second));
    EXPECT_EQ(find(QStringLiteral("aiRoomPickerRowName"), second)->property("text").toString(),
              QStringLiteral("<b>Đội</b> bán hàng"));

    // The query is trimmed and matches without regard to case or accents: "ky" finds "Kỹ năng" but
    // not the second room, whose row has to go.
    find(QStringLiteral("aiRoomPickerSearch"))->setProperty("text", QStringLiteral(" ky "));
    EXPECT_EQ(controller.query(), QStringLiteral("ky"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !find(QStringLiteral("aiRoomPickerRow_!r1")); },
                                tessaly::testing::kAwaitCeilingMs));
    click(QStringLiteral("aiRoomPickerRow_!r2"));
    ASSERT_TRUE(controller.chosen());
    EXPECT_EQ(controller.chosen()->roomId, QStringLiteral("!r2"));
    // Choosing a row also dismisses the sheet, with no further step by the caller.
    EXPECT_FALSE(sheet->property("visible").toBool());
}

TEST_F(AiWidgetsViewTest, ThePickerOpensAt70PercentAndItsHandleDragsItBetween70And95)
{
    AIRoomPickerController controller(QStringLiteral("Chọn"), {});
    const std::unique_ptr<QObject> sheet = openSheet(controller);
    ASSERT_NE(sheet, nullptr);
    // The height is measured once the sheet is fully open, since it may still be moving before
    // that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->property("opened").toBool(); }, tessaly::testing::kAwaitCeilingMs));
    const qreal available = scene_->height();
    EXPECT_DOUBLE_EQ(sheet->property("height").toReal(), available * 0.7);
    QQuickItem* handle = find(QStringLiteral("aiRoomPickerHandle"));
    ASSERT_NE(handle, nullptr);
    // The start point is worked out anew for each drag, because the handle moves with the sheet's
    // edge. Ten small moves instead of one jump let the handler recognise a drag. Multiplying
    // before dividing by ten keeps the last move exactly on dy.
    const auto drag = [&](int dy) {
        const QPoint start = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
        QTest::mousePress(&view_.window(), Qt::LeftButton, {}, start);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(&view_.window(), start + QPoint(0, dy * step / 10));
        QTest::mouseRelease(&view_.window(), Qt::LeftButton, {}, start + QPoint(0, dy));
    };
    // With 700 px available the sheet opens at 490. Dragging up by 70 gives 560, or 80%, and the
    // tolerance of 2 allows for whole-pixel mouse positions.
    drag(-int(available * 0.1));
    EXPECT_NEAR(sheet->property("height").toReal(), available * 0.8, 2);
    // Another 140 up would make 700, so the height stops at 95%, which is 665.
    drag(-int(available * 0.2));
    EXPECT_DOUBLE_EQ(sheet->property("height").toReal(), available * 0.95);
    // 280 down from 665 would make 385, so the height stops at the lower limit of 490.
    drag(int(available * 0.4));
    EXPECT_DOUBLE_EQ(sheet->property("height").toReal(), available * 0.7);
}

TEST_F(AiWidgetsViewTest, TheNoticeAsksUntilItIsAcknowledgedWithTheTick)
{
    // The notice names just the host of this address, which the body text is compared with below,
    // and not its path.
    const testing::EnvironmentScope service("TESSALY_AI_TEXT_TO_IMAGE_URL", "https://images.example.net/prompt");
    const QString key = AiThirdPartyNotice::ackKey(QStringLiteral("anonymous"));
    struct Case {
        const char* name;
        bool tick;
        const char* button; // empty: Escape
        bool result;
        bool stored;
    };
    // The order matters: the acknowledgement stored by the last case suppresses every later
    // notice, so that case has to stay at the end. Continuing without the tick returns true but
    // stores nothing, and a tick followed by cancel or Escape is dropped.
    const Case cases[] = {
        {"dismissed", true, "", false, false},
        {"ticked and cancelled", true, "ai_third_party_notice_cancel", false, false},
        {"continued without the tick", false, "ai_third_party_notice_continue", true, false},
        {"ticked and continued", true, "ai_third_party_notice_continue", true, true},
    };
    // A caller no longer in a window is asked nothing.
    const std::unique_ptr<QQuickItem> gone(make("import QtQuick\nItem {}\n"));
    ASSERT_NE(gone, nullptr);
    EXPECT_FALSE(awaitTask(AiThirdPartyNotice::confirmIllustration(gone.get())));
    EXPECT_EQ(find(QStringLiteral("aiThirdPartyNoticeBody")), nullptr);
    for (const Case& c : cases) {
        QCoro::Task<bool> confirmed = AiThirdPartyNotice::confirmIllustration(scene_);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("aiThirdPartyNoticeBody")); },
                                    tessaly::testing::kAwaitCeilingMs))
            << c.name;
        EXPECT_EQ(find(QStringLiteral("aiThirdPartyNoticeBody"))->property("text").toString(),
                  AiThirdPartyNotice::bodyText(QStringLiteral("images.example.net")));
        // The tick must start cleared each time, even after a round that set it and then backed
        // out.
        EXPECT_FALSE(find(QStringLiteral("ai_third_party_notice_dont_ask"))->property("checked").toBool()) << c.name;
        if (c.tick)
            click(QStringLiteral("ai_third_party_notice_dont_ask"));
        if (*c.button)
            click(QString::fromLatin1(c.button));
        else
            view_.sendKey(Qt::Key_Escape);
        EXPECT_EQ(awaitTask(std::move(confirmed)), c.result) << c.name;
        // A key that was never written counts as not acknowledged.
        EXPECT_EQ(prefs_.store().getBool(key).value_or(false), c.stored) << c.name;
        // The old dialog has to be gone before the next round, whose search by name could
        // otherwise find it again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !find(QStringLiteral("aiThirdPartyNoticeBody")); },
                                    tessaly::testing::kAwaitCeilingMs))
            << c.name;
    }
    // Acknowledged: no dialog again, even without a window.
    EXPECT_TRUE(awaitTask(AiThirdPartyNotice::confirmIllustration(gone.get())));
}

} // namespace
} // namespace tessaly::features::ai

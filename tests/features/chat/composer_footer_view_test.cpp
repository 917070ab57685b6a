/*
 * Drives the chat composer's footer through a real window: keys and clicks go in at the window,
 * and results are read back from the item tree, the composer controller and the snack bar. A small
 * QML scene plays the room screen and records the calls the footer makes on it. The fixture
 * publishes an app root, builds that scene for the test and takes the controller out of the
 * footer, so a test can compare what the field shows with what the controller holds. Sheets,
 * layout switches and sends finish over later event loop turns, so tests wait on a condition
 * before they read.
 */
#include "app/app_root.h"
#include "core/providers/theme_provider.h"
#include "features/chat/composer/chat_composer_controller.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"
#include "tests/support/manual_animation_driver.h"
#include "tests/support/next_signal.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

// A stand-in for the room screen: what the footer reads of it and the calls it makes.
const char* const kFooterScene = R"(import QtQuick
import Tessaly.Widgets
import Tessaly.Chat

SnackBarHost {
    objectName: "snackBarHost"
    Item {
        id: fake
        objectName: "fakeScreen"
        anchors.fill: parent
        property string roomId: "!nowhere:example.org"
        property var replyingTo: null
        property var editingMessage: null
        property int scrolls: 0
        property var calls: []
        function setReplyingTo(message) {
            replyingTo = message
            calls = calls.concat(["reply:" + (message ? message.eventId : "none")])
        }
        function setEditing(message) {
            editingMessage = message
            calls = calls.concat(["edit:" + (message ? message.eventId : "none")])
        }
        function clearReplyEdit() { setReplyingTo(null); setEditing(null) }
        function scrollToBottom() { scrolls += 1 }

        ChatTypingRow { objectName: "typingRow"; screen: fake; width: parent.width }
        ChatComposerFooter {
            objectName: "footer"
            screen: fake
            width: parent.width
            anchors.bottom: parent.bottom
        }
    }
}
)";

class ComposerFooterViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Published before the scene is created and withdrawn only after TearDown deletes it, so
        // the root is there for the scene's whole life.
        app::AppRoot::setInstance(&root_);
        // A fatal failure here or below skips the test body, but TearDown still runs; scene_ is
        // then null or partly set up, and deleting null does nothing.
        ASSERT_TRUE(view_.showAndWaitExposed());
        QQmlComponent component(&view_.engine());
        component.setData(kFooterScene, QUrl(QStringLiteral("qrc:/tests/ComposerFooterScene.qml")));
        // The object that create() returns belongs to the caller. The cast also gives null when
        // the root is not an item.
        scene_ = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(scene_, nullptr) << component.errorString().toStdString();
        // This sets the visual parent only, not the QObject parent, so the window does not delete
        // the scene; TearDown does.
        scene_->setParentItem(view_.window().contentItem());
        // No anchor ties the scene to the window, so its size is copied by hand here and again in
        // resize().
        scene_->setSize(view_.window().size());
        controller_ = item<QObject>(QStringLiteral("footer"))->property("controller").value<ChatComposerController*>();
        ASSERT_NE(controller_, nullptr);
    }

    void TearDown() override
    {
        // QML warnings fail the test even when its own checks pass. They are read while the scene
        // is alive, so those raised by its deletion do not count.
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        // The scene has to go while view_ still holds the engine that made it.
        delete scene_;
        app::AppRoot::setInstance(nullptr);
    }

    // A miss, or an item of another type, records a failure but does not stop the test: the fatal
    // macros need a function that returns void. The caller still gets null.
    template <class T = QQuickItem>
    T* item(const QString& name)
    {
        T* found = qobject_cast<T*>(view_.findItem(name));
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // False covers both an item that is hidden, itself or through a parent, and one that does not
    // exist, as when a layout has been unloaded.
    bool shown(const QString& name)
    {
        QQuickItem* found = view_.findItem(name);
        return found && found->isVisible();
    }
    // A sheet's rows come a frame or more after the sheet says it is open.
    void click(const QString& name)
    {
        // A fatal failure leaves this helper only; the calling test goes on with its next line.
        ASSERT_TRUE(until([&] { return shown(name); })) << name.toStdString();
        testing::clickQuickItem(view_.window(), view_.findItem(name));
    }
    QObject* screen() { return item<QObject>(QStringLiteral("fakeScreen")); }
    // The sheets are popups, outside the item tree.
    QObject* popup(const QString& name)
    {
        // Searches the QObject children of the scene at any depth, which finds objects that have
        // no place among the visual items.
        auto* found = scene_->findChild<QObject*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QObject* messenger() { return item<QObject>(QStringLiteral("snackBarHost")); }

    void focusField()
    {
        // Keys sent to the window go to the item with active focus, so a test calls this before
        // type() or a key press meant for the field.
        auto* field = item(QStringLiteral("chatComposerField"));
        ASSERT_TRUE(field);
        field->forceActiveFocus();
        ASSERT_TRUE(field->hasActiveFocus());
    }
    void type(const QString& text)
    {
        // One key click for each character, so whatever the field does while typing runs between
        // them. toLatin1() gives 0 outside Latin-1, so the text should be plain letters, as in
        // "tin moi".
        for (const QChar ch : text)
            QTest::keyClick(&view_.window(), ch.toLatin1());
    }
    QString composerText() const { return controller_->text(); }

    // The snack bar a failed send shows; every send fails here, no account is signed in.
    QString awaitSnackBar()
    {
        QObject* host = messenger();
        EXPECT_TRUE(
            testing::waitUntil(host, SIGNAL(currentChanged()), [host] { return host->property("showing").toBool(); }));
        return host->property("message").toString();
    }

    // Until the view holds it; false when the ceiling passes first.
    static bool until(const std::function<bool()>& holds) { return QTest::qWaitFor(holds, testing::kAwaitCeilingMs); }

    // Only the width varies, since that is what chooses the layout; the height stays at 700.
    void resize(int width)
    {
        ASSERT_TRUE(view_.resizeAndWait(QSize(width, 700)));
        scene_->setSize(view_.window().size());
    }

    // The order matters: root_ is built on providers_, and members die in reverse, so the view and
    // its engine go before the root and the providers.
    testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    testing::QmlTestWindow view_{QSize(800, 700)};
    // Owned by the fixture and deleted in TearDown.
    QQuickItem* scene_ = nullptr;
    // Borrowed from the footer; the fixture does not delete it.
    ChatComposerController* controller_ = nullptr;
};

TEST_F(ComposerFooterViewTest, ShiftEnterStartsANewLineAndEnterSendsWhatWasTyped)
{
    focusField();
    type(QStringLiteral("xin"));
    view_.sendKey(Qt::Key_Return, Qt::ShiftModifier);
    type(QStringLiteral("chao"));
    EXPECT_EQ(composerText(), QStringLiteral("xin\nchao"));
    EXPECT_FALSE(messenger()->property("showing").toBool());

    // Attached after the new line was typed, so it counts only what the plain Enter causes.
    QSignalSpy sending(controller_, &ChatComposerController::sendingChanged);
    view_.sendKey(Qt::Key_Return);
    // At least one, not exactly one, because a send that fails quickly could also report its end
    // before this line.
    EXPECT_GE(sending.count(), 1) << "Enter started a send";
    EXPECT_EQ(awaitSnackBar(), QStringLiteral("Không thể gửi tin nhắn. Nội dung được giữ lại."));
    EXPECT_TRUE(messenger()->property("error").toBool());
    EXPECT_EQ(composerText(), QStringLiteral("xin\nchao")) << "a failed send keeps the text and adds no line";
    // The send is over before TearDown deletes the scene.
    ASSERT_TRUE(until([&] { return !controller_->isSending(); }));
}

TEST_F(ComposerFooterViewTest, AnEmoticonTypedInTheFieldTurnsIntoItsEmojiWhereTheCaretIs)
{
    focusField();
    auto* field = item(QStringLiteral("chatComposerField"));
    type(QStringLiteral("hello :) "));
    // The emoticon is replaced once the space after it is typed, and that space stays.
    EXPECT_EQ(composerText(), QStringLiteral("hello 😊 "));
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("hello 😊 "));
    // Positions count UTF-16 units and the emoji takes two: 6 for "hello ", 2 for the emoji and 1
    // for the space put the caret at 9.
    EXPECT_EQ(field->property("cursorPosition").toInt(), static_cast<int>(QStringLiteral("hello 😊 ").size()));
    // A shortcode goes as soon as it closes, without a space; typing goes on after the emoji.
    type(QStringLiteral("x:fire:y"));
    // The second colon turns ":fire:" into one emoji. The y landing right after it shows that the
    // caret followed the replacement.
    EXPECT_EQ(composerText(), QStringLiteral("hello 😊 x🔥y"));
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("hello 😊 x🔥y"));
}

TEST_F(ComposerFooterViewTest, EnterOnBlankTextDoesNothingAndModifiedEntersFollowThePreference)
{
    focusField();
    type(QStringLiteral("   "));
    QSignalSpy sending(controller_, &ChatComposerController::sendingChanged);
    view_.sendKey(Qt::Key_Return);
    view_.sendKey(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(composerText(), QStringLiteral("   ")) << "neither a send nor a line feed";
    EXPECT_EQ(sending.count(), 0);

    // Control and Alt start a new line too; the keypad's Enter sends like Enter.
    type(QStringLiteral("a"));
    view_.sendKey(Qt::Key_Return, Qt::ControlModifier);
    view_.sendKey(Qt::Key_Return, Qt::AltModifier);
    // One line feed from each of the two modified Enters, after the three spaces and the letter.
    EXPECT_EQ(composerText(), QStringLiteral("   a\n\n"));
    EXPECT_EQ(sending.count(), 0);
    EXPECT_FALSE(messenger()->property("showing").toBool());
}

TEST_F(ComposerFooterViewTest, TheComposerIsWideFromSevenHundredPixels)
{
    // From the initial 800 the width goes to 700, which is still wide, then one pixel across the
    // edge, then back over it, so the switch is tried in both directions.
    const struct {
        int width;
        bool wide;
    } cases[] = {{700, true}, {699, false}, {1024, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        resize(c.width);
        ASSERT_TRUE(until([&] { return shown(QStringLiteral("chatDesktopComposer")) == c.wide; }));
        EXPECT_EQ(shown(QStringLiteral("chatMobileComposer")), !c.wide);
    }
    // The wide one keeps its key hint; the narrow one its own placeholder.
    resize(699);
    ASSERT_TRUE(until([&] {
        return item(QStringLiteral("chatComposerField"))->property("placeholderText").toString()
               == QStringLiteral("Nhập @, tin nhắn...");
    }));
    resize(700);
    // Looks with findItem() and not item(), because a miss while the layout is being swapped is
    // expected here and must not count as a failure.
    ASSERT_TRUE(until([&] { return view_.findItem(QStringLiteral("chatComposerKeyHint")) != nullptr; }));
    EXPECT_EQ(item(QStringLiteral("chatComposerKeyHint"))->property("text").toString(),
              QStringLiteral("Enter gửi • Shift+Enter xuống dòng"));
}

TEST_F(ComposerFooterViewTest, TheTrailingButtonsSwitchAtTheBlankEdgeOfTheText)
{
    // One pixel under the edge, so the narrow layout is the one tested.
    resize(699);
    focusField();
    EXPECT_TRUE(shown(QStringLiteral("chatToolbar_voice")));
    EXPECT_FALSE(shown(QStringLiteral("chatSendButton")));
    type(QStringLiteral("  "));
    EXPECT_TRUE(shown(QStringLiteral("chatToolbar_voice"))) << "spaces only count as blank";
    type(QStringLiteral("x"));
    ASSERT_TRUE(until([&] { return shown(QStringLiteral("chatSendButton")); }));
    EXPECT_TRUE(shown(QStringLiteral("chatToolbar_ai")));
    // Stricter than shown() being false: the voice button must be gone from the tree, not just
    // hidden.
    EXPECT_EQ(view_.findItem(QStringLiteral("chatToolbar_voice")), nullptr);
}

TEST_F(ComposerFooterViewTest, ClosingTheEditBarEmptiesTheComposerAndLeavesEditMode)
{
    // Written straight to the property, past setEditing(), so the list of calls stays empty until
    // the footer itself makes one.
    QQmlProperty::write(screen(), QStringLiteral("editingMessage"),
                        QVariantMap{{QStringLiteral("eventId"), QStringLiteral("$old")},
                                    {QStringLiteral("body"), QStringLiteral("tin cũ")}});
    ASSERT_TRUE(until([&] { return shown(QStringLiteral("chatEditBar")); }));
    EXPECT_EQ(item(QStringLiteral("chatEditBarTitle"))->property("text").toString(), QStringLiteral("Đang chỉnh sửa tin nhắn"));
    EXPECT_EQ(item(QStringLiteral("chatEditBarQuote"))->property("text").toString(), QStringLiteral("tin cũ"));
    EXPECT_EQ(controller_->editEventId(), QStringLiteral("$old"));
    focusField();
    type(QStringLiteral("tin moi"));
    click(QStringLiteral("chatEditBarClose"));
    EXPECT_EQ(composerText(), QString());
    EXPECT_FALSE(shown(QStringLiteral("chatEditBar")));
    // A single entry shows that closing called setEditing(null) alone; clearReplyEdit() would have
    // put "reply:none" before it.
    EXPECT_EQ(screen()->property("calls").toStringList(), QStringList{QStringLiteral("edit:none")});
}

TEST_F(ComposerFooterViewTest, TheReplyBarNamesTheSenderAndItsCloseClearsTheTarget)
{
    QQmlProperty::write(screen(), QStringLiteral("replyingTo"),
                        QVariantMap{{QStringLiteral("eventId"), QStringLiteral("$r")},
                                    {QStringLiteral("senderName"), QStringLiteral("An")},
                                    {QStringLiteral("body"), QStringLiteral("hẹn 9 giờ")}});
    ASSERT_TRUE(until([&] { return shown(QStringLiteral("chatReplyBar")); }));
    EXPECT_EQ(item(QStringLiteral("chatReplyBarTitle"))->property("text").toString(), QStringLiteral("Trả lời An"));
    EXPECT_EQ(item(QStringLiteral("chatReplyBarQuote"))->property("text").toString(), QStringLiteral("hẹn 9 giờ"));
    EXPECT_EQ(controller_->replyEventId(), QStringLiteral("$r"));
    click(QStringLiteral("chatReplyBarClose"));
    EXPECT_FALSE(shown(QStringLiteral("chatReplyBar")));
    // The footer only calls the screen; the cleared replyingTo then has to come back to the
    // controller.
    EXPECT_EQ(controller_->replyEventId(), QString());
    EXPECT_EQ(screen()->property("calls").toStringList(), QStringList{QStringLiteral("reply:none")});
}

TEST_F(ComposerFooterViewTest, EmojiPicksLandInOrderAtTheCaretAndTheSheetStaysOpen)
{
    focusField();
    type(QStringLiteral("[]"));
    // Puts the caret between the brackets, so a pick added at the end of the text would show up
    // after "]".
    view_.sendKey(Qt::Key_Left);
    click(QStringLiteral("chatEmojiButton"));
    auto* sheet = popup(QStringLiteral("chatEmojiSheet"));
    ASSERT_NE(sheet, nullptr);
    // A Qt Quick popup reports opened only once its enter transition is over.
    ASSERT_TRUE(until([&] { return sheet->property("opened").toBool(); }));
    const QStringList emoji = controller_->emojiList();
    ASSERT_EQ(emoji.size(), 109);
    EXPECT_EQ(emoji.first(), QStringLiteral("😀"));
    // The heart is two code points, matched as one string. Were it missing, indexOf() would give
    // -1 and at(0) would be the first face, so the check would fail.
    EXPECT_EQ(emoji.at(emoji.indexOf(QStringLiteral("\u2764\uFE0F")) + 1), QStringLiteral("🧡"));
    EXPECT_EQ(emoji.last(), QStringLiteral("💯"));
    // The cells are out of list order, so the result shows the order of the clicks: each pick
    // lands after the one before, still inside the brackets.
    for (const char* cell : {"chatEmoji_0", "chatEmoji_8", "chatEmoji_1"})
        click(QString::fromLatin1(cell));
    EXPECT_EQ(composerText(), QStringLiteral("[😀😊😃]"));
    EXPECT_TRUE(sheet->property("opened").toBool());
    click(QStringLiteral("chatEmojiSheetClose"));
    ASSERT_TRUE(until([&] { return !sheet->property("opened").toBool(); }));
}

TEST_F(ComposerFooterViewTest, AFormattingTileClosesTheSheetAndWrapsTheSelection)
{
    focusField();
    type(QStringLiteral("abc"));
    // Selects from 1 to 2, the "b".
    controller_->setFieldValue(QStringLiteral("abc"), 1, 2);
    click(QStringLiteral("chatToolbar_format"));
    auto* sheet = popup(QStringLiteral("chatFormattingSheet"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(until([&] { return sheet->property("opened").toBool(); }));
    EXPECT_EQ(item(QStringLiteral("chatFormattingSheetTitle"))->property("text").toString(),
              QStringLiteral("Định dạng văn bản"));
    click(QStringLiteral("chatFormat_bold"));
    ASSERT_TRUE(until([&] { return !sheet->property("opened").toBool(); }));
    EXPECT_EQ(composerText(), QStringLiteral("a**b**c"));
    // The selection stays on the "b": the two asterisks put in front of it move 1 and 2 to 3 and
    // 4.
    EXPECT_EQ(controller_->selectionStart(), 3);
    EXPECT_EQ(controller_->selectionEnd(), 4);

    click(QStringLiteral("chatToolbar_format"));
    ASSERT_TRUE(until([&] { return sheet->property("opened").toBool(); }));
    click(QStringLiteral("chatFormat_quote"));
    ASSERT_TRUE(until([&] { return !sheet->property("opened").toBool(); }));
    // A quote marks the start of the line rather than wrapping the selection, which still sits on
    // the "b".
    EXPECT_EQ(composerText(), QStringLiteral("> a**b**c"));
}

TEST_F(ComposerFooterViewTest, AFailedQuickLikeOrQuickMessageIsShownAndLeavesTheComposerAlone)
{
    // The quick like shows on an empty composer; its failure shows like a failed send.
    click(QStringLiteral("chatQuickLikeButton"));
    const QString failed = awaitSnackBar();
    // Only the prefix is compared, since the rest of the message depends on the error.
    EXPECT_TRUE(failed.startsWith(QStringLiteral("Gửi tin nhắn thất bại: "))) << failed.toStdString();
    EXPECT_TRUE(messenger()->property("error").toBool());
    // The first bar has to be down, or the second awaitSnackBar() could be answered by the old
    // failure.
    QMetaObject::invokeMethod(messenger(), "hideCurrent");

    focusField();
    type(QStringLiteral("nhap"));
    click(QStringLiteral("chatToolbar_quickMessages"));
    auto* sheet = popup(QStringLiteral("chatQuickMessagesSheet"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(until([&] { return sheet->property("opened").toBool(); }));
    EXPECT_EQ(controller_->quickMessages().size(), 7);
    click(QStringLiteral("chatQuickMessage_2"));
    ASSERT_TRUE(until([&] { return !sheet->property("opened").toBool(); }));
    EXPECT_TRUE(awaitSnackBar().startsWith(QStringLiteral("Gửi tin nhắn thất bại: ")));
    // A quick message goes out on its own, so the half-written text is neither sent nor replaced.
    EXPECT_EQ(composerText(), QStringLiteral("nhap"));
}

TEST_F(ComposerFooterViewTest, NobodyTypingTakesNoSpaceAndTheVaultChipsReportTheirIndex)
{
    EXPECT_FALSE(shown(QStringLiteral("typingRow")));
    // Hidden is not enough: a row that kept its implicit height could still take up room in a
    // layout.
    EXPECT_EQ(item(QStringLiteral("typingRow"))->implicitHeight(), 0);

    QQmlComponent component(&view_.engine());
    component.setData("import Tessaly.Chat\nChatVaultFilterBar { width: 600 }",
                      QUrl(QStringLiteral("qrc:/tests/VaultBar.qml")));
    auto* bar = qobject_cast<QQuickItem*>(component.create());
    ASSERT_NE(bar, nullptr) << component.errorString().toStdString();
    bar->setParentItem(view_.window().contentItem());
    // The bar is known here only as a QQuickItem, so its signal is named by string instead of by
    // member pointer.
    QSignalSpy chosen(bar, SIGNAL(chipSelected(int)));
    const char* labels[] = {"Tất cả", "Ảnh", "File", "Link", "Văn bản"};
    for (int i = 0; i < 5; ++i) {
        auto* chip = testing::findItem(bar, QStringLiteral("chatVaultChip_%1").arg(i));
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->property("text").toString(), QString::fromUtf8(labels[i]));
    }
    testing::clickQuickItem(view_.window(), testing::findItem(bar, QStringLiteral("chatVaultChip_3")));
    // Fatal, because the next line reads the first recorded signal.
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 3);
    // The bar is not a child of scene_, so TearDown would not delete it.
    delete bar;
}

TEST_F(ComposerFooterViewTest, TheVaultChipsReadInTheDarkTheme)
{
    tessaly::testing::ManualAnimationDriver clock;
    auto& modes = providers_.read(core::themeModeProvider);
    tessaly::testing::awaitTask(modes.setThemeMode(core::ThemeMode::dark));
    // Moves animation time on by a second, so that colours are not read halfway through a fade.
    clock.advanceBy(1000);
    QQmlComponent component(&view_.engine());
    // With chip 1 selected and chip 0 not, the loop below covers both looks of a chip.
    component.setData("import Tessaly.Chat\nChatVaultFilterBar { width: 600; selectedIndex: 1 }",
                      QUrl(QStringLiteral("qrc:/tests/VaultBar.qml")));
    auto* bar = qobject_cast<QQuickItem*>(component.create());
    ASSERT_NE(bar, nullptr) << component.errorString().toStdString();
    bar->setParentItem(view_.window().contentItem());
    QObject* theme = view_.engine().singletonInstance<QObject*>(qmlTypeId("Tessaly.App", 1, 0, "Theme"));
    ASSERT_NE(theme, nullptr);
    // Without this the contrast check could pass on the light theme's colours.
    ASSERT_TRUE(theme->property("isDark").toBool());
    const QColor page = theme->property("background").value<QColor>();
    for (int i : {0, 1}) {
        auto* chip = testing::findItem(bar, QStringLiteral("chatVaultChip_%1").arg(i));
        ASSERT_NE(chip, nullptr);
        const QColor label = chip->property("contentItem").value<QQuickItem*>()->property("color").value<QColor>();
        // What lies under the label: the chip's own fill, or the page where the chip draws none.
        auto* background = chip->property("background").value<QQuickItem*>();
        const QColor fill = background->property("color").value<QColor>();
        const QColor under = background->isVisible() && fill.alpha() > 0 ? fill : page;
        // lightness() runs from 0 to 255. A label at 230 over a fill at 40 differs by 190 and
        // passes; one at 120 differs by 80 and fails. The absolute value allows light on dark and
        // dark on light.
        EXPECT_GT(std::abs(label.lightness() - under.lightness()), 100) << "chip " << i;
    }
    delete bar;
    tessaly::testing::awaitTask(modes.setThemeMode(core::ThemeMode::light));
}

} // namespace
} // namespace tessaly::features::chat

/*
 * Exercises the thread composer of the right pane through keys, quote, picture, reset and refused
 * sends, without reaching a server. The composer asks for its room, thread and messages through
 * closures over the fixture's fields, so a test moves the pane by assigning to a field. A
 * stand-alone picker hands out a small picture and can run a hook while the pick is under way.
 * Results are read from the composer's state and from the snack bar texts it emits.
 */
#include "features/home/right_pane/pane_thread_composer.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/chat/thread_messages.h"
#include "tests/support/await_task.h"
#include "tests/support/png_bytes.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

// The composer of a pane showing thread "$root" of "!room:hs", signed out:
// what it does before anything is sent.
class RightPaneComposerTest : public ::testing::Test {
protected:
    // The picker is a coroutine that finishes without waiting for anything, so a single round of
    // events is enough for pick() to settle.
    RightPaneComposerTest()
    {
        composer_.setImagePicker([this]() -> QCoro::Task<std::optional<PaneThreadComposer::PickedFile>> {
            // The hook runs after the pick was asked for and before the file is handed over, the
            // moment at which a user could have changed threads.
            if (duringPick_)
                duringPick_();
            co_return PaneThreadComposer::PickedFile{image_, QStringLiteral("ảnh.png")};
        });
        // Real PNG data, since a test reads the picture back as a data:image/png source. The local
        // QFile closes when the constructor ends, before any test picks it.
        QFile file(image_);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tessaly::testing::pngBytes(QSize(4, 4), Qt::red));
    }
    // Picks the test's picture and waits for the pick to settle.
    void pick()
    {
        composer_.pickImage();
        QCoreApplication::processEvents();
    }
    // Returns whether the composer took the key; false leaves it to the text field.
    bool key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool composing = false)
    {
        return composer_.handleKey(key, int(modifiers), composing);
    }

    // Declaration order counts here: image_ is built from dir_, threadRoom_ starts as a copy of
    // room_, and composer_ comes last because its closures use the fields above it. It is also
    // destroyed before them.
    tessaly::testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    QTemporaryDir dir_;
    QString image_ = dir_.filePath(QStringLiteral("picked.png"));
    QString room_ = QStringLiteral("!room:hs");
    QString threadRoom_ = room_;
    QString root_ = QStringLiteral("$root");
    std::function<void()> duringPick_;
    PaneThreadComposer composer_{
        providers_,
        PaneThreadComposer::Pane{.roomId = [this] { return room_; },
                                 .threadRoomId = [this] { return threadRoom_; },
                                 .threadRootId = [this] { return root_; },
                                 .timeline = [] { return std::vector<core::TimelineMessage>(); },
                                 .findMessage = [](const QString& eventId) -> std::optional<core::TimelineMessage> {
                                     // One message is known, a reply with empty text. Any other id
                                     // gives nullopt, which is how the tests reach the case of an
                                     // unknown quote.
                                     if (eventId != QStringLiteral("$binh"))
                                         return std::nullopt;
                                     core::TimelineMessage message = thread_fixtures::reply(
                                         eventId, QStringLiteral("$root"), thread_fixtures::binh, 5, QString());
                                     message.status = core::MessageStatus::synced;
                                     return message;
                                 }}};
};

TEST_F(RightPaneComposerTest, EnterSendsOnlyWithoutShiftControlOrAltAndNeverWhileTheInputMethodComposes)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool composing;
        bool taken;
    };
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, false, true},
        {Qt::Key_Enter, Qt::KeypadModifier, false, true},
        {Qt::Key_Return, Qt::ShiftModifier, false, false},
        {Qt::Key_Return, Qt::ControlModifier, false, false},
        {Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier, false, false},
        {Qt::Key_Return, Qt::NoModifier, true, false},
        {Qt::Key_Escape, Qt::NoModifier, true, false},
        // Escape with neither image nor quote is the field's.
        {Qt::Key_Escape, Qt::NoModifier, false, false},
        {Qt::Key_A, Qt::NoModifier, false, false},
    };
    // Listens from before the key loop, so the Enter presses on the still empty field are covered
    // by the silence check as well.
    QSignalSpy told(&composer_, &PaneThreadComposer::snackBar);
    for (const Case& c : cases)
        EXPECT_EQ(key(c.key, c.modifiers, c.composing), c.taken) << c.key << ' ' << int(c.modifiers) << c.composing;
    // Enter on an empty or blank field sends nothing and says nothing.
    composer_.setText(QStringLiteral("   "));
    // The key is taken although there is nothing to send, so Enter never reaches the field as a
    // line break.
    EXPECT_TRUE(key(Qt::Key_Return));
    QCoreApplication::processEvents();
    EXPECT_FALSE(composer_.sending());
    EXPECT_TRUE(told.isEmpty()) << told.value(0).value(0).toString().toStdString();
    EXPECT_EQ(composer_.text(), QStringLiteral("   "));
}

TEST_F(RightPaneComposerTest, EscapeDropsThePictureFirstThenTheQuote)
{
    composer_.setReply(QStringLiteral("$binh"));
    EXPECT_EQ(composer_.replyTarget().value("senderName").toString(), QStringLiteral("binh"));
    // A quoted message without text shows as media.
    EXPECT_EQ(composer_.replyTarget().value("text").toString(), QStringLiteral("[Phương tiện]"));
    pick();
    ASSERT_TRUE(composer_.hasImage());
    EXPECT_TRUE(composer_.imageSource().startsWith(QStringLiteral("data:image/png;base64,")));
    // Three presses in a row: the first drops the picture and keeps the quote, the second drops
    // the quote, and the third finds nothing and is not taken.
    EXPECT_TRUE(key(Qt::Key_Escape));
    EXPECT_FALSE(composer_.hasImage());
    EXPECT_FALSE(composer_.replyTarget().isEmpty());
    EXPECT_TRUE(key(Qt::Key_Escape));
    EXPECT_TRUE(composer_.replyTarget().isEmpty());
    EXPECT_FALSE(key(Qt::Key_Escape));
    // An unknown message is never quoted.
    composer_.setReply(QStringLiteral("$unknown"));
    EXPECT_TRUE(composer_.replyTarget().isEmpty());
}

TEST_F(RightPaneComposerTest, APictureChosenAfterAnotherThreadOpenedIsDropped)
{
    // Plays a switch of thread in the middle of the pick. The reset ends the generation under
    // which the pick began, so its result no longer belongs anywhere.
    duringPick_ = [this] {
        root_ = QStringLiteral("$other");
        composer_.reset();
    };
    pick();
    EXPECT_FALSE(composer_.hasImage());
    duringPick_ = nullptr;
    // The same pick without the hook keeps the picture, still in "$other": it was the switch
    // during the pick that dropped it, not the thread.
    pick();
    EXPECT_TRUE(composer_.hasImage());
}

TEST_F(RightPaneComposerTest, AThreadOfAnotherRoomSendsNothingAndSaysSo)
{
    composer_.setText(QStringLiteral("Xin chào"));
    threadRoom_ = QStringLiteral("!other:hs");
    QSignalSpy told(&composer_, &PaneThreadComposer::snackBar);
    // The pane shows "!room:hs" while the thread belongs to "!other:hs". The refusal comes within
    // the call, so the spy is read without waiting, and the text stays for another try.
    composer_.send();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0][0].toString(), QStringLiteral("Luồng không thuộc phòng hiện tại. Vui lòng mở lại luồng."));
    EXPECT_EQ(told[0][1].toInt(), 4000);
    EXPECT_EQ(composer_.text(), QStringLiteral("Xin chào"));
    // A picture picked in another room is refused the same way.
    threadRoom_ = room_;
    pick();
    // Room and thread agree again after this, so the second refusal can come from the picture
    // alone, which was picked in "!room:hs".
    room_ = QStringLiteral("!second:hs");
    threadRoom_ = room_;
    composer_.send();
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[1][0].toString(), QStringLiteral("Luồng không thuộc phòng hiện tại. Vui lòng mở lại luồng."));
}

TEST_F(RightPaneComposerTest, AResetEmptiesTheComposerAndEndsTheGeneration)
{
    composer_.setText(QStringLiteral("nửa chừng"));
    composer_.setReply(QStringLiteral("$binh"));
    pick();
    composer_.appendEmoji(QStringLiteral("🎉"));
    EXPECT_EQ(composer_.text(), QStringLiteral("nửa chừng🎉"));
    // Read just before the reset, which must raise it by exactly one; picks still under way are
    // told apart by this number.
    const int generation = composer_.generation();
    composer_.reset();
    EXPECT_EQ(composer_.generation(), generation + 1);
    EXPECT_TRUE(composer_.text().isEmpty());
    EXPECT_TRUE(composer_.replyTarget().isEmpty());
    EXPECT_FALSE(composer_.hasImage());
}

} // namespace
} // namespace tessaly::features::chat

/*
 * Shows the reply bar in a small QML scene, once with the parameters of each use, and works it by
 * clicks and keys. The handlers in the scene append whatever the bar reports to one list. The test
 * compares that whole list at the end, so a missing, extra or reordered report fails it.
 */
#include "tests/features/chat/qml_scene_fixture.h"

#include <QTest>

namespace tessaly::features::chat {
namespace {

// The reply bar of the thread view and of the desktop pane's thread: one
// component, the two uses told apart by their parameters.
struct ComposerUse {
    const char* name;
    // QML property assignments, inserted as they are into the component in showBar(), hence the
    // semicolons between them.
    const char* parameters;
    // The C++ class behind the QML field, as inherits() expects it.
    const char* fieldType;
    // The attach button opens the menu of a picture or a file, or picks a picture at once.
    bool attachMenu;
    const char* quoteSender;
    bool quoteIcon;
    // The preview's line: the attachment's name, or the note without one.
    const char* previewLine;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ComposerUse. Failures then print the name of the use.
void PrintTo(const ComposerUse& use, std::ostream* out) { *out << use.name; }

// The thread view leaves the lead, icon, line mode and attaching at their defaults; the pane sets
// them all. The pane also gives no attachmentName, so its preview shows the note.
const ComposerUse kComposerUses[] = {
    {"threadView", "attachmentName: \"bao-cao.pdf\"; attachmentKind: \"file\"", "QQuickTextArea", true, "↩ Lan",
     false, "bao-cao.pdf"},
    {"pane",
     "quoteLead: \"Đang trả lời \"; quoteIcon: true; multiLine: false; attachesFiles: false; attachmentKind: \"image\"; "
     "attachmentNote: \"Hình ảnh sẽ được gửi cùng tin nhắn phản hồi\"",
     "QQuickTextField", false, "Đang trả lời Lan", true, "Hình ảnh sẽ được gửi cùng tin nhắn phản hồi"},
};

class ThreadReplyComposerViewTest : public QmlSceneFixture, public ::testing::WithParamInterface<ComposerUse> {
protected:
    void showBar()
    {
        // The key handler returns true for Return alone, which takes that key from the field;
        // other keys go on to be typed. Each handler assigns a new array, because concat() does
        // not change the old one.
        show(QStringLiteral(R"(Item {
    property var told: []
    ThreadReplyComposer {
        objectName: "bar"
        width: 420
        replyTarget: ({eventId: "$q", senderName: "Lan", text: "Câu hỏi"})
        attachmentPresent: true
        text: "Chào"
        keyHandler: (key, modifiers, composing, autoRepeat) => {
            parent.told = parent.told.concat(["key " + key])
            return key === Qt.Key_Return
        }
        onTextEdited: text => parent.told = parent.told.concat(["text " + text])
        onSendRequested: parent.told = parent.told.concat(["send"])
        onQuoteCleared: parent.told = parent.told.concat(["quote"])
        onAttachmentCleared: parent.told = parent.told.concat(["attachment"])
        onImagePickRequested: parent.told = parent.told.concat(["image"])
        onFilePickRequested: parent.told = parent.told.concat(["file"])
        onEmojiPicked: emoji => parent.told = parent.told.concat(["emoji " + emoji])
        %1
    }
})")
                 .arg(QString::fromUtf8(GetParam().parameters)));
    }
    QStringList told()
    {
        // A JavaScript array can arrive wrapped in a QJSValue, which does not turn into a string
        // list directly, so it is unwrapped first.
        const QVariant value = scene_->property("told");
        return (value.canConvert<QJSValue>() ? value.value<QJSValue>().toVariant() : value).toStringList();
    }
};

TEST_P(ThreadReplyComposerViewTest, EachUseShowsItsQuoteFieldAndAttachmentAndReportsWhatTheUserDid)
{
    const ComposerUse& use = GetParam();
    showBar();
    EXPECT_EQ(text(QStringLiteral("replyQuoteSender")), QString::fromUtf8(use.quoteSender));
    EXPECT_EQ(text(QStringLiteral("replyQuoteText")), QStringLiteral("Câu hỏi"));
    EXPECT_EQ(text(QStringLiteral("replyAttachmentName")), QString::fromUtf8(use.previewLine));
    QQuickItem* field = item(QStringLiteral("replyComposerField"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->inherits(use.fieldType)) << field->metaObject()->className();
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Chào"));

    click(item(QStringLiteral("replyAttachButton")));
    QObject* menu = popup(QStringLiteral("replyAttachMenu"));
    // The menu object is looked up in both uses, but the click opens it only where the use has a
    // menu.
    EXPECT_EQ(menu->property("visible").toBool(), use.attachMenu);
    if (use.attachMenu) {
        // With a menu, "file" is reported by this second click; without one, the attach button
        // itself has already reported "image".
        click(item(QStringLiteral("replyAttachFile"), contentOf(menu)));
        EXPECT_FALSE(menu->property("visible").toBool());
    }
    click(item(QStringLiteral("replyQuoteClose")));
    click(item(QStringLiteral("replyRemoveAttachment")));
    field->forceActiveFocus();
    // Behind the four characters of "Chào", so the typed x gives "Chàox".
    field->setProperty("cursorPosition", 4);
    QTest::keyClick(&view_.window(), Qt::Key_Return);
    QTest::keyClick(&view_.window(), Qt::Key_X);
    click(item(QStringLiteral("replySendButton")));
    click(item(QStringLiteral("replyEmojiButton")));
    QQuickItem* emojis = contentOf(popup(QStringLiteral("replyEmojiPicker")));
    ASSERT_NE(emojis, nullptr);
    QQuickItem* thumbsUp = nullptr;
    // The picker's entry is found by its text, so its place among the emojis does not matter.
    for (QQuickItem* entry : emojis->childItems())
        if (entry->property("text").toString() == QStringLiteral("👍"))
            thumbsUp = entry;
    click(thumbsUp);
    // The entries follow the order of the actions. Return leaves only its key entry, since the
    // handler took it, while X leaves two: the key first, then the changed text.
    EXPECT_EQ(told(), (QStringList{use.attachMenu ? "file" : "image", "quote", "attachment",
                                   QStringLiteral("key %1").arg(int(Qt::Key_Return)),
                                   QStringLiteral("key %1").arg(int(Qt::Key_X)), "text Chàox", "send", "emoji 👍"}));
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores and wants each one unique.
INSTANTIATE_TEST_SUITE_P(Uses, ThreadReplyComposerViewTest, ::testing::ValuesIn(kComposerUses),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaly::features::chat

/*
 * Loads single encryption widgets into a bare QML scene and checks that their texts reach the
 * screen complete. A test builds a scene from a piece of QML, opens the dialog in it if there is
 * one, lets the scene settle and then looks at the items drawn. A new scene replaces the one
 * before it, so item pointers from an earlier scene must not be kept.
 */
#include "platform/matrix/verification/sas_strings.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/drawn_labels.h"

#include <QQuickItem>
#include <QVariantList>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace tessaly::features::security {
namespace {

using namespace Qt::StringLiterals;
using tessaly::testing::expectDrawnAsWritten;

// Every item of that name at or below root, in tree order.
QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& name)
{
    // Walks the visual tree, parent before children, so repeated delegates come in the order of
    // their siblings. The root must not be null and is itself part of the search.
    QList<QQuickItem*> found;
    if (root->objectName() == name)
        found << root;
    const auto children = root->childItems();
    for (QQuickItem* child : children)
        found << itemsNamed(child, name);
    return found;
}

// The encryption widgets alone, with the texts they draw as a user reads them.
class SecurityWidgetsViewTest : public chat::QmlSceneFixture {
protected:
    void showSecurity(const QString& body)
    {
        // Lets one test show several scenes in turn. On the first call the pointer may be null,
        // and deleting null does nothing.
        delete scene_;
        scene_ = nullptr;
        show(u"import Tessaly.Security\nItem {\n"_s + body + u"\n}\n"_s);
    }
};

TEST_F(SecurityWidgetsViewTest, ButtonLabelsWithAnAmpersandAreDrawnAsWritten)
{
    struct Case {
        QString scene;
        QString dialog; // opened with ask(dialogArgument) once shown; none for a plain item
        QString dialogArgument;
        QString button;
        QString label;
    };
    // Qt Quick Controls read a single ampersand in a button's text as the mark of a shortcut
    // letter and do not draw it, so these labels would lose theirs unless the widget takes care of
    // it.
    const std::vector<Case> cases{
        {u"EncryptionGateDialog { objectName: \"gate\" }"_s, u"gate"_s, u"restoreExisting"_s,
         u"encryptionGateResetButton"_s, u"Quên khóa & mất thiết bị cũ? Tạo khóa bảo mật mới"_s},
        {u"RestoreResetLink {}"_s, {}, {}, u"restoreResetLink"_s,
         u"Quên khóa & không còn thiết bị cũ? Tạo khóa bảo mật mới"_s},
        {u"SecurityPasswordDialog { objectName: \"password\"; confirmLabel: \"Xác nhận & Tạo khóa\" }"_s,
         u"password"_s, QString(), u"passwordConfirm"_s, u"Xác nhận & Tạo khóa"_s},
    };
    for (const Case& c : cases) {
        showSecurity(c.scene);
        if (!c.dialog.isEmpty()) {
            QObject* dialog = popup(c.dialog);
            ASSERT_NE(dialog, nullptr);
            // A function written in QML takes its untyped parameters as QVariant, so the argument
            // has to be passed as one for the call to be matched.
            QMetaObject::invokeMethod(dialog, "ask", Q_ARG(QVariant, c.dialogArgument));
            settle();
        }
        QQuickItem* button = item(c.button);
        ASSERT_TRUE(shown(button)) << c.button.toStdString();
        // Names the case in failures reported from inside the helper, which does not know which
        // scene it is looking at.
        SCOPED_TRACE(c.button.toStdString());
        expectDrawnAsWritten(button, c.label);
    }
}

TEST_F(SecurityWidgetsViewTest, EveryEmojiNameIsDrawnWhole)
{
    // The whole table is used, so a new long name is covered without a change here. Pointer and
    // length are passed together, so the conversion needs no terminating zero.
    QVariantList emoji;
    for (const auto& each : platform::matrix::verification::sasEmojiTable())
        emoji << QVariantMap{{u"symbol"_s, QString::fromUtf8(each.emoji.data(), qsizetype(each.emoji.size()))},
                             {u"name"_s, QString::fromUtf8(each.description.data(), qsizetype(each.description.size()))}};
    showSecurity(u"EmojiTilePanel { objectName: \"panel\"; width: 480 }"_s);
    item(u"panel"_s)->setProperty("emoji", emoji);
    settle();
    const QList<QQuickItem*> names = itemsNamed(scene_, u"emojiName"_s);
    // Without this count the loop below would pass on an empty list, or on a panel that left some
    // names out.
    ASSERT_EQ(names.size(), emoji.size());
    for (QQuickItem* name : names)
        EXPECT_FALSE(name->property("truncated").toBool()) << name->property("text").toString().toStdString();
}

} // namespace
} // namespace tessaly::features::security

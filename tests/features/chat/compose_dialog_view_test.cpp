/*
 * Opens the poll and the task dialog in turn in a real QML scene and compares what each shows in
 * the shared frame with its row in a table. The same test body runs once for each row, and a click
 * near the window corner then checks whether the dialog closes.
 */
#include "tests/features/chat/qml_scene_fixture.h"

#include <QTest>

namespace tessaly::features::chat {
namespace {

// The poll and the task dialog over their one shared frame and date row,
// each use with its own parameters.
struct ComposeUse {
    // Object name of the popup. It also becomes the test name suffix, so it may hold only letters,
    // digits and underscores.
    const char* dialog;
    const char* title;
    const char* submitText;
    const char* emptyDate;
    // The date row's own "Chọn ngày" button beside the tap on the row.
    bool pickButton;
    bool closesOnOutsideTap;
};

// GoogleTest finds this by argument-dependent lookup and prints the dialog name instead of the raw
// bytes of the row.
void PrintTo(const ComposeUse& use, std::ostream* out) { *out << use.dialog; }

const ComposeUse kDialogUses[] = {
    {"createPollDialog", "Tạo cuộc bình chọn mới", "Tạo cuộc bình chọn", "Thiết lập thời hạn kết thúc", true, false},
    {"createTaskDialog", "Tạo Nhiệm vụ / Lịch hẹn", "➤ Tạo nhiệm vụ", "Chọn ngày giờ hạn chót (chạm để chọn)...", false,
     true},
};

class ComposeDialogViewTest : public QmlSceneFixture, public ::testing::WithParamInterface<ComposeUse> {
protected:
    ComposeDialogViewTest() : QmlSceneFixture({900, 900}) {}
};

TEST_P(ComposeDialogViewTest, EachDialogShowsItsTitleSubmitAndDateRowAndClosesAsItsUseSays)
{
    const ComposeUse& use = GetParam();
    // Both dialogs are in the scene and use the same item names, so the lookups below pass the
    // opened content to stay inside one dialog.
    show(QStringLiteral("SnackBarHost { CreatePollDialog { roomId: \"!room:hs\" } CreateTaskDialog { roomId: \"!room:hs\" } }"));
    QQuickItem* content = openPopup(QString::fromUtf8(use.dialog));
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(text(QStringLiteral("composeTitle"), content), QString::fromUtf8(use.title));
    EXPECT_EQ(text(QStringLiteral("composeSubmit"), content), QString::fromUtf8(use.submitText));
    EXPECT_TRUE(item(QStringLiteral("composeCancel"), content)->isEnabled());
    EXPECT_EQ(text(QStringLiteral("composeDateText"), content), QString::fromUtf8(use.emptyDate));
    EXPECT_EQ(shown(item(QStringLiteral("composeDatePick"), content)), use.pickButton);
    // No date is chosen yet, so there is nothing to clear.
    EXPECT_FALSE(shown(item(QStringLiteral("composeDateClear"), content)));

    // A tap outside the dialog.
    QTest::mouseClick(&view_.window(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    // The click must take effect before visibility is read.
    settle();
    EXPECT_EQ(popup(QString::fromUtf8(use.dialog))->property("visible").toBool(), !use.closesOnOutsideTap);
}

INSTANTIATE_TEST_SUITE_P(Uses, ComposeDialogViewTest, ::testing::ValuesIn(kDialogUses),
                         [](const auto& info) { return std::string(info.param.dialog); });

} // namespace
} // namespace tessaly::features::chat

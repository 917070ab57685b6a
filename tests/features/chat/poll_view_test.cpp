/*
 * Drives the poll dialog, the poll cards and the voters sheet as real QML items, by clicking them
 * and reading back what they show. One scene holds the dialog and two cards; the cards get their
 * polls as JSON text through a property, while the dialog is reached through its controller where
 * a click would not do. The tests find items by object name, and names ending in a number count
 * from zero. After a change made in code rather than by a click, the tests settle the scene before
 * they read it.
 */
#include "features/chat/polls_tasks/create_poll_controller.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/list_view_lines.h"
#include "tests/support/quick_items.h"

#include <QJsonDocument>

namespace tessaly::features::chat {
namespace {

// The object names are the handles the tests use, so a rename here or in the components breaks the
// lookups. The two cards differ only in event id; their polls come later, from SetUp.
const char* const kPollScene = R"(
SnackBarHost {
    id: host
    objectName: "snackBarHost"
    CreatePollDialog { objectName: "pollDialog"; host: host }
    Column {
        x: 20
        y: 20
        spacing: 12
        PollBubbleCard { objectName: "sixOptions"; roomId: "!room:hs"; eventId: "$poll" }
        PollBubbleCard { objectName: "anonymousPoll"; roomId: "!room:hs"; eventId: "$anon" }
    }
}
)";

// The first two options have the voters, by name.
QString pollJson(int options, bool anonymous, int maxSelections,
                 const QStringList& names = {QStringLiteral("An"), QStringLiteral("Bình")})
{
    // Ids are made from the position in names, so both lists have the same length and order and
    // each voter has a name.
    QStringList ids;
    for (int i = 0; i < names.size(); ++i)
        ids << QStringLiteral("@voter%1:hs").arg(i);
    QVariantList list;
    // Every voter stands under both of the first two options, whatever maxSelections says. Two
    // names therefore make four votes by two people, and each of the two options holds half of the
    // votes.
    for (int i = 1; i <= options; ++i)
        list.append(QVariantMap{{QStringLiteral("id"), QStringLiteral("opt_%1").arg(i)},
                                {QStringLiteral("text"), QStringLiteral("Phương án số %1").arg(i)},
                                {QStringLiteral("voterIds"), i <= 2 ? ids : QStringList{}},
                                {QStringLiteral("voterNames"), i <= 2 ? names : QStringList{}}});
    // There is no deadline and no closed flag, so the poll is open, and its creator is someone
    // other than the user of the scene.
    const QVariantMap poll{{QStringLiteral("id"), QStringLiteral("p1")},
                           {QStringLiteral("question"), QStringLiteral("Chọn ngày họp nhóm?")},
                           {QStringLiteral("options"), list},
                           {QStringLiteral("maxSelections"), maxSelections},
                           {QStringLiteral("isAnonymous"), anonymous},
                           {QStringLiteral("creatorId"), QStringLiteral("@an:hs")}};
    return QString::fromUtf8(QJsonDocument::fromVariant(poll).toJson(QJsonDocument::Compact));
}

class PollViewTest : public QmlSceneFixture {
protected:
    PollViewTest() : QmlSceneFixture({900, 900}) {}
    // The order matters: the cards exist only once the scene is shown, and their poll can be set
    // only then. The first card gets six named options with a limit of 3, the second two anonymous
    // options with a single choice.
    void SetUp() override
    {
        QmlSceneFixture::SetUp();
        show(QString::fromUtf8(kPollScene));
        item("sixOptions")->setProperty("pollJson", pollJson(6, false, 3));
        item("anonymousPoll")->setProperty("pollJson", pollJson(2, true, 1));
        settle();
    }
    QObject* dialog() { return popup(QStringLiteral("pollDialog")); }
    void openDialog() { openPopup(QStringLiteral("pollDialog")); }
    // Looks in the content of the dialog and not in the whole scene, because the dialog's messages
    // appear there.
    QString snackBarText() { return text("snackBarMessage", contentOf(dialog())); }
};

TEST_F(PollViewTest, TheDialogKeepsBetweenTwoAndTenRowsAndSaysWhyItDoesNotSend)
{
    openDialog();
    EXPECT_EQ(text("composeTitle"), QStringLiteral("Tạo cuộc bình chọn mới"));
    EXPECT_EQ(item("pollOption_1")->property("placeholderText").toString(), QStringLiteral("Phương án 2"));
    // Two rows: nothing to remove.
    EXPECT_FALSE(shown(item("pollRemoveOption_0")));
    EXPECT_EQ(text("composeDateText"), QStringLiteral("Thiết lập thời hạn kết thúc"));

    // Question and rows are all empty at this point; the question is checked first, so its message
    // is the one shown.
    click(item("composeSubmit"));
    EXPECT_EQ(snackBarText(), QStringLiteral("Vui lòng nhập câu hỏi bình chọn"));

    // Two rows at the start and eight more make ten, the last of them pollOption_9.
    for (int i = 0; i < 8; ++i)
        click(item("pollAddOption"));
    EXPECT_NE(find(QStringLiteral("pollOption_9"), contentOf(dialog())), nullptr);
    EXPECT_TRUE(shown(item("pollRemoveOption_0")));
    auto* controller = dialog()->property("controller").value<CreatePollController*>();
    ASSERT_NE(controller, nullptr);
    // Clears the earlier message, so that the text read below can only come from the refused
    // eleventh row.
    QMetaObject::invokeMethod(contentOf(dialog()), "hideCurrent");
    click(item("pollAddOption"));
    EXPECT_EQ(controller->optionRows().size(), 10);
    EXPECT_EQ(snackBarText(), QStringLiteral("Tối đa 10 phương án lựa chọn"));

    // Removing a middle row moves the rows below it up.
    controller->setOptionText(3, QStringLiteral("Bốn"));
    controller->setOptionText(4, QStringLiteral("Năm"));
    settle();
    // Row 3 held "Bốn" and row 4 "Năm". The check reads the text field itself, which must follow
    // the move and not keep the text of the removed row.
    click(item("pollRemoveOption_3"));
    EXPECT_EQ(item("pollOption_3")->property("text").toString(), QStringLiteral("Năm"));

    // Months count from 1 here: 12 comes out as December in "24/12/2026".
    controller->setDeadline(2026, 12, 24, 18, 0);
    settle();
    EXPECT_EQ(text("composeDateText"), QStringLiteral("Hạn chót: 18:00 24/12/2026"));
    EXPECT_TRUE(shown(item("composeDateClear")));
    // The pick and clear controls take turns: with a deadline set, only clear is shown.
    EXPECT_FALSE(shown(item("composeDatePick")));
    shoot(QStringLiteral("poll_dialog"));
    click(item("composeDateClear"));
    EXPECT_FALSE(controller->hasDeadline());
}

TEST_F(PollViewTest, AlongPollShowsFourOptionsUntilExpandedAndItsVoters)
{
    QQuickItem* card = item("sixOptions");
    EXPECT_EQ(text("pollQuestionText", card), QStringLiteral("Chọn ngày họp nhóm?"));
    EXPECT_EQ(text("pollMetaLine", card), QStringLiteral("Chọn nhiều phương án"));
    EXPECT_EQ(text("pollCountLine", card), QStringLiteral("2 người bình chọn  ›"));
    EXPECT_NE(find(QStringLiteral("pollOptionRow_3"), card), nullptr);
    // A folded card does not make the further rows at all, so the lookup gives null rather than a
    // hidden item. Six options less the four shown leave the 2 of the line below.
    EXPECT_EQ(find(QStringLiteral("pollOptionRow_4"), card), nullptr);
    EXPECT_EQ(text("pollHiddenLine", card), QStringLiteral("* Còn 2 lựa chọn khác"));
    EXPECT_EQ(text("pollExpandToggle", card), QStringLiteral("Xem thêm lựa chọn"));
    // Each of the first two options holds half of the votes; the others none.
    EXPECT_NEAR(item("pollOptionFill_0", card)->width() / item("pollOptionRow_0", card)->width(), 0.5, 0.01);
    EXPECT_FALSE(item("pollOptionFill_2", card)->isVisible());
    EXPECT_EQ(text("pollVoteButton", card), QStringLiteral("Xác nhận bình chọn"));
    // Nothing is selected and the user has no recorded vote, so there is nothing to confirm or
    // withdraw.
    EXPECT_FALSE(item("pollVoteButton", card)->isEnabled());
    // Someone else's poll has no close control.
    EXPECT_FALSE(shown(item("pollCloseButton", card)));

    // On a multiple choice poll a tap only marks the option and enables the button; the vote
    // itself waits for the button.
    click(item("pollOptionRow_2", card));
    EXPECT_TRUE(item("pollVoteButton", card)->isEnabled());
    EXPECT_EQ(text("pollOptionMark_2", card), QStringLiteral("☑"));

    click(item("pollExpandToggle", card));
    EXPECT_NE(find(QStringLiteral("pollOptionRow_5"), card), nullptr);
    EXPECT_FALSE(shown(item("pollHiddenLine", card)));
    EXPECT_EQ(text("pollExpandToggle", card), QStringLiteral("Thu gọn"));
    shoot(QStringLiteral("poll_card"));

    click(item("pollCountLine", card));
    QQuickItem* voters = contentOf(popup(QStringLiteral("pollVotersDialog"), card));
    ASSERT_NE(voters, nullptr);
    EXPECT_EQ(text("pollVoterCount_0Text", voters), QStringLiteral("2 phiếu"));
    // The sheet lists options without votes too, here the sixth with 0.
    EXPECT_EQ(text("pollVoterCount_5Text", voters), QStringLiteral("0 phiếu"));
    EXPECT_EQ(item("pollVoterNameText", voters)->property("text").toString(), QStringLiteral("An"));
    shoot(QStringLiteral("poll_voters"));
}

TEST_F(PollViewTest, AnAnonymousPollCountsParticipantsAndNeverNamesThem)
{
    QQuickItem* card = item("anonymousPoll");
    EXPECT_TRUE(shown(item("pollAnonymousChip", card)));
    EXPECT_EQ(text("pollCountLine", card), QStringLiteral("2 người tham gia (Ẩn danh)  ›"));
    EXPECT_EQ(text("pollMetaLine", card), QStringLiteral("Chọn 1 phương án"));
    // A single-choice poll has no vote button: a tap votes.
    EXPECT_FALSE(shown(item("pollVoteButton", card)));
    // The sheet opens for an anonymous poll as well; only the names must be missing from it.
    click(item("pollCountLine", card));
    QQuickItem* voters = contentOf(popup(QStringLiteral("pollVotersDialog"), card));
    ASSERT_NE(voters, nullptr);
    EXPECT_EQ(find(QStringLiteral("pollVoterNameText"), voters), nullptr);
}

// Hundreds of voters: the sheet makes the names in sight only and scrolls
// down to the last voter of the last option.
TEST_F(PollViewTest, TheVotersOfABigGroupAreMadeOnlyInSight)
{
    QStringList names;
    // Numbers are padded to three digits, so the names run from "Nhân viên 000" to "Nhân viên
    // 499".
    for (int i = 0; i < 500; ++i)
        names << QStringLiteral("Nhân viên %1").arg(i, 3, 10, QLatin1Char('0'));
    QQuickItem* card = item("sixOptions");
    card->setProperty("pollJson", pollJson(2, false, 1, names));
    settle();
    // The same 500 people stand under both options: 1000 votes, but 500 voters.
    EXPECT_EQ(text("pollCountLine", card), QStringLiteral("500 người bình chọn  ›"));
    click(item("pollCountLine", card));
    QQuickItem* voters = contentOf(popup(QStringLiteral("pollVotersDialog"), card));
    ASSERT_NE(voters, nullptr);
    QQuickItem* list = item("pollVoterList", voters);
    ASSERT_NE(list, nullptr);
    // Two option lines and twice 500 voter lines make 1002.
    EXPECT_EQ(list->property("count").toInt(), 1002);
    EXPECT_EQ(text("pollVoterCount_0Text", voters), QStringLiteral("500 phiếu"));
    // The bound is loose on purpose: it leaves room for lines kept ready around the visible part,
    // yet fails at once if all 1002 are made.
    EXPECT_LT(tessaly::testing::madeLineCount(list), 100);
    EXPECT_EQ(text("pollVoterNameText", tessaly::testing::madeLine(list, 1)), QStringLiteral("Nhân viên 000"));

    ASSERT_TRUE(tessaly::testing::scrollToEnd(list));
    settle();
    EXPECT_LT(tessaly::testing::madeLineCount(list), 100);
    QQuickItem* last = tessaly::testing::madeLine(list, 1001);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(text("pollVoterNameText", last), QStringLiteral("Nhân viên 499"));
    // A line can be made and still lie outside the view or under something else, so its being
    // drawn is checked as well.
    EXPECT_TRUE(tessaly::testing::drawnOnTop(view_.window(), item("pollVoterName", last)));
}

} // namespace
} // namespace tessaly::features::chat

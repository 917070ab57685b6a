// The assistant's session drawer over stored conversations.
#include "features/ai/models/ai_session_service.h"
#include "tests/features/ai/assistant_scene_fixture.h"
#include "tests/support/view_shots.h"

namespace tessaly::features::ai {
namespace {

using namespace Qt::StringLiterals;

// Makes its conversations through the screen instead of writing them to storage, so each test
// starts with real sessions. The helpers read the providers anew at each call, which lets them be
// used inside a wait.
class AssistantDrawerViewTest : public AssistantSceneFixture {
protected:
    AISessionsNotifier& sessions() { return providers_.read(aiSessionsProvider).notifier(); }
    // Titles in the order of the session list, which the drawer's rows follow: the latest
    // conversation comes first.
    QStringList titles()
    {
        QStringList titles;
        for (const AIChatSession& session : providers_.read(aiSessionsProvider).value())
            titles.append(session.title);
        return titles;
    }
    std::optional<QString> currentId() { return providers_.read(currentSessionIdProvider).value(); }
    // A conversation of one question and its answer, made through the screen.
    void converse(const QString& question)
    {
        // The answer is scripted before the question is sent, as the request may go out at once.
        standIn().answer({{{"pieces", {"Đáp"}}}});
        type(question);
        click(u"ai_send_button"_s);
        // Three things have to be true: the session has taken the question as its title, the
        // answer is recorded, and the stream has ended. Without the last, the next step could
        // start in the middle of an answer. Entry 1 is the answer only in a conversation that was
        // empty before.
        ASSERT_TRUE(waitFor([&] { return titles().contains(question) && recordContents().value(1) == u"Đáp"_s &&
                                         !controller_->streaming(); }));
    }
    void startNew()
    {
        // The old id is read before the click, because the wait recognises the new session by the
        // change.
        const std::optional<QString> before = currentId();
        click(u"aiNewSessionButton"_s);
        ASSERT_TRUE(waitFor([&] { return currentId() != before && recordContents().isEmpty(); }));
    }
    // Gives the first session with this title, or an empty string if there is none, so tests use a
    // different title for each conversation.
    QString idOf(const QString& title)
    {
        for (const AIChatSession& session : providers_.read(aiSessionsProvider).value())
            if (session.title == title)
                return session.id;
        return {};
    }
    QObject* drawer() { return child(u"aiSessionDrawer"_s); }
    void openDrawer()
    {
        click(u"aiHistoryButton"_s);
        ASSERT_TRUE(waitFor([&] { return drawer()->property("opened").toBool(); }));
    }
    QQuickItem* row(int index) { return shown(u"aiSessionRow"_s + QString::number(index)); }
    void menuEntry(int index, const QString& entry)
    {
        click(u"aiSessionMenuButton"_s, row(index));
        // A menu is a popup and not a visual item, so it is looked up among the row's object
        // children.
        QObject* menu = row(index)->findChild<QObject*>(u"aiSessionMenu"_s);
        ASSERT_TRUE(waitFor([&] { return menu->property("opened").toBool(); }));
        click(entry);
    }
};

TEST_F(AssistantDrawerViewTest, AnEmptyListSaysSoAndKeepsItsButtons)
{
    // Before the merge an empty list could just mean that the sessions are not loaded yet.
    ASSERT_TRUE(waitFor([&] { return sessions().isMerged(); }));
    openDrawer();
    EXPECT_NE(shown(u"aiDrawerEmpty"_s), nullptr);
    for (const char* name : {"aiDrawerNewSession", "aiDrawerConfig", "aiDrawerClearAll"})
        EXPECT_NE(shown(QString::fromUtf8(name)), nullptr) << name;
}

TEST_F(AssistantDrawerViewTest, RowsShowTheirCountAndTimeAndTheCurrentOneOpensAgain)
{
    // The second conversation becomes both the current one and row 0, which moves the first to row
    // 1.
    converse(u"Thứ nhất"_s);
    startNew();
    converse(u"Thứ hai"_s);
    openDrawer();
    EXPECT_EQ(shown(u"aiDrawerEmpty"_s), nullptr);
    testing::saveViewShot(view_.window(), u"ai_assistant_drawer"_s);
    EXPECT_EQ(shown(u"aiSessionTitle"_s, row(0))->property("text").toString(), u"Thứ hai"_s);
    // The question and its answer count as two messages, and 0p means that less than a minute has
    // passed.
    EXPECT_EQ(shown(u"aiSessionSubtitle"_s, row(0))->property("text").toString(), u"2 tin nhắn • 0p trước"_s);
    EXPECT_TRUE(shown(u"aiSessionTitle"_s, row(0))->property("font").value<QFont>().bold());
    EXPECT_FALSE(shown(u"aiSessionTitle"_s, row(1))->property("font").value<QFont>().bold());
    // Without a row as root the search finds the app bar's title, which shares its object name
    // with the titles in the rows.
    EXPECT_EQ(shown(u"aiSessionTitle"_s)->property("text").toString(), u"Thứ hai"_s) << "the app bar's title";

    click(u"aiSessionTitle"_s, row(1));
    ASSERT_TRUE(waitFor([&] { return !drawer()->property("visible").toBool(); }));
    EXPECT_EQ(recordContents(), QStringList({u"Thứ nhất"_s, u"Đáp"_s}));
}

TEST_F(AssistantDrawerViewTest, RenameTrimsItsTitleAndABlankOneRenamesNothing)
{
    converse(u"Cũ"_s);
    openDrawer();
    // Both rounds end with Save, and the dialog closes for the blank title too. The field starts
    // with the session's current title each time, and the drawer stays open behind the dialog.
    for (const QString& typed : {u"   "_s, u"  Tên mới  "_s}) {
        menuEntry(0, u"aiSessionRename"_s);
        QObject* dialog = child(u"aiRenameDialog"_s);
        ASSERT_TRUE(waitFor([&] { return dialog->property("opened").toBool(); }));
        EXPECT_EQ(shown(u"aiRenameField"_s)->property("text").toString(), titles().first());
        shown(u"aiRenameField"_s)->setProperty("text", typed);
        click(u"aiRenameSave"_s);
        ASSERT_TRUE(waitFor([&] { return !dialog->property("visible").toBool(); }));
        EXPECT_TRUE(drawer()->property("opened").toBool());
    }
    // The list may follow after the dialog has closed, so the new title is awaited. Its outer
    // spaces are gone.
    ASSERT_TRUE(waitFor([&] { return titles() == QStringList{u"Tên mới"_s}; }));
}

TEST_F(AssistantDrawerViewTest, DeletingTheCurrentSessionStartsANewOneAndAnotherLeavesItOpen)
{
    converse(u"Giữ"_s);
    startNew();
    converse(u"Bỏ"_s);
    const QString kept = idOf(u"Giữ"_s);
    openDrawer();
    // Row 0 is the latest conversation and also the current one, so deleting it leaves the screen
    // without a session to show.
    menuEntry(0, u"aiSessionDelete"_s);
    // Two titles remain: the kept conversation and the empty one made in place of the deleted one.
    ASSERT_TRUE(waitFor([&] { return !titles().contains(u"Bỏ"_s) && titles().size() == 2; }));
    EXPECT_TRUE(drawer()->property("opened").toBool());
    const QString fresh = currentId().value_or(QString());
    EXPECT_FALSE(fresh.isEmpty());
    // The replacement must be a new session, not a switch to the one that is left.
    EXPECT_NE(fresh, kept);
    EXPECT_TRUE(recordContents().isEmpty());

    controller_->switchSession(kept);
    ASSERT_TRUE(waitFor([&] { return recordContents() == QStringList({u"Giữ"_s, u"Đáp"_s}); }));
    // Now the empty session is no longer current, so deleting it must change neither the open
    // conversation nor the current id.
    controller_->deleteSession(fresh);
    ASSERT_TRUE(waitFor([&] { return titles() == QStringList{u"Giữ"_s}; }));
    EXPECT_EQ(recordContents(), QStringList({u"Giữ"_s, u"Đáp"_s}));
    EXPECT_EQ(currentId(), kept);
}

TEST_F(AssistantDrawerViewTest, ClearingAllLeavesOneNewEmptySessionThatIsCurrent)
{
    converse(u"Một"_s);
    startNew();
    converse(u"Hai"_s);
    openDrawer();
    click(u"aiDrawerClearAll"_s);
    // Clearing does not end with an empty list: one session is made at once, so that the screen
    // has a current one to write to.
    ASSERT_TRUE(waitFor([&] { return providers_.read(aiSessionsProvider).value().size() == 1; }));
    const AIChatSession left = providers_.read(aiSessionsProvider).value().first();
    EXPECT_TRUE(left.messages.isEmpty());
    EXPECT_EQ(currentId(), left.id);
    EXPECT_TRUE(recordContents().isEmpty());
    // Unlike deleting a single session, clearing all closes the drawer.
    EXPECT_TRUE(waitFor([&] { return !drawer()->property("visible").toBool(); }));
}

} // namespace
} // namespace tessaly::features::ai

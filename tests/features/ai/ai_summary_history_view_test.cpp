/*
 * Drives the summary history screen through one long session: empty state, search, room chips,
 * detail, copying, deletion of one summary and of all. Summaries are added through the shared
 * service while the screen is already open, so each step also checks that the screen follows the
 * store. The helpers read the result back from the QML items by their numbered object names. The
 * steps build on each other, so moving one changes what the later ones find.
 */
#include "tests/features/ai/ai_usage_screens_fixture.h"

#include "core/ai/ai_summary_history_service.h"
#include "tests/core/run_until.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tessaly::features::ai {
namespace {

class AiSummaryHistoryViewTest : public AiUsageScreensTest {
protected:
    // An empty room id and name stand for a summary that belongs to no room. The count of 7 is not
    // checked here.
    void add(const QString& roomId, const QString& roomName, const QString& content)
    {
        ASSERT_TRUE(awaitTask(core::AISummaryHistoryService::instance().add(kUser, roomId, roomName, 7, content)));
    }
    QStringList titles()
    {
        QStringList shown;
        // Cards are numbered from 0 without gaps, so the first missing number ends the loop. A
        // card that exists but is hidden is passed over and does not end it.
        for (int i = 0; QQuickItem* card = find(QStringLiteral("aiSummaryCard_%1").arg(i)); ++i) {
            if (card->isVisible())
                shown << testing::findItem(card, QStringLiteral("aiSummaryCardTitle"))->property("text").toString();
        }
        return shown;
    }
    QStringList chips()
    {
        QStringList labels;
        for (int i = 0; QQuickItem* chip = find(QStringLiteral("aiSummaryChip_%1").arg(i)); ++i)
            labels << chip->property("text").toString();
        return labels;
    }
    // Sets the property directly, without key events or focus.
    void type(const QString& query) { find(QStringLiteral("aiSummarySearch"))->setProperty("text", query); }
};

TEST_F(AiSummaryHistoryViewTest, SearchChipsDetailAndDeletion)
{
    show("AiSummaryHistoryScreen");
    ASSERT_TRUE(testing::runUntil([&] { return find(QStringLiteral("aiSummaryEmpty"))->isVisible(); }));
    EXPECT_FALSE(find(QStringLiteral("aiSummaryClearAll"))->isEnabled());

    // Two of the three summaries share a room id under different names. That gives one chip for
    // the room, labelled with the newer name, one for the summary without a room and the leading
    // one for all: three chips.
    add(QStringLiteral("!kd:hs1"), QStringLiteral("Kinh doanh cũ"), QStringLiteral("Lịch họp tuần"));
    add(QString(), QString(), QStringLiteral("Ghi chú không phòng"));
    add(QStringLiteral("!kd:hs1"), QStringLiteral("Phòng Kinh doanh"), QStringLiteral("Chốt báo cáo quý"));
    ASSERT_TRUE(testing::runUntil([&] { return titles().size() == 3; }));
    EXPECT_EQ(chips(), (QStringList{"Tất cả", "Phòng Kinh doanh", "Phòng chat"}));

    type(QStringLiteral("BÁO CÁO"));
    ASSERT_TRUE(testing::runUntil([&] { return titles() == QStringList{"Phòng Kinh doanh"}; }));
    // The search ignores case but not diacritics: the capitals above match, the same words without
    // their marks do not.
    type(QStringLiteral("bao cao"));
    ASSERT_TRUE(testing::runUntil([&] { return find(QStringLiteral("aiSummaryNoMatch"))->isVisible(); }));
    // A query of spaces counts as none, so from here the chip alone filters.
    type(QStringLiteral("  "));
    click(QStringLiteral("aiSummaryChip_2"));
    ASSERT_TRUE(testing::runUntil([&] { return titles() == QStringList{"Phòng chat"}; }));
    click(QStringLiteral("aiSummaryChip_0"));
    ASSERT_TRUE(testing::runUntil([&] { return titles().size() == 3; }));

    click(QStringLiteral("aiSummaryCard_0"));
    ASSERT_TRUE(testing::runUntil([&] { return opened(QStringLiteral("aiSummaryDetail")); }));
    EXPECT_EQ(text(QStringLiteral("aiSummaryDetailTitle")), QStringLiteral("Phòng Kinh doanh"));
    EXPECT_TRUE(find(QStringLiteral("aiSummaryOpenRoom"))->isVisible());
    click(QStringLiteral("aiSummaryCopy"));
    // The newest summary is card 0, so its text must be on the clipboard. Copying leaves the
    // detail open.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Chốt báo cáo quý"));
    EXPECT_TRUE(opened(QStringLiteral("aiSummaryDetail")));

    click(QStringLiteral("aiSummaryDetailDelete"));
    ASSERT_TRUE(testing::runUntil([&] { return opened(QStringLiteral("aiSummaryDeleteDialog")); }));
    EXPECT_FALSE(opened(QStringLiteral("aiSummaryDetail")));
    // Cancelling must keep the summary, or card 1 would be a different one in the next step.
    click(QStringLiteral("aiSummaryDeleteDialogCancel"));
    click(QStringLiteral("aiSummaryCard_1"));
    click(QStringLiteral("aiSummaryDetailDelete"));
    ASSERT_TRUE(testing::runUntil([&] { return opened(QStringLiteral("aiSummaryDeleteDialog")); }));
    // The card shows a substitute title for the missing room, but this message uses the stored
    // name, which is empty, hence the bare quotes.
    EXPECT_EQ(text(QStringLiteral("aiSummaryDeleteDialogMessage")), QStringLiteral("Bản tóm tắt \"\" sẽ bị xoá khỏi thiết bị."));
    click(QStringLiteral("aiSummaryDeleteDialogDelete"));
    ASSERT_TRUE(testing::runUntil([&] { return titles() == QStringList({"Phòng Kinh doanh", "Kinh doanh cũ"}); }));
    // Both remaining summaries belong to the same room, so there is nothing to choose between and
    // the chips disappear. The older card still keeps the name it was saved with.
    EXPECT_TRUE(chips().isEmpty());

    click(QStringLiteral("aiSummaryClearAll"));
    click(QStringLiteral("aiSummaryClearDialogDelete"));
    ASSERT_TRUE(testing::runUntil([&] { return find(QStringLiteral("aiSummaryEmpty"))->isVisible(); }));
    EXPECT_TRUE(awaitTask(core::AISummaryHistoryService::instance().load(kUser)).isEmpty());
}

} // namespace
} // namespace tessaly::features::ai

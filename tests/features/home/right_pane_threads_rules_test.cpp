/*
 * Checks the functions that supply the threads tab with its texts, colours, menu position and
 * rows, calling each one directly with no scene or window. The date functions take the current
 * moment as an argument, so the cases pass the fixed kNow and give the same result on whichever
 * day they run. The row test builds projections by hand, joins them with a summary through
 * paneThreadItems, and reads back order, unread state and filtering. Most expected values are
 * literals, so a change of wording or layout has to be made here too.
 */
#include "features/home/right_pane/pane_thread_conversation.h"
#include "features/home/right_pane/pane_thread_list.h"
#include "features/home/right_pane/pane_thread_texts.h"
#include "tests/features/chat/thread_messages.h"

#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using thread_fixtures::binh;
using thread_fixtures::chi;

// A Thursday afternoon, in local time.
const QDateTime kNow(QDate(2026, 3, 5), QTime(15, 40));

// Builds a moment on kNow's own day, so that a case differs from now by its clock time alone.
QDateTime today(int hour, int minute)
{
    return QDateTime(kNow.date(), QTime(hour, minute));
}

// The clock text is the same in each language tried; the language matters once the day is not
// today. Midnight and noon are the edges of the twelve-hour clock: hour 0 reads as 12 AM, hour 12
// as 12 PM, and hour 13 as 1 PM.
TEST(RightPaneThreadTextsTest, AThreadRowsDateIsTheTwelveHourClockTodayYesterdayWordThenMonthAndDay)
{
    struct Case {
        QDateTime at;
        const char* language;
        const char* text;
    };
    const Case cases[] = {
        {today(0, 5), "vi", "12:05 AM"},
        {today(0, 0), "en", "12:00 AM"},
        {today(9, 7), "vi", "9:07 AM"},
        {today(11, 59), "vi", "11:59 AM"},
        {today(12, 30), "vi", "12:30 PM"},
        {today(13, 7), "vi", "1:07 PM"},
        {today(23, 59), "zh", "11:59 PM"},
        // Yesterday from its first minute to its last, in each language.
        {QDateTime(kNow.date().addDays(-1), QTime(0, 0)), "vi", "Hôm qua"},
        {QDateTime(kNow.date().addDays(-1), QTime(23, 59)), "en", "Yesterday"},
        {QDateTime(kNow.date().addDays(-1), QTime(8, 0)), "zh", "昨天"},
        {QDateTime(kNow.date().addDays(-1), QTime(8, 0)), "km", "ម្សិលមិញ"},
        {QDateTime(kNow.date().addDays(-1), QTime(8, 0)), "fr", "Yesterday"},
        // Earlier days: the month and day, in this and other years.
        {QDateTime(QDate(2026, 3, 3), QTime(8, 0)), "en", "Mar 3"},
        {QDateTime(QDate(2025, 12, 31), QTime(8, 0)), "en", "Dec 31"},
        {QDateTime(QDate(2026, 3, 3), QTime(8, 0)), "zh", "3月3日"},
        // A time later today than now is still today.
        {today(23, 0), "vi", "11:00 PM"},
    };
    // The expected texts hold non-ASCII letters and must be read as UTF-8, while the language
    // codes are plain ASCII, where Latin-1 gives the same string.
    for (const Case& c : cases)
        EXPECT_EQ(paneThreadListDate(c.at, kNow, QString::fromLatin1(c.language)), QString::fromUtf8(c.text))
            << c.at.toString(Qt::ISODate).toStdString() << ' ' << c.language;
    // Vietnamese names the month in its own words, after the day.
    const QString vi = paneThreadListDate(QDateTime(QDate(2026, 3, 3), QTime(8, 0)), kNow, QStringLiteral("vi"));
    // Only the leading day and space are pinned, so the spelling of the month is free to differ.
    EXPECT_TRUE(vi.startsWith(QStringLiteral("3 "))) << vi.toStdString();
}

TEST(RightPaneThreadTextsTest, TheOpenThreadsDayAndMessageTimes)
{
    EXPECT_EQ(paneThreadDateHeader(today(0, 5), kNow, QStringLiteral("vi")), QStringLiteral("Hôm nay, 05/03"));
    EXPECT_EQ(paneThreadDateHeader(today(0, 5), kNow, QStringLiteral("en")), QStringLiteral("Today, 05/03"));
    EXPECT_EQ(paneThreadDateHeader(today(0, 5), kNow, QStringLiteral("zh")), QStringLiteral("今天, 05/03"));
    // 23:00 on 4 March is less than 17 hours before kNow, yet it is yesterday: calendar days
    // decide, not elapsed hours.
    EXPECT_EQ(paneThreadDateHeader(QDateTime(QDate(2026, 3, 4), QTime(23, 0)), kNow, QStringLiteral("vi")),
              QStringLiteral("Hôm qua, 04/03"));
    // Earlier: the weekday, day, month and year.
    const QString older = paneThreadDateHeader(QDateTime(QDate(2026, 2, 2), QTime(9, 0)), kNow, QStringLiteral("en"));
    EXPECT_EQ(older, QStringLiteral("Mon, 02/02/2026"));

    struct Case {
        QDateTime at;
        const char* text;
    };
    // The date is added only as far as it is needed: nothing for today, day and month for another
    // day of this year, and the year as well for another year. 3 February gives 03/02, the day
    // first.
    const Case times[] = {
        {today(9, 5), "09:05"},
        {today(0, 0), "00:00"},
        {QDateTime(QDate(2026, 2, 3), QTime(9, 5)), "09:05 • 03/02"},
        {QDateTime(QDate(2025, 12, 31), QTime(23, 59)), "23:59 • 31/12/2025"},
    };
    for (const Case& c : times)
        EXPECT_EQ(paneThreadTime(c.at, kNow), QString::fromUtf8(c.text)) << c.text;
}

// The leading lines that start with ">" go, together with the blank line after them if there is
// one. When that would leave no text, the body comes back whole, trailing newlines included, so a
// root is not shown blank.
TEST(RightPaneThreadTextsTest, ARawRootLosesItsQuotedReply)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"Chào cả nhà", "Chào cả nhà"},
        {"> <@binh:x> câu hỏi\n\nCâu trả lời", "Câu trả lời"},
        {"> trích\n> dẫn\nPhần còn lại", "Phần còn lại"},
        // Nothing but the quote: kept as it is.
        {"> chỉ có trích dẫn", "> chỉ có trích dẫn"},
        {"> trích\n\n", "> trích\n\n"},
    };
    for (const auto& [body, cleaned] : cases)
        EXPECT_EQ(cleanThreadMessageBody(QString::fromUtf8(body)), QString::fromUtf8(cleaned)) << body;
}

// The character value modulo 8 picks the colour, counted from 0, so the accent sits at index 2. An
// empty name takes the first colour.
TEST(RightPaneThreadTextsTest, ANameAlwaysGetsTheSameOfEightColoursTheThirdBeingTheAccent)
{
    const QColor accent(0x12, 0x34, 0x56);
    EXPECT_EQ(paneUserColor(QString(), accent), QColor(0x2E, 0x7D, 0x32));
    // "A" is 65: 65 % 8 = 1.
    EXPECT_EQ(paneUserColor(QStringLiteral("A"), accent), QColor(0x8E, 0x24, 0xAA));
    // "B" is 66: the accent.
    EXPECT_EQ(paneUserColor(QStringLiteral("B"), accent), accent);
    // Only stability is checked for a longer name: the same input twice, with no particular colour
    // expected.
    EXPECT_EQ(paneUserColor(QStringLiteral("Bình"), accent), paneUserColor(QStringLiteral("Bình"), accent));
}

TEST(RightPaneThreadTextsTest, TheEmptyListSaysWhatTheFilterFoundAndWhetherOlderPagesRemain)
{
    struct Case {
        const char* filter;
        bool partial;
        const char* title;
        const char* subtitle;
    };
    // Shared by the three partial cases: while older pages remain, the subtitle does not depend on
    // the filter.
    const char* const partialHint = "Danh sách mới tải một phần; tải thêm để kiểm tra các luồng cũ hơn.";
    const Case cases[] = {
        {"unread", true, "Chưa có luồng chưa đọc trong phần đã tải", partialHint},
        {"my", true, "Chưa có luồng bạn tham gia trong phần đã tải", partialHint},
        {"all", true, "Không có luồng thảo luận nào", partialHint},
        {"unread", false, "Không có luồng chưa đọc", "Không còn luồng chưa đọc trong danh sách hiện có."},
        {"my", false, "Bạn chưa tham gia luồng nào",
         "Hãy phản hồi vào một luồng hoặc bắt đầu luồng mới để theo dõi tại đây."},
        {"all", false, "Không có luồng thảo luận nào",
         "Phòng này chưa có luồng thảo luận riêng biệt (Threads). Bạn có thể mở luồng bằng cách nhấn chuột phải vào "
         "tin nhắn."},
    };
    for (const Case& c : cases) {
        const PaneThreadListEmpty empty = paneThreadListEmpty(QString::fromLatin1(c.filter), c.partial);
        // The filter and the partial flag are printed on failure, since together they identify the
        // row of the table.
        EXPECT_EQ(empty.title, QString::fromUtf8(c.title)) << c.filter << c.partial;
        EXPECT_EQ(empty.subtitle, QString::fromUtf8(c.subtitle)) << c.filter << c.partial;
    }
}

// With right edges aligned, 900 - 652 makes the menu 248 wide. Below the anchor, y is 100 + 40 + 6
// = 146. Above it, y is 700 - 6 - 300 = 394, or 434 without the recall entry, which makes the menu
// 260 high.
TEST(RightPaneThreadTextsTest, TheMenuOpensUnderItsAnchorOrAboveWhenOnlyThereIsRoom)
{
    const QSizeF overlay(1200, 800);
    // Room below: under the anchor, its right edges aligned.
    EXPECT_EQ(paneMessageMenuPosition(QRectF(600, 100, 300, 40), overlay, true), QPointF(652, 146));
    // Near the bottom with room above: above it, the recall entry making it 300 high.
    EXPECT_EQ(paneMessageMenuPosition(QRectF(600, 700, 300, 40), overlay, true), QPointF(652, 394));
    EXPECT_EQ(paneMessageMenuPosition(QRectF(600, 700, 300, 40), overlay, false), QPointF(652, 434));
    // Neither below nor above has room: under it all the same.
    EXPECT_EQ(paneMessageMenuPosition(QRectF(600, 200, 300, 40), QSizeF(1200, 400), true), QPointF(652, 246));
    // Clamped to the overlay's edges.
    EXPECT_EQ(paneMessageMenuPosition(QRectF(0, 100, 100, 40), overlay, false).x(), 8);
    // The anchor's right edge at 1450 would put x at 1202; the clamp keeps 8 free at the right,
    // 1200 - 248 - 8 = 944.
    EXPECT_EQ(paneMessageMenuPosition(QRectF(1150, 100, 300, 40), overlay, false).x(), 944);
}

// Leaves the latest reply and the sender's membership unset; a test that needs them writes them
// through the returned pointer. The root's id is part of its body, so a preview tells which root
// it came from.
std::shared_ptr<ThreadProjection> projection(const QString& root, int replies, int latestSeconds, bool participated)
{
    auto made = std::make_shared<ThreadProjection>();
    made->rootEventId = root;
    made->root = thread_fixtures::root(root, binh, replies, latestSeconds, QStringLiteral("Đồng ý"));
    made->root->body = QStringLiteral("Kế hoạch ") + root;
    made->replyCount = replies;
    made->participated = participated;
    return made;
}

TEST(RightPaneThreadItemsTest, ThreadsWithRepliesNewestFirstTheSummaryOverTheProjectionThenFiltered)
{
    auto mine = projection(QStringLiteral("$mine"), 2, 10, true);
    // This reply's text differs from the summary's preview below, so the expectation can tell
    // which of the two sources won.
    mine->latestReply = thread_fixtures::reply(QStringLiteral("$r1"), QStringLiteral("$mine"), chi, 10, QStringLiteral("cũ"));
    mine->senderMembership = QStringLiteral("leave");
    const ThreadProjections projections = {mine, projection(QStringLiteral("$none"), 0, 0, true),
                                           projection(QStringLiteral("$new"), 1, 500, false)};
    // Only $mine has a summary; $new has none and therefore counts as read.
    ThreadSummary summary;
    summary.rootEventId = QStringLiteral("$mine");
    summary.readState = ThreadReadState::unread;
    summary.latestReplyPreview = QStringLiteral("mới nhất");
    summary.latestReplySenderName = QStringLiteral("Chi Mai");

    std::vector<PaneThreadItem> items = paneThreadItems(projections, {summary}, QStringLiteral("all"));
    // Stops the test here when the size is wrong, as the lines below index into the vector.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].thread.rootEventId, QStringLiteral("$new"));
    EXPECT_FALSE(items[0].thread.isUnread);
    EXPECT_EQ(items[1].thread.rootEventId, QStringLiteral("$mine"));
    EXPECT_TRUE(items[1].thread.isUnread);
    EXPECT_EQ(items[1].thread.latestPreview, QStringLiteral("mới nhất"));
    EXPECT_EQ(items[1].latestSenderName, QStringLiteral("Chi Mai"));
    EXPECT_EQ(items[1].thread.rootPreview, QStringLiteral("Kế hoạch $mine"));
    EXPECT_EQ(items[1].thread.senderStatus, QStringLiteral("Đã rời phòng"));
    EXPECT_EQ(items[1].thread.replyCount, 2);

    items = paneThreadItems(projections, {summary}, QStringLiteral("unread"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].thread.rootEventId, QStringLiteral("$mine"));
    // $none is marked as participated too, but having no replies it is left out under this filter
    // as well.
    items = paneThreadItems(projections, {summary}, QStringLiteral("my"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].thread.rootEventId, QStringLiteral("$mine"));
    // A root without a known sender.
    auto unknown = projection(QStringLiteral("$x"), 1, 0, false);
    unknown->root.reset();
    items = paneThreadItems({unknown}, {}, QStringLiteral("all"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].thread.rootSenderName, QStringLiteral("Thành viên"));
    // With no root and no latest reply to take a time from, the activity falls back to the epoch,
    // which is still a valid date to sort by.
    EXPECT_EQ(items[0].thread.latestActivityAt, QDateTime::fromMSecsSinceEpoch(0));
}

} // namespace
} // namespace tessaly::features::chat

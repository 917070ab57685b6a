/*
 * Checks the rules that turn thread data into what the screens show, without a server or a window.
 * Replies are first merged from the cache and the timeline and then made into rows with quotes,
 * groups, reactions and attachments; threads become list rows through sorting, filtering and
 * search. The remaining tests fix the wording of times, of empty lists and of the summary bar's
 * line. Both clock time and messages are passed in, so the results do not depend on when the tests
 * run.
 */
#include "features/chat/threads/thread_list_rules.h"
#include "features/chat/threads/thread_rows.h"
#include "features/chat/threads/thread_summary_bar_controller.h"
#include "tests/features/chat/thread_messages.h"

#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using core::MessageStatus;
using core::MessageType;
using core::TimelineMessage;
using thread_fixtures::at;
using thread_fixtures::binh;
using thread_fixtures::chi;
using thread_fixtures::me;
using thread_fixtures::reply;

// Keeps the order of the messages, so one comparison checks both which ones are there and how they
// are sorted.
QStringList idsOf(const std::vector<TimelineMessage>& messages)
{
    QStringList ids;
    for (const TimelineMessage& message : messages)
        ids.append(message.eventId);
    return ids;
}

// Returns the first row with this event id. For an unknown id the map is empty, and its values
// then read as false or as an empty string.
QVariantMap rowOf(const QVariantList& rows, const QString& eventId)
{
    for (const QVariant& row : rows)
        if (row.toMap().value(QStringLiteral("eventId")).toString() == eventId)
            return row.toMap();
    return {};
}

TEST(ThreadRowsTest, TheTimelinesCopyWinsAndUnconfirmedRepliesComeLast)
{
    TimelineMessage cached = reply(QStringLiteral("$b"), QStringLiteral("$root"), binh, 20, QStringLiteral("cũ"));
    // The same event with the same id and time but another body, as the timeline has it after an
    // edit.
    TimelineMessage edited = cached;
    edited.body = QStringLiteral("mới");
    // At second 5 this is the earliest of the thread's replies. It still has to come last, because
    // it is being sent and the server has not confirmed it.
    TimelineMessage echo = reply(QStringLiteral("~echo"), QStringLiteral("$root"), me, 5);
    echo.status = MessageStatus::sending;
    // It belongs to another root and is in the timeline list, so the merge has to leave it out.
    const TimelineMessage elsewhere = reply(QStringLiteral("$x"), QStringLiteral("$other"), chi, 1);
    // The cached replies come first, then the timeline's messages, then the root. From $b at 20
    // and $a at 10 the result is $a, $b, ~echo, with a single $b that has the timeline's body.
    const std::vector<TimelineMessage> merged = mergeThreadReplies(
        {cached, reply(QStringLiteral("$a"), QStringLiteral("$root"), chi, 10)}, {edited, echo, elsewhere},
        QStringLiteral("$root"));
    EXPECT_EQ(idsOf(merged), (QStringList{QStringLiteral("$a"), QStringLiteral("$b"), QStringLiteral("~echo")}));
    EXPECT_EQ(merged[1].body, QStringLiteral("mới"));
}

TEST(ThreadRowsTest, QuotesPointingAtTheRootOrOutsideTheThreadReadAsTheySay)
{
    // The run of spaces and the line break are there to check that a quote is shown on one line
    // with single spaces.
    TimelineMessage first = reply(QStringLiteral("$1"), QStringLiteral("$root"), binh, 0, QStringLiteral("Ý kiến   của\ntôi"));
    // A reply that points at the root says no more than that it is in the thread, so its row shows
    // no quote.
    first.replyToEventId = QStringLiteral("$root");
    TimelineMessage second = reply(QStringLiteral("$2"), QStringLiteral("$root"), chi, 10);
    second.replyToEventId = QStringLiteral("$1");
    TimelineMessage third = reply(QStringLiteral("$3"), QStringLiteral("$root"), chi, 20);
    // This id is in none of the replies. The row still shows a quote, with fixed texts in place of
    // the name and the body.
    third.replyToEventId = QStringLiteral("$gone");
    const QVariantList rows = threadReplyRows({first, second, third}, {.rootEventId = QStringLiteral("$root")});
    EXPECT_FALSE(rowOf(rows, QStringLiteral("$1")).value("quote").toMap().value("shown").toBool());
    const QVariantMap quoted = rowOf(rows, QStringLiteral("$2")).value("quote").toMap();
    EXPECT_EQ(quoted.value("senderName").toString(), QStringLiteral("binh"));
    EXPECT_EQ(quoted.value("text").toString(), QStringLiteral("Ý kiến của tôi"));
    const QVariantMap missing = rowOf(rows, QStringLiteral("$3")).value("quote").toMap();
    EXPECT_EQ(missing.value("senderName").toString(), QStringLiteral("Tin nhắn đã trả lời"));
    EXPECT_EQ(missing.value("text").toString(), QStringLiteral("Chạm để xem tin nhắn gốc"));
}

TEST(ThreadRowsTest, GroupsMediaAndReactionsShowAsTheThreadListDrawsThem)
{
    // The times are 0, 60 and 181: the 60 s gap joins $a and $b, while 181 - 60 = 121 s starts a
    // new group at $c.
    TimelineMessage a = reply(QStringLiteral("$a"), QStringLiteral("$r"), binh, 0);
    TimelineMessage b = reply(QStringLiteral("$b"), QStringLiteral("$r"), binh, 60);
    // 121 s later: a new group with avatar and name again.
    TimelineMessage c = reply(QStringLiteral("$c"), QStringLiteral("$r"), binh, 181);
    // Four reactions, of which three become chips. A count of 1 shows the emoji alone, a higher
    // one is written after it.
    c.reactions = {{QStringLiteral("👍"), 1}, {QStringLiteral("❤️"), 3}, {QStringLiteral("😂"), 1}, {QStringLiteral("🔥"), 2}};
    c.myReactions = {QStringLiteral("❤️")};
    TimelineMessage photo = reply(QStringLiteral("$p"), QStringLiteral("$r"), binh, 190, QStringLiteral("photo.JPG"));
    // The type says file, so the extension has to decide, and its capital letters must not matter.
    // The body equals the file name and is therefore not repeated as text.
    photo.type = MessageType::file;
    photo.mediaUrl = QStringLiteral("mxc://hs/p");
    photo.filename = QStringLiteral("photo.JPG");
    TimelineMessage film = reply(QStringLiteral("$v"), QStringLiteral("$r"), binh, 200, QStringLiteral("Xem đoạn này"));
    // Here the body differs from the file name, so it is kept as a caption. The size is 1536 /
    // 1024 = 1.5 KB.
    film.type = MessageType::video;
    film.mediaUrl = QStringLiteral("mxc://hs/v");
    film.filename = QStringLiteral("clip.mp4");
    film.size = 1536;
    const QVariantList rows = threadReplyRows({a, b, c, photo, film}, {.rootEventId = QStringLiteral("$r")});
    EXPECT_TRUE(rowOf(rows, QStringLiteral("$a")).value("firstInGroup").toBool());
    EXPECT_FALSE(rowOf(rows, QStringLiteral("$b")).value("firstInGroup").toBool());
    EXPECT_TRUE(rowOf(rows, QStringLiteral("$b")).value("lastInGroup").toBool());
    EXPECT_TRUE(rowOf(rows, QStringLiteral("$c")).value("firstInGroup").toBool());
    const QVariantList chips = rowOf(rows, QStringLiteral("$c")).value("reactions").toList();
    ASSERT_EQ(chips.size(), 3);
    EXPECT_EQ(chips[0].toMap().value("label").toString(), QStringLiteral("👍"));
    EXPECT_EQ(chips[1].toMap().value("label").toString(), QStringLiteral("❤️ 3"));
    EXPECT_TRUE(chips[1].toMap().value("mine").toBool());
    // A file named like a picture is a picture; its name alone is no caption.
    const QVariantMap picture = rowOf(rows, QStringLiteral("$p"));
    EXPECT_EQ(picture.value("kind").toString(), QStringLiteral("image"));
    EXPECT_EQ(picture.value("text").toString(), QString());
    // Nine seconds after $c and from the same sender, but media begins a group of its own.
    EXPECT_TRUE(picture.value("firstInGroup").toBool());
    const QVariantMap card = rowOf(rows, QStringLiteral("$v"));
    EXPECT_EQ(card.value("kind").toString(), QStringLiteral("attachment"));
    EXPECT_EQ(card.value("attachmentIcon").toString(), QStringLiteral("videocam"));
    EXPECT_EQ(card.value("sizeText").toString(), QStringLiteral("1.5 KB"));
    EXPECT_EQ(card.value("text").toString(), QStringLiteral("Xem đoạn này"));
    EXPECT_TRUE(threadReplyRows({}, {}).isEmpty());
}

TEST(ThreadRowsTest, TimesOfRootAndListCountWholeUnits)
{
    const QDateTime now(QDate(2026, 3, 5), QTime(12, 0));
    // Seconds before now. A negative value lies in the future, as with clocks that differ, and
    // reads as just now. Units are cut and not rounded: 90 minutes are 1 hour.
    const std::pair<qint64, const char*> roots[] = {
        {59, "Vừa xong"}, {-30, "Vừa xong"}, {90 * 60, "1 giờ trước"}, {5 * 60, "5 phút trước"}};
    for (const auto& [ago, text] : roots)
        EXPECT_EQ(threadRootTime(now.addSecs(-ago), now), QString::fromUtf8(text)) << ago;
    // An old root shows its full date, with day and month unpadded but hour and minute in two
    // digits.
    EXPECT_EQ(threadRootTime(QDateTime(QDate(2024, 3, 5), QTime(9, 7)), now), QStringLiteral("5/3/2024 09:07"));
    EXPECT_EQ(threadListTime(now.addSecs(-90 * 60), now), QStringLiteral("1h trước"));
    // 125 s are 2 whole minutes. The list uses shorter forms than the root, and three days back it
    // shows day and month without the year.
    EXPECT_EQ(threadListTime(now.addSecs(-125), now), QStringLiteral("2p trước"));
    EXPECT_EQ(threadListTime(now.addDays(-3), now), QStringLiteral("2/3"));
}

// Builds a thread whose root text ends with its own id, so that a search can single out one
// thread. It is filled in while mutable and handed out as const.
std::shared_ptr<const ThreadProjection> projection(const QString& root, int replies, int latestSeconds, bool participated)
{
    auto made = std::make_shared<ThreadProjection>();
    made->rootEventId = root;
    made->root = thread_fixtures::root(root, binh, replies, latestSeconds, QStringLiteral("Đồng ý"));
    made->root->body = QStringLiteral("Kế hoạch quý ") + root;
    made->replyCount = replies;
    made->participated = participated;
    return made;
}

TEST(ThreadListRulesTest, ThreadsWithRepliesSortNewestFirstAndFilterOnTheRows)
{
    // $none has no replies and drops out of the rows. The other two sort by their latest reply, so
    // $new at 500 comes before $old at 10, against the order given here.
    const ThreadProjections projections = {projection(QStringLiteral("$old"), 2, 10, true),
                                           projection(QStringLiteral("$none"), 0, 0, false),
                                           projection(QStringLiteral("$new"), 1, 500, false)};
    // Unread state comes from the summaries, not from the projections. $old has no summary and
    // does not count as unread.
    ThreadSummary unread;
    unread.rootEventId = QStringLiteral("$new");
    unread.readState = ThreadReadState::unread;
    std::vector<ThreadInfo> rows = threadListRows(projections, {unread}, QString(), ThreadFilter::all);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].rootEventId, QStringLiteral("$new"));
    EXPECT_TRUE(rows[0].isUnread);
    EXPECT_EQ(rows[1].rootEventId, QStringLiteral("$old"));
    EXPECT_EQ(threadListRows(projections, {unread}, QString(), ThreadFilter::unread).size(), 1u);
    rows = threadListRows(projections, {unread}, QString(), ThreadFilter::participating);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].rootEventId, QStringLiteral("$old"));
    // Accents folded: "ke hoach" finds "Kế hoạch".
    EXPECT_EQ(threadListRows(projections, {}, QStringLiteral("ke hoach quy $old"), ThreadFilter::all).size(), 1u);
    EXPECT_TRUE(threadListRows(projections, {}, QStringLiteral("không có"), ThreadFilter::all).empty());
}

TEST(ThreadListRulesTest, TheEmptyStateSaysWhetherTheListIsPartial)
{
    struct Case {
        ThreadFilter filter;
        bool partial;
        const char* title;
    };
    // Each filter has one title for a partly loaded list and another for a complete one, so a
    // partial list does not claim that nothing exists.
    const Case cases[] = {
        {ThreadFilter::unread, true, "Chưa có luồng chưa đọc trong phần đã tải"},
        {ThreadFilter::participating, true, "Chưa có luồng bạn tham gia trong phần đã tải"},
        {ThreadFilter::all, true, "Chưa có luồng phù hợp trong phần đã tải"},
        {ThreadFilter::unread, false, "Không có luồng chưa đọc"},
        {ThreadFilter::participating, false, "Bạn chưa tham gia luồng nào"},
        {ThreadFilter::all, false, "Chưa có luồng thảo luận nào"},
    };
    for (const Case& c : cases) {
        const ThreadListEmpty empty = threadListEmpty(c.filter, c.partial);
        EXPECT_EQ(empty.title, QString::fromUtf8(c.title));
        // Comparing the two booleans checks both directions: the hint about partial loading is
        // there when the list is partial and absent when it is complete.
        EXPECT_EQ(empty.hint.startsWith(QStringLiteral("Danh sách mới tải một phần")), c.partial) << c.title;
    }
    EXPECT_EQ(threadListEmpty(ThreadFilter::all, false).hint,
              QStringLiteral("Nhấn giữ tin nhắn và chọn \"Trả lời trong luồng\" để bắt đầu"));
}

TEST(ThreadSummaryBarTest, TheLineShowsTheSenderAndPreviewOnlyWhenPresent)
{
    ThreadSummary summary;
    // The name has spaces around it and a character that is special in HTML. The line trims the
    // first and escapes the second before it adds its own bold tags.
    summary.latestReplySenderName = QStringLiteral(" Bình <3 ");
    summary.latestReplyPreview = QStringLiteral("xin chào");
    EXPECT_EQ(threadSummaryLine(summary), QStringLiteral("<b>Bình &lt;3</b> : xin chào"));
    // Without a preview the separator goes too, so the line does not end in a colon.
    summary.latestReplyPreview.clear();
    EXPECT_EQ(threadSummaryLine(summary), QStringLiteral("<b>Bình &lt;3</b>"));
    // With neither name nor preview left the line is empty, without a pair of empty bold tags.
    summary.latestReplySenderName.reset();
    EXPECT_EQ(threadSummaryLine(summary), QString());
}

} // namespace
} // namespace tessaly::features::chat

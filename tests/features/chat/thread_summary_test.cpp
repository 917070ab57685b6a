/*
 * Checks how a thread's read state, one-line preview and summary are derived from its latest
 * reply. ThreadReadPolicy applies ordered rules to times and ids, boundedThreadPreview cleans a
 * text and caps it at 320 UTF-16 units, and ThreadSummaryFactory joins both into a summary. The
 * cases write times as small second counts that at() turns into dates, so only their order
 * matters.
 */
#include "features/chat/thread_state/thread_read_policy.h"
#include "features/chat/thread_state/thread_read_receipt.h"
#include "features/chat/thread_state/thread_summary.h"
#include "tests/features/chat/thread_messages.h"

#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using thread_fixtures::at;

// One row of the rule table. Times are seconds, and an absent time or id is nullopt, which is
// distinct from an empty id; the last two rows rely on that difference.
struct ReadCase {
    const char* name;
    std::optional<int> openedAt;
    std::optional<int> latestAt;
    std::optional<QString> latestId;
    bool mine;
    std::optional<int> receiptAt;
    std::optional<QString> receiptId;
    int replyCount;
    ThreadReadState expected;
};

// Tests the optional and not the number, so 0 is a real time: time(0) gives at(0), while
// time(std::nullopt) stays absent.
std::optional<QDateTime> time(std::optional<int> seconds)
{
    return seconds ? std::optional(at(*seconds)) : std::nullopt;
}

// The rules in order: no replies or no latest time gives empty, then an own latest reply wins,
// then a receipt decides, then the opened time, and with neither the thread is unread. A receipt
// reads the reply if its id matches or its time is not earlier. When a receipt is older, the
// opened time is not consulted: receipt 5, reply 10, opened 20 is still unread.
TEST(ThreadReadPolicyTest, FirstMatchingRuleDecides)
{
    const QString latest = QStringLiteral("$latest");
    // The rows are positional: opened, latest time, latest id, mine, receipt time, receipt id,
    // reply count, expected. In "receipt newer, opened older" the 1 is the opened time, 10 the
    // reply and 15 the receipt.
    const ReadCase cases[] = {
        {"no replies", std::nullopt, 10, latest, false, std::nullopt, std::nullopt, 0, ThreadReadState::empty},
        {"no latest time", std::nullopt, std::nullopt, latest, false, std::nullopt, std::nullopt, 3,
         ThreadReadState::empty},
        {"own reply over a stale receipt", 0, 10, latest, true, 5, QStringLiteral("$old"), 2,
         ThreadReadState::ownLatestReply},
        {"own reply never opened", std::nullopt, 10, latest, true, std::nullopt, std::nullopt, 2,
         ThreadReadState::ownLatestReply},
        {"receipt on the latest reply, older time", std::nullopt, 10, latest, false, 5, latest, 1,
         ThreadReadState::read},
        {"receipt older, opened newer", 20, 10, latest, false, 5, QStringLiteral("$old"), 1, ThreadReadState::unread},
        {"receipt newer, opened older", 1, 10, latest, false, 15, QStringLiteral("$old"), 1, ThreadReadState::read},
        {"opened after the reply", 20, 10, latest, false, std::nullopt, std::nullopt, 1, ThreadReadState::read},
        {"opened before the reply", 5, 10, latest, false, std::nullopt, std::nullopt, 1, ThreadReadState::unread},
        {"neither receipt nor opened time", std::nullopt, 10, latest, false, std::nullopt, std::nullopt, 4,
         ThreadReadState::unread},
        {"reply at the receipt time", std::nullopt, 10, latest, false, 10, QStringLiteral("$old"), 1,
         ThreadReadState::read},
        {"reply at the opened time", 10, 10, latest, false, std::nullopt, std::nullopt, 1, ThreadReadState::read},
        {"server summary without ids, receipt older", std::nullopt, 10, std::nullopt, false, 5, QString(), 1,
         ThreadReadState::unread},
        {"empty ids are not a match", std::nullopt, 10, QString(), false, 5, QString(), 1, ThreadReadState::unread},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(ThreadReadPolicy::evaluate(time(c.openedAt), time(c.latestAt), c.latestId, c.mine, time(c.receiptAt),
                                             c.receiptId, c.replyCount),
                  c.expected)
            << c.name;
}

// Runs of whitespace become one space, tags go, entities are decoded, and a reply header is
// dropped up to its blank line. An empty text stays empty, but a text that held markup and nothing
// readable gets the generic message.
TEST(BoundedThreadPreviewTest, ShortTextsBecomeOneCleanLine)
{
    const std::pair<QString, QString> cases[] = {
        {QString(), QString()},
        {QStringLiteral("  xin   chào\n bạn "), QStringLiteral("xin chào bạn")},
        {QStringLiteral("<b>Xin</b> &amp; chào"), QStringLiteral("Xin & chào")},
        {QStringLiteral("<p></p>"), QStringLiteral("Bạn có tin nhắn mới")},
        {QStringLiteral("In reply to <@an:x>\n> trích dẫn\n\nCâu trả lời"), QStringLiteral("Câu trả lời")},
        {QStringLiteral("  In reply to @an:x\n\nSau dòng trống"), QStringLiteral("Sau dòng trống")},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(boundedThreadPreview(text), expected) << text.toStdString();
}

// When a long text opens a quote, reply block or tag that does not close, its readable part cannot
// be told from the markup, so the placeholder is shown instead of a fragment. Tag names match in
// either case, and a quote mark may follow leading spaces. In "tag cut in half" the tag starts
// after 4094 letters, far past the 320 shown, and still yields the placeholder.
TEST(BoundedThreadPreviewTest, LongTextsCutInsideMarkupGiveThePlaceholder)
{
    const QString placeholder = QStringLiteral("[Nội dung xem trước dài]");
    const std::pair<const char*, QString> cases[] = {
        {"unclosed blockquote", QStringLiteral("<blockquote>") + QString(4988, u'a')},
        {"unclosed reply block", QStringLiteral("<MX-REPLY class=\"x\">") + QString(5000, u'a')},
        {"unclosed mx_reply", QStringLiteral("<mx_reply>") + QString(5000, u'a')},
        {"tag cut in half", QString(4094, u'a') + QStringLiteral("<b") + QString(100, u'x')},
        {"quote with nothing after it", QStringLiteral("  > trích ") + QString(5000, u'q')},
        {"reply header without a blank line", QStringLiteral("In reply to @an:x ") + QString(5000, u'a')},
    };
    for (const auto& [name, text] : cases)
        EXPECT_EQ(boundedThreadPreview(text), placeholder) << name;
}

TEST(BoundedThreadPreviewTest, LongTextsWithClosedMarkupAreBounded)
{
    // The closed quote is removed before the cap is applied, so the 320 units are spent on the
    // answer and none on the quoted text.
    const QString closedQuote = QStringLiteral("<blockquote>trích</blockquote>") + QString(5000, u'a');
    EXPECT_EQ(boundedThreadPreview(closedQuote), QString(320, u'a'));
    const QString quoteThenText = QStringLiteral("> trích\n\n") + QString(5000, u'b');
    EXPECT_EQ(boundedThreadPreview(quoteThenText), QString(320, u'b'));
    // The cap cuts plainly, with no ellipsis: 500 letters in, exactly 320 out.
    EXPECT_EQ(boundedThreadPreview(QString(500, u'c')), QString(320, u'c'));
}

TEST(BoundedThreadPreviewTest, EndsOnAWholeCharacter)
{
    QString emoji;
    for (int i = 0; i < 200; ++i)
        emoji += QStringLiteral("😀");
    // QString counts UTF-16 units and this emoji takes two, so 200 of them make 400 units and the
    // cap holds exactly 160 whole ones.
    EXPECT_EQ(boundedThreadPreview(emoji).size(), 320);
    // One unit more would split the 160th emoji: it is left out whole.
    const QString shifted = boundedThreadPreview(u'a' + emoji);
    // The leading letter takes one unit and 159 emoji take 318, which makes 319; the next emoji
    // would end at 321.
    EXPECT_EQ(shifted.size(), 319);
    EXPECT_FALSE(shifted.back().isHighSurrogate());
}

// Builds the same thread each time, differing only in its preview. The latest reply is someone
// else's at second 60, so a test picks the read state through the opened time or a receipt. The
// inner braces fill the base part, whose fields are then read directly on the input.
ThreadSummaryInput input(std::optional<QString> preview)
{
    return {{.rootEventId = QStringLiteral("$root"),
             .replyCount = 2,
             .latestReplyEventId = QStringLiteral("$r2"),
             .latestReplyAt = at(60),
             .latestReplySenderId = QStringLiteral("@binh:x"),
             .latestReplySenderName = QStringLiteral("Bình"),
             .latestReplySenderAvatar = QStringLiteral("mxc://x/a"),
             .latestReplyIsMine = false},
            std::move(preview)};
}

// An absent, empty or markup-only preview ends in the thread's own fallback. So does the generic
// message that boundedThreadPreview gives for markup without text; it is recognised by its
// wording, so the two strings have to stay in step.
TEST(ThreadSummaryFactoryTest, PreviewFallsBackWhenNothingIsReadable)
{
    const std::pair<std::optional<QString>, QString> cases[] = {
        {std::nullopt, QStringLiteral("Có phản hồi mới")},
        {QString(), QStringLiteral("Có phản hồi mới")},
        {QStringLiteral("<br>"), QStringLiteral("Có phản hồi mới")},
        {QStringLiteral("Bạn có tin nhắn mới"), QStringLiteral("Có phản hồi mới")},
        {QStringLiteral("<i>Đã xong</i>"), QStringLiteral("Đã xong")},
        {QString(400, u'z'), QString(320, u'z')},
    };
    // The preview is printed on failure, with "null" for an absent one so that it can be told from
    // an empty one.
    for (const auto& [preview, expected] : cases)
        EXPECT_EQ(ThreadSummaryFactory::build(input(preview), std::nullopt).latestReplyPreview, expected)
            << preview.value_or(QStringLiteral("null")).toStdString();
}

TEST(ThreadSummaryFactoryTest, CopiesTheInputAndAppliesTheReadRule)
{
    const ThreadSummaryInput source = input(QStringLiteral("ok"));
    // Opened at 10, reply at 60 and no receipt: the reply came later, so the thread is unread.
    const ThreadSummary unread = ThreadSummaryFactory::build(source, at(10));
    EXPECT_EQ(unread.rootEventId, source.rootEventId);
    EXPECT_EQ(unread.replyCount, 2);
    EXPECT_EQ(unread.latestReplyEventId, source.latestReplyEventId);
    EXPECT_EQ(unread.latestReplyAt, source.latestReplyAt);
    EXPECT_EQ(unread.latestReplySenderId, source.latestReplySenderId);
    EXPECT_EQ(unread.latestReplySenderName, source.latestReplySenderName);
    EXPECT_EQ(unread.latestReplySenderAvatar, source.latestReplySenderAvatar);
    EXPECT_EQ(unread.readState, ThreadReadState::unread);
    // A receipt on the latest reply reads it, whatever its time.
    EXPECT_EQ(ThreadSummaryFactory::build(source, at(10), at(5), QStringLiteral("$r2")).readState,
              ThreadReadState::read);
    // With no receipt the opened time decides, and 90 lies after the reply at 60.
    EXPECT_EQ(ThreadSummaryFactory::build(source, at(90)).readState, ThreadReadState::read);
}

// Equal values must hash alike. For unequal values only the comparison is checked, because two
// different values may share a hash. The summary opened at 90 differs from the first one in its
// read state alone.
TEST(ThreadSummaryValuesTest, CompareAndHashFieldByField)
{
    const ThreadSummary a = ThreadSummaryFactory::build(input(QStringLiteral("ok")), std::nullopt);
    const ThreadSummary b = ThreadSummaryFactory::build(input(QStringLiteral("ok")), std::nullopt);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(qHash(input(QStringLiteral("ok"))), qHash(input(QStringLiteral("ok"))));
    EXPECT_NE(a, ThreadSummaryFactory::build(input(QStringLiteral("ok")), at(90)));
    EXPECT_NE(input(QStringLiteral("ok")), input(QStringLiteral("khác")));
}

TEST(ThreadSummaryValuesTest, TextFormsNameTheirFields)
{
    const ThreadReadReceipt receipt{QStringLiteral("$r2"), at(0)};
    EXPECT_EQ(receipt.toString(), QStringLiteral("ThreadReadReceipt(eventId: $r2, timestamp: ")
                                      + at(0).toString(Qt::ISODateWithMs) + u')');
    ThreadSummaryInput value = input(QStringLiteral("ok"));
    // Clearing the id shows how an absent field prints: as the word null, without quotes or a gap.
    // The text form leaves out the sender id, the avatar and the preview.
    value.latestReplyEventId.reset();
    EXPECT_EQ(value.toString(), QStringLiteral("ThreadSummaryInput(rootEventId: $root, replyCount: 2, "
                                               "latestReplyEventId: null, latestReplyAt: ")
                                    + at(60).toString(Qt::ISODateWithMs)
                                    + QStringLiteral(", latestReplySenderName: Bình, latestReplyIsMine: false)"));
    // Neither an opened time nor a receipt is given, so the state printed is unread.
    EXPECT_EQ(ThreadSummaryFactory::build(value, std::nullopt).toString(),
              QStringLiteral("ThreadSummary(rootEventId: $root, replyCount: 2, latestReplySenderName: Bình, "
                             "latestReplyPreview: ok, readState: unread)"));
}

} // namespace
} // namespace tessaly::features::chat

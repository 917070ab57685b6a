/*
 * Checks the path from timeline messages to the rows a list shows. placeTimelineRow compares a
 * message with its neighbours to group it and pick a separator, frameMessageRow turns message and
 * placement into a bubble's shape, and buildTimelineRows assembles the rows, newest first with a
 * history row at the end. TimelineListModel then matches new rows to old ones by key, so that
 * views hear of real changes only. Texts for separators, timestamps, notices and stranger banners
 * are checked beside them, against a fixed current time.
 */
#include "features/chat/room_shell/message_row_frame.h"
#include "features/chat/room_shell/stranger_banner_texts.h"
#include "features/chat/room_shell/timeline_list_model.h"
#include "features/chat/room_shell/timeline_list_rows.h"
#include "features/chat/room_shell/timeline_rows.h"

#include "core/l10n/app_localizations.h"

#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using core::MessageType;
using core::TimelineMessage;

// A fixed present keeps "today" and "yesterday" independent of the day the tests run. at() counts
// its day offsets from this date.
const QDateTime kNow(QDate(2026, 3, 5), QTime(15, 0));

// The id serves as event id too, so a reply can point at a message by the same string. The
// sender's name equals the sender's id, and the message counts as someone else's until a test sets
// isMe.
TimelineMessage message(const char* id, const char* sender, const QDateTime& at,
                        MessageType type = MessageType::text)
{
    TimelineMessage m;
    m.id = QString::fromUtf8(id);
    m.eventId = QString::fromUtf8(id);
    m.senderId = QString::fromUtf8(sender);
    m.senderName = QString::fromUtf8(sender);
    m.body = QStringLiteral("xin chào");
    m.type = type;
    m.timestamp = at;
    return m;
}

// Takes a plain message and marks it as a system notice. The sender is still set, so a notice is
// told apart by its flag and not by a missing sender.
TimelineMessage notice(const char* id, const QString& body, const QDateTime& at)
{
    TimelineMessage m = message(id, "@an:hs", at);
    m.isSystemNotice = true;
    m.body = body;
    return m;
}

// A negative dayOffset goes back in time: at(23, 59, 0, -1) is 4 March 2026, 23:59.
QDateTime at(int hour, int minute, int second = 0, int dayOffset = 0)
{
    return QDateTime(kNow.date().addDays(dayOffset), QTime(hour, minute, second));
}

// Two messages group when one sender wrote both less than 5 minutes apart and neither is encrypted
// or a notice. A gap of 30 minutes starts a session, and a new calendar day brings a date
// separator. The day comes before the gap: 23:59 and 00:01 are two minutes apart, yet they do not
// group and get a date.
TEST(TimelineRowPlacementTest, GroupsSeparatesAndSplitsByTheRules)
{
    struct Case {
        const char* name;
        TimelineMessage older;
        TimelineMessage newer;
        bool grouped;
        RowSeparator separatorOfNewer;
    };
    const std::vector<Case> cases = {
        {"4 minutes apart", message("a", "@an", at(10, 0)), message("b", "@an", at(10, 4)), true, RowSeparator::none},
        {"5 minutes apart", message("a", "@an", at(10, 0)), message("b", "@an", at(10, 5)), false, RowSeparator::none},
        {"29 minutes apart", message("a", "@an", at(10, 0)), message("b", "@binh", at(10, 29)), false,
         RowSeparator::none},
        {"30 minutes apart", message("a", "@an", at(10, 0)), message("b", "@binh", at(10, 30)), false,
         RowSeparator::session},
        {"across midnight", message("a", "@an", at(23, 59, 0, -1)), message("b", "@an", at(0, 1)), false,
         RowSeparator::date},
        {"other senders", message("a", "@an", at(10, 0)), message("b", "@binh", at(10, 1)), false, RowSeparator::none},
        {"an undecryptable one", message("a", "@an", at(10, 0), MessageType::encrypted),
         message("b", "@an", at(10, 1)), false, RowSeparator::none},
        {"a notice", notice("a", QStringLiteral("An đã tham gia"), at(10, 0)), message("b", "@an", at(10, 1)), false,
         RowSeparator::none},
    };
    for (const Case& row : cases) {
        // Each pair is placed from both sides, because a row is computed on its own. If the two
        // answers differed, one bubble would be drawn as joined and its neighbour as separate.
        const TimelineRowPlacement newer = placeTimelineRow(&row.older, row.newer, nullptr);
        const TimelineRowPlacement older = placeTimelineRow(nullptr, row.older, &row.newer);
        EXPECT_EQ(newer.groupedWithOlder, row.grouped) << row.name;
        EXPECT_EQ(older.groupedWithNewer, row.grouped) << row.name;
        EXPECT_EQ(newer.separator, row.separatorOfNewer) << row.name;
        // With no older neighbour there is no day to compare with, so the row carries the date
        // itself.
        EXPECT_EQ(older.separator, RowSeparator::date) << row.name << ": the oldest loaded row";
    }
}

// The clock minute counts, not the time elapsed: 10:00:05 and 10:00:50 share a minute, while
// 10:00:50 and 10:01:10 are closer together but do not.
TEST(TimelineRowPlacementTest, SameMinuteOnlyWithinAGroup)
{
    const TimelineMessage first = message("a", "@an", at(10, 0, 5));
    const TimelineMessage second = message("b", "@an", at(10, 0, 50));
    const TimelineMessage third = message("c", "@an", at(10, 1, 10));
    EXPECT_TRUE(placeTimelineRow(nullptr, first, &second).sameMinuteAsNewer);
    EXPECT_FALSE(placeTimelineRow(&first, second, &third).sameMinuteAsNewer);
    // Same minute but another sender: the flag stays false outside a group, since each sender's
    // bubble needs its own time.
    const TimelineMessage stranger = message("d", "@binh", at(10, 0, 55));
    EXPECT_FALSE(placeTimelineRow(nullptr, first, &stranger).sameMinuteAsNewer);
}

TEST(TimelineSeparatorTextTest, NamesTodayYesterdayWeekdaysAndYears)
{
    const core::L10nVi vi;
    const core::L10nEn en;
    // Today and yesterday go by name, the other days here by weekday, and the year appears only
    // when it differs from that of kNow.
    EXPECT_EQ(formatDateSeparator(at(9, 0), kNow, vi), QStringLiteral("Hôm nay, 05/03"));
    EXPECT_EQ(formatDateSeparator(at(9, 0, 0, -1), kNow, vi), QStringLiteral("Hôm qua, 04/03"));
    EXPECT_EQ(formatDateSeparator(at(9, 0, 0, -1), kNow, en), QStringLiteral("Yesterday, 04/03"));
    // 2 March 2026 is a Monday, 4 March 2024 too.
    EXPECT_EQ(formatDateSeparator(at(9, 0, 0, -3), kNow, en), QStringLiteral("Mon, 02/03"));
    EXPECT_EQ(formatDateSeparator(QDateTime(QDate(2024, 3, 4), QTime(9, 0)), kNow, en), QStringLiteral("Mon, 04/03/2024"));

    // The last argument picks the 12-hour clock. Yesterday adds its date in brackets while today
    // does not.
    EXPECT_EQ(formatSessionTimeSeparator(at(14, 5), kNow, vi, false), QStringLiteral("14:05 • Hôm nay"));
    EXPECT_EQ(formatSessionTimeSeparator(at(14, 5, 0, -1), kNow, vi, true), QStringLiteral("2:05 PM • Hôm qua (04/03)"));
    // Ten days before 5 March 2026 is 23 February, still the same year, so the date stands without
    // a year.
    EXPECT_EQ(formatSessionTimeSeparator(at(8, 0, 0, -10), kNow, vi, false), QStringLiteral("08:00 • 23/02"));
    EXPECT_EQ(formatSessionTimeSeparator(QDateTime(QDate(2025, 12, 31), QTime(8, 0)), kNow, vi, false),
              QStringLiteral("08:00 • 31/12/2025"));
}

// An image counts by its type alone, even without a url. Audio counts when its name has a video
// ending, matched in either case, which is why .MOV passes and .m4a does not. A file needs both a
// url and a name to count.
TEST(TimelineMessageRulesTest, MediaRuleReadsTypeUrlAndFileName)
{
    struct Case {
        const char* name;
        MessageType type;
        std::optional<QString> url;
        std::optional<QString> file;
        bool media;
    };
    const std::vector<Case> cases = {
        {"audio named .MOV", MessageType::audio, QStringLiteral("mxc://hs/a"), QStringLiteral("clip.MOV"), true},
        {"audio named .m4a", MessageType::audio, QStringLiteral("mxc://hs/a"), QStringLiteral("voice.m4a"), false},
        {"file without url", MessageType::file, std::nullopt, QStringLiteral("photo.png"), false},
        {"image without url", MessageType::image, std::nullopt, std::nullopt, true},
        {"file without a name", MessageType::file, QStringLiteral("mxc://hs/f"), std::nullopt, false},
    };
    for (const Case& row : cases) {
        TimelineMessage m = message("a", "@an", at(10, 0), row.type);
        m.mediaUrl = row.url;
        m.filename = row.file;
        EXPECT_EQ(isMediaMessage(m), row.media) << row.name;
    }
}

// Tags are stripped and entities decoded in a single pass, so "&amp;lt;" ends as "&lt;" and goes
// no further. Tags that appear through decoding are stripped as well, yet a lone "<" without a
// closing ">" stays, as in "a < b".
TEST(TimelineMessageRulesTest, StripsReplyFallbackMarkupAndDecodesEntitiesOnce)
{
    EXPECT_EQ(stripReplyFallbackAndHtml(QStringLiteral("<mx-reply><blockquote>cũ</blockquote></mx-reply>Mới")),
              QStringLiteral("Mới"));
    EXPECT_EQ(stripReplyFallbackAndHtml(QStringLiteral("Xem <a href=\"https://x\">trang</a> <b>này</b>")),
              QStringLiteral("Xem trang này"));
    EXPECT_EQ(stripReplyFallbackAndHtml(QStringLiteral("a &lt; b &amp; c&nbsp;d &#39;e&#39;")),
              QStringLiteral("a < b & c d 'e'"));
    // The writer typed "&lt;" literally: it stays so.
    EXPECT_EQ(stripReplyFallbackAndHtml(QStringLiteral("&amp;lt;b&amp;gt;")), QStringLiteral("&lt;b&gt;"));
    // An escaped tag is text of the sender's, never markup of ours.
    EXPECT_EQ(stripReplyFallbackAndHtml(QStringLiteral("&lt;img src=&quot;http://127.0.0.1:9/x&quot;&gt;Chào")),
              QStringLiteral("Chào"));
}

// Left at their defaults, the inputs describe a message without neighbours, with a bubble radius
// of 16 and big emoji switched on.
MessageRowFrame frameOf(const TimelineMessage& m, MessageRowInputs inputs = {})
{
    return frameMessageRow(m, inputs);
}

TEST(MessageRowFrameTest, ClassifiesContent)
{
    // No url is set, and the name alone makes this file an image row. isMediaMessage judges
    // otherwise and refuses a file without a url, so the two rules cannot stand in for each other.
    TimelineMessage capitals = message("a", "@an", at(10, 0), MessageType::file);
    capitals.filename = QStringLiteral("ANH.PNG");
    EXPECT_TRUE(frameOf(capitals).image);

    // A video without a url has nothing to play and is framed as a file.
    TimelineMessage videoWithoutUrl = message("b", "@an", at(10, 0), MessageType::video);
    const MessageRowFrame video = frameOf(videoWithoutUrl);
    EXPECT_TRUE(video.file);
    EXPECT_FALSE(video.video);

    // The type is still text, but a body of spaces is treated as undecryptable so that no empty
    // bubble is drawn.
    TimelineMessage blank = message("c", "@an", at(10, 0));
    blank.body = QStringLiteral("   ");
    EXPECT_TRUE(frameOf(blank).undecryptable);
    EXPECT_FALSE(frameOf(blank).plainText);

    // Only a file the homeserver holds is framed as a forwarded file.
    TimelineMessage forwarded = message("d", "@an", at(10, 0));
    forwarded.body = QStringLiteral("📎 [Tệp: a.pdf] mxc://hs/x");
    EXPECT_TRUE(frameOf(forwarded).framed);
    forwarded.body = QStringLiteral("📎 [Tệp: a.pdf] https://hs/_matrix/media/x");
    EXPECT_FALSE(frameOf(forwarded).framed);

    TimelineMessage call = message("e", "@an", at(10, 0));
    // The call history is default-built: its presence alone makes the row a call, whatever its
    // fields hold.
    call.callHistory = core::ProjectedCallHistory{};
    EXPECT_EQ(frameOf(call).kind, MessageRowKind::call);
    EXPECT_EQ(frameOf(notice("f", QStringLiteral("x"), at(10, 0))).kind, MessageRowKind::notice);
}

// Corners on the sender's side shrink where a bubble meets its group: the left for others, the
// right for one's own. The order is top left, top right, bottom left, bottom right. The joined
// corner follows the radius only loosely: 8 gives 3, 16 gives 4 and 40 gives 6.
TEST(MessageRowFrameTest, CornersFaceTheGroupOnTheSendersSide)
{
    struct Case {
        double radius;
        double joined;
    };
    for (const Case row : {Case{8, 3}, Case{40, 6}, Case{16, 4}}) {
        MessageRowInputs inputs;
        inputs.bubbleRadius = row.radius;
        inputs.placement.groupedWithOlder = true;
        inputs.placement.groupedWithNewer = true;
        TimelineMessage theirs = message("a", "@binh", at(10, 0));
        EXPECT_EQ(frameOf(theirs, inputs).corners, (BubbleCorners{row.joined, row.radius, row.joined, row.radius}));
        TimelineMessage mine = theirs;
        mine.isMe = true;
        EXPECT_EQ(frameOf(mine, inputs).corners, (BubbleCorners{row.radius, row.joined, row.radius, row.joined}));
    }
    // The first of a group is joined below only, so just its bottom left corner drops to 4. The
    // spacing follows the same split: 4 above, where the group starts, and 0.5 towards the next
    // bubble.
    MessageRowInputs firstOfGroup;
    firstOfGroup.placement.groupedWithNewer = true;
    EXPECT_EQ(frameOf(message("a", "@binh", at(10, 0)), firstOfGroup).corners, (BubbleCorners{16, 16, 4, 16}));
    EXPECT_EQ(frameOf(message("a", "@binh", at(10, 0)), firstOfGroup).topSpacing, 4);
    EXPECT_EQ(frameOf(message("a", "@binh", at(10, 0)), firstOfGroup).bottomSpacing, 0.5);
}

TEST(MessageRowFrameTest, ShowsOneTimePerMinuteInAGroupUnlessSomethingSetsItApart)
{
    // Grouped on both sides and in the same minute as the newer message: this is the arrangement
    // that hides the time. Each block below starts from it and changes what should bring the time
    // back.
    MessageRowInputs middle;
    middle.placement = {true, true, true, RowSeparator::none};
    const TimelineMessage plain = message("a", "@binh", at(10, 0));
    EXPECT_FALSE(frameOf(plain, middle).showTime);

    MessageRowInputs always = middle;
    always.alwaysShowTimestamps = true;
    EXPECT_TRUE(frameOf(plain, always).showTime);

    TimelineMessage edited = plain;
    edited.editedEventId = QStringLiteral("$edit");
    EXPECT_TRUE(frameOf(edited, middle).showTime);

    // Both fields are set because a message being sent is one's own; its time row stays even in
    // the middle of a group.
    TimelineMessage sending = plain;
    sending.isMe = true;
    sending.status = core::MessageStatus::sending;
    EXPECT_TRUE(frameOf(sending, middle).showTime);

    // The time row carries the mark of a doubtful sender.
    for (const core::MessageAuthenticity marked :
         {core::MessageAuthenticity::notGuaranteed, core::MessageAuthenticity::unsignedDevice}) {
        TimelineMessage doubtful = plain;
        doubtful.authenticity = marked;
        EXPECT_TRUE(frameOf(doubtful, middle).showTime) << int(marked);
    }

    MessageRowInputs read = middle;
    read.hasReaders = true;
    EXPECT_TRUE(frameOf(plain, read).showTime);

    // Both flags are cleared together, as placeTimelineRow does not report a shared minute outside
    // a group. The last bubble of a group shows the time for those before it.
    MessageRowInputs last = middle;
    last.placement.groupedWithNewer = false;
    last.placement.sameMinuteAsNewer = false;
    EXPECT_TRUE(frameOf(plain, last).showTime);
}

// The first message can be swiped, and each copy changes one field, so a refusal can be traced to
// that field. A redacted or undecryptable message has no readable text to reply to.
TEST(MessageRowFrameTest, SwipesOnlyServerMessagesThatCanBeRead)
{
    TimelineMessage synced = message("$a", "@binh", at(10, 0));
    EXPECT_TRUE(frameOf(synced).swipeToReply);
    TimelineMessage redacted = synced;
    redacted.isRedacted = true;
    EXPECT_FALSE(frameOf(redacted).swipeToReply);
    TimelineMessage undecryptable = synced;
    undecryptable.type = MessageType::encrypted;
    EXPECT_FALSE(frameOf(undecryptable).swipeToReply);
}

TEST(MessageRowFrameTest, BubbleTimestampAddsTheDayForTheLastOfAnotherDay)
{
    // The second argument marks the last bubble of its group. The day is added when that is true
    // and the message is not from today, so both 9:07 cases without a date fail one of the two
    // conditions. The year follows only for another year.
    EXPECT_EQ(formatBubbleTimestamp(at(9, 7), true, kNow, false), QStringLiteral("09:07"));
    EXPECT_EQ(formatBubbleTimestamp(at(9, 7, 0, -1), false, kNow, false), QStringLiteral("09:07"));
    EXPECT_EQ(formatBubbleTimestamp(at(9, 7, 0, -1), true, kNow, false), QStringLiteral("09:07 • 04/03"));
    EXPECT_EQ(formatBubbleTimestamp(QDateTime(QDate(2025, 7, 1), QTime(21, 30)), true, kNow, true),
              QStringLiteral("9:30 PM • 01/07/2025"));
}

// Emoji are counted, not string units: four of them take eight UTF-16 units and still pass, while
// a fifth or a single letter does not. Surrounding spaces are ignored, and an empty text is not
// big.
TEST(MessageRowFrameTest, BigEmojiIsAtMostFourEmoji)
{
    struct Case {
        QString text;
        bool big;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("😀😀😀😀"), true},  {QStringLiteral("😀😀😀😀😀"), false}, {QStringLiteral("😀a"), false},
        {QStringLiteral("  🔥 "), true},    {QStringLiteral(""), false},           {QStringLiteral("©"), true},
    };
    for (const Case& row : cases)
        EXPECT_EQ(isOnlyEmoji(row.text), row.big) << row.text.toStdString();
    TimelineMessage emoji = message("a", "@an", at(10, 0));
    emoji.body = QStringLiteral("😀");
    // The setting overrides the content: the same single emoji becomes an ordinary body once it is
    // off.
    MessageRowInputs off;
    off.enableBigEmoji = false;
    EXPECT_TRUE(frameOf(emoji).bigEmoji);
    EXPECT_FALSE(frameOf(emoji, off).bigEmoji);
}

// The kind is read from the Vietnamese wording of the notice, so a change to those phrases changes
// the pill; wording that matches no other kind falls back to info.
TEST(NoticePillTest, ClassifiesAndCleansNotices)
{
    EXPECT_EQ(classifyNotice(QStringLiteral("Bình đã rời nhóm")), NoticeKind::left);
    EXPECT_EQ(classifyNotice(QStringLiteral("An đã tham gia")), NoticeKind::joined);
    EXPECT_EQ(classifyNotice(QStringLiteral("An đã cập nhật ảnh đại diện")), NoticeKind::profile);
    EXPECT_EQ(classifyNotice(QStringLiteral("Phòng đã bật mã hóa")), NoticeKind::info);
    // Tags and outer spaces go and entities are decoded once, so a doubled "&amp;amp;" keeps one
    // level and reads "&amp;".
    EXPECT_EQ(noticeText(QStringLiteral("  <b>An</b> &amp;amp; Bình  ")), QStringLiteral("An &amp; Bình"));
    EXPECT_EQ(noticeText(QStringLiteral("&lt;img src=x&gt;An đã rời nhóm")), QStringLiteral("An đã rời nhóm"));
}

TEST(TimelineListRowsTest, OrdersPendingMessagesAndTheHistoryRow)
{
    const core::L10nVi vi;
    // The list runs newest first, as the builder expects; the older neighbour of a message is the
    // next element, not the previous one.
    std::vector<TimelineMessage> messages = {message("$new", "@an", at(10, 2)), message("$old", "@an", at(10, 0))};
    messages[0].replyToEventId = QStringLiteral("$old");
    TimelineRowSources sources;
    // The sources hold pointers and not copies, so the vector has to stay alive and unchanged
    // while the rows are built.
    sources.visible = &messages;
    sources.all = &messages;
    sources.now = kNow;
    const std::vector<TimelineRow> rows = buildTimelineRows(sources, vi);
    // Two messages and the history row make three. The assertion stops the test before the
    // indexing below could run past the end.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].key, QStringLiteral("$new"));
    ASSERT_TRUE(rows[0].replied);
    EXPECT_EQ(rows[0].replied->eventId, QStringLiteral("$old"));
    // The messages are two minutes apart on one day, so the newer one has no separator and the
    // oldest carries the date.
    EXPECT_TRUE(rows[0].separatorText.isEmpty());
    EXPECT_EQ(rows[1].separatorText, QStringLiteral("Hôm nay, 05/03"));
    EXPECT_EQ(rows[2].kind, TimelineRowKind::history);
}

// The rows of these messages (newest first) at kNow.
std::vector<TimelineRow> rowsOf(std::vector<TimelineMessage> messages)
{
    const core::L10nVi vi;
    TimelineRowSources sources;
    sources.visible = &messages;
    sources.all = &messages;
    sources.now = kNow;
    return buildTimelineRows(sources, vi);
}

TEST(TimelineListModelTest, KeepsRowsByKeyAcrossUpdates)
{
    TimelineListModel model;
    // The first fill happens before the signals are connected, so the counts below hold the update
    // alone.
    model.setRows(rowsOf({message("$b", "@an", at(10, 1)), message("$a", "@an", at(10, 0))}));
    int inserted = 0;
    int removed = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        // Both ends of the signalled range are included, hence the added one: rows 3 to 3 are one
        // row.
        inserted += last - first + 1;
    });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int first, int last) {
        removed += last - first + 1;
    });
    // One older page and one new message arrive.
    model.setRows(rowsOf({message("$c", "@an", at(10, 2)), message("$b", "@an", at(10, 1)),
                          message("$a", "@an", at(10, 0)), message("$z", "@an", at(9, 0))}));
    // $c goes in at the top and $z just before the history row. Nothing is removed, because the
    // three old rows are found again by their keys.
    EXPECT_EQ(inserted, 2);
    EXPECT_EQ(removed, 0);
    QStringList keys;
    for (int i = 0; i < model.rowCount(); ++i)
        keys << model.data(model.index(i), TimelineListModel::RowKeyRole).toString();
    EXPECT_EQ(keys, (QStringList{"$c", "$b", "$a", "$z", "history"}));
    EXPECT_EQ(model.indexOfKey(QStringLiteral("$z")), 3);
    // $z is now the oldest message, so the date belongs to it. $a gave the date up and, an hour
    // after $z, starts a session instead.
    EXPECT_EQ(model.data(model.index(3), TimelineListModel::SeparatorTextRole).toString(),
              QStringLiteral("Hôm nay, 05/03"));
}

TEST(TimelineListModelTest, AnOlderPageComesAsOneInsertAndOnlyTheKeptRowsItChangesAreAnnounced)
{
    TimelineListModel model;
    // The rows are $c at 0, $b at 1 and history at 2. As the oldest message, $b holds the date
    // separator here and will lose it to the older page.
    model.setRows(rowsOf({message("$c", "@an", at(10, 3)), message("$b", "@binh", at(10, 2))}));
    // Ranges are recorded signal by signal, so a page inserted row by row would show as three
    // pairs and not as one.
    std::vector<std::pair<int, int>> inserted;
    std::vector<std::pair<int, int>> changed;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { inserted.emplace_back(first, last); });
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& first, const QModelIndex& last) {
                         changed.emplace_back(first.row(), last.row());
                     });
    // Three older messages by the same sender as the oldest shown one join its group.
    model.setRows(rowsOf({message("$c", "@an", at(10, 3)), message("$b", "@binh", at(10, 2)),
                          message("$a3", "@binh", at(10, 2)), message("$a2", "@binh", at(10, 1)),
                          message("$a1", "@binh", at(10, 0))}));
    // The three new rows take indexes 2 to 4, between $b and the history row, which moves from 2
    // to 5.
    EXPECT_EQ(inserted, (std::vector<std::pair<int, int>>{{2, 4}}));
    // Only $b's placement changed; $c and the history row stay as they were.
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{1, 1}}));
    QStringList keys;
    for (int i = 0; i < model.rowCount(); ++i)
        keys << model.data(model.index(i), TimelineListModel::RowKeyRole).toString();
    EXPECT_EQ(keys, (QStringList{"$c", "$b", "$a3", "$a2", "$a1", "history"}));
    // $b is no longer the first of its group: the kept row carries the new placement.
    EXPECT_FALSE(model.data(model.index(1), TimelineListModel::FirstInGroupRole).toBool());

    // The same rows again announce nothing; one edited body, its row alone.
    changed.clear();
    std::vector<TimelineMessage> same = {message("$c", "@an", at(10, 3)), message("$b", "@binh", at(10, 2)),
                                         message("$a3", "@binh", at(10, 2)), message("$a2", "@binh", at(10, 1)),
                                         message("$a1", "@binh", at(10, 0))};
    // The rows are built anew but equal the old ones by value, and the model compares content, so
    // no change is announced.
    model.setRows(rowsOf(same));
    EXPECT_TRUE(changed.empty());
    // Index 3 is $a2 in the list and in the model alike, since rows and messages run in the same
    // order. A changed body leaves the placement of its neighbours alone.
    same[3].body = QStringLiteral("đã sửa");
    model.setRows(rowsOf(same));
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{3, 3}}));
    EXPECT_EQ(model.data(model.index(3), TimelineListModel::BodyRole).toString(), QStringLiteral("đã sửa"));

    // A row that moved takes its new content too.
    changed.clear();
    // $b and $c swap places and the three older messages drop out, so this update combines a move,
    // a removal and an edit. The checks read the model's data and not its signals.
    std::vector<TimelineMessage> reordered = {message("$b", "@binh", at(10, 2)), message("$c", "@an", at(10, 3))};
    reordered[0].body = QStringLiteral("sửa lại");
    model.setRows(rowsOf(reordered));
    EXPECT_EQ(model.data(model.index(0), TimelineListModel::RowKeyRole).toString(), QStringLiteral("$b"));
    EXPECT_EQ(model.data(model.index(0), TimelineListModel::BodyRole).toString(), QStringLiteral("sửa lại"));
}

// The first argument chooses between a group and a direct chat, and the name is set into the
// sentences: in quotes for a group, as the plain subject for a person.
TEST(StrangerBannerTextsTest, NamesTheInvitationAndItsButtonsByLanguage)
{
    const core::L10nVi vi;
    const core::L10nEn en;
    const StrangerBannerTexts group = strangerBannerTexts(true, QStringLiteral("Dự án"), vi);
    EXPECT_EQ(group.heading, QStringLiteral("👥 LỜI MỜI THAM GIA NHÓM"));
    EXPECT_EQ(group.title, QStringLiteral("Bạn được mời tham gia nhóm \"Dự án\""));
    EXPECT_EQ(group.confirmText, QStringLiteral("Bạn sẽ từ chối lời mời tham gia nhóm \"Dự án\"."));
    EXPECT_EQ(group.acceptLabel, QStringLiteral("Tham gia nhóm"));
    const StrangerBannerTexts direct = strangerBannerTexts(false, QStringLiteral("Bình"), vi);
    EXPECT_TRUE(direct.body.contains(QStringLiteral("mã OTP")));
    EXPECT_EQ(direct.title, QStringLiteral("Bình muốn bắt đầu cuộc trò chuyện với bạn"));
    EXPECT_EQ(direct.declineLabel, QStringLiteral("Từ chối & Xóa"));
    // Only the language differs from the direct banner above, which shows that the labels come
    // from the localisation passed in and not from a global setting.
    EXPECT_EQ(strangerBannerTexts(false, QStringLiteral("Bình"), en).declineLabel, QStringLiteral("Decline & Delete"));
    EXPECT_EQ(strangerBannerTexts(true, QStringLiteral("x"), en).acceptLabel, QStringLiteral("Join Group"));
}

} // namespace
} // namespace tessaly::features::chat

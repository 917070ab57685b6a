/*
 * Checks the rules behind a message's context menu, mostly pure functions called with plain
 * values: which entries apply, where the menu goes, reminder times, forward search and the texts
 * made from a message. The two stores at the end keep their lists in preferences, so those tests
 * first create a TemporaryPreferences object and hold it for their whole length.
 */
#include "features/chat/message_actions/hidden_message_store.h"
#include "features/chat/message_actions/message_action_rules.h"
#include "features/chat/message_actions/quick_template_store.h"
#include "tests/core/temporary_preferences.h"

#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using core::MessageType;
using core::TimelineMessage;

// A minimal message with the other fields left at their defaults. The fixed id "$e" turns up again
// in the expected share name.
TimelineMessage message(MessageType type, const QString& body, bool isMe = false)
{
    TimelineMessage m;
    m.eventId = QStringLiteral("$e");
    m.type = type;
    m.body = body;
    m.isMe = isMe;
    return m;
}

TEST(MessageMenuFlagsTest, EachEntryFollowsTheMessageAndTheRight)
{
    struct Case {
        const char* what;
        TimelineMessage message;
        bool redactOthers;
        bool recall, edit, task, select, media;
    };
    // Redaction is a flag beside the type and body, so this message keeps its text "x" and would
    // otherwise count as the row "own text".
    TimelineMessage redacted = message(MessageType::text, QStringLiteral("x"), true);
    redacted.isRedacted = true;
    // Recall needs an own message or the right to redact others; edit needs an own text. A task
    // can be made from text and images with a body, and selecting needs a body that is not blank,
    // so a voice message without one gets neither. Redaction takes away task and selection but
    // leaves recall and edit as they were.
    const std::vector<Case> cases{
        {"own text", message(MessageType::text, QStringLiteral("chào"), true), false, true, true, true, true, false},
        {"peer text, no right", message(MessageType::text, QStringLiteral("chào")), false, false, false, true, true, false},
        {"peer text, admin", message(MessageType::text, QStringLiteral("chào")), true, true, false, true, true, false},
        {"own image", message(MessageType::image, QStringLiteral("a.png"), true), false, true, false, true, true, true},
        {"voice", message(MessageType::audio, QString()), false, false, false, false, false, true},
        {"poll", message(MessageType::poll, QStringLiteral("Ăn gì?")), false, false, false, false, true, false},
        {"task", message(MessageType::task, QStringLiteral("Việc")), false, false, false, false, true, false},
        {"blank", message(MessageType::text, QStringLiteral("  \n ")), false, false, false, false, false, false},
        {"redacted own", redacted, false, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last two arguments are the pinned and starred state; giving them different values
        // would reveal a swap.
        const MessageMenuFlags flags = messageMenuFlags(c.message, c.redactOthers, true, false);
        EXPECT_EQ(flags.own, c.message.isMe);
        EXPECT_EQ(flags.mayRecall, c.recall);
        EXPECT_EQ(flags.mayEdit, c.edit);
        EXPECT_EQ(flags.mayMakeTask, c.task);
        EXPECT_EQ(flags.maySelectText, c.select);
        EXPECT_EQ(flags.media, c.media);
        EXPECT_TRUE(flags.pinned);
        EXPECT_FALSE(flags.starred);
    }
}

TEST(ContextMenuPlacementTest, StaysEightPixelsInsideTheWindow)
{
    const QSizeF window(1000, 700);
    // 10 entries: estimated 27.5 * 10 + 138 = 413.
    const ContextMenuPlacement middle = placeContextMenu({300, 100}, window, 10);
    EXPECT_EQ(middle.x, 300);
    EXPECT_EQ(middle.y, 100);
    EXPECT_EQ(middle.maxHeight, 684);

    // 650 + 413 = 1063 passes the lower margin, so the menu's bottom is put at the pointer: 650 -
    // 413 = 237.
    const ContextMenuPlacement low = placeContextMenu({300, 650}, window, 10);
    EXPECT_DOUBLE_EQ(low.y, 650 - 413.0) << "opens upwards";
    // Opening upwards from 699 would end at 699, past 692, so the menu has to move up further, to
    // 279 or less.
    const ContextMenuPlacement bottom = placeContextMenu({300, 699}, window, 10);
    EXPECT_LE(bottom.y + 413, 700 - 8) << "its estimated bottom stays inside";

    // The menu is 236 wide, so its left edge can be at most 1000 - 236 - 8 = 756.
    EXPECT_EQ(placeContextMenu({990, 100}, window, 10).x, 1000 - 236 - 8);
    EXPECT_EQ(placeContextMenu({2, 2}, window, 10).x, 8);
    EXPECT_EQ(placeContextMenu({2, 2}, window, 10).y, 8);
    // Here the right-hand limit would be 240 - 236 - 8 = -4; the left margin wins over it. 252 is
    // the width plus both margins.
    EXPECT_EQ(placeContextMenu({100, 50}, QSizeF(240, 700), 10).x, 8) << "narrower than 252 px";
    // 100 - 16 would leave 84, so the limit is held at a minimum of 120, even though that is
    // taller than the window.
    EXPECT_EQ(placeContextMenu({100, 50}, QSizeF(240, 100), 10).maxHeight, 120);
}

TEST(ReminderRowsTest, TheEveningRowOnlyWhileFiveIsAheadAndTomorrowRollsOverMonths)
{
    // One minute before five there are four rows; at 17:00 sharp the evening row is gone. The last
    // day of March also makes tomorrow fall into the next month.
    const QDateTime before(QDate(2026, 3, 31), QTime(16, 59));
    const std::vector<ReminderRow> rows = reminderRows(before);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].label, QStringLiteral("Chiều nay lúc 17:00"));
    EXPECT_EQ(reminderRows(QDateTime(QDate(2026, 3, 31), QTime(17, 0))).size(), 3u);
    EXPECT_EQ(reminderTime(ReminderChoice::tomorrowMorning, before, before), QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    EXPECT_EQ(reminderTime(ReminderChoice::thisEvening, before, before), QDateTime(QDate(2026, 3, 31), QTime(17, 0)));
    // The first time is when the rows were made, the second when one was tapped. The choices of 15
    // minutes and one hour count from the tap, here two minutes later, so a menu left open does
    // not shorten them.
    const QDateTime tap = before.addSecs(120);
    EXPECT_EQ(reminderTime(ReminderChoice::in15Minutes, before, tap), tap.addSecs(900)) << "from the tap";
    EXPECT_EQ(reminderTime(ReminderChoice::in1Hour, before, tap), tap.addSecs(3600));
    EXPECT_EQ(reminderTimeText(QDateTime(QDate(2026, 4, 1), QTime(9, 5))), QStringLiteral("09:05 01/04/2026"));
}

TEST(ForwardCandidatesTest, NamesMatchWithoutAccentsOrCase)
{
    core::RoomInfo vietnam;
    vietnam.roomId = QStringLiteral("!v");
    vietnam.name = QStringLiteral("Việt Nam");
    core::RoomInfo other;
    other.roomId = QStringLiteral("!o");
    other.name = QStringLiteral("Kế toán");
    const std::vector<core::RoomInfo> rooms{vietnam, other};
    // Covers a query without accents, one in capitals with accents, and one with spaces around it
    // that must be trimmed: the name ends in "Nam", so " nam " as typed would not be found.
    for (const QString& query : {QStringLiteral("viet"), QStringLiteral("VIỆT"), QStringLiteral(" nam ")}) {
        const auto found = forwardCandidates(rooms, query);
        ASSERT_EQ(found.size(), 1u) << query.toStdString();
        EXPECT_EQ(found[0].roomId, QStringLiteral("!v"));
    }
    // A blank query filters nothing, while one without a match gives an empty list.
    EXPECT_EQ(forwardCandidates(rooms, QStringLiteral("   ")).size(), 2u);
    EXPECT_TRUE(forwardCandidates(rooms, QStringLiteral("xyz")).empty());
}

TEST(MessageTextsTest, NamesLinksAndSelectableText)
{
    TimelineMessage image = message(MessageType::image, QString());
    // An image without a file name gets the given number and .jpg, other attachments get file_ and
    // no extension. A file name in the message wins over both.
    EXPECT_EQ(defaultAttachmentName(image, 1700), QStringLiteral("image_1700.jpg"));
    EXPECT_EQ(defaultAttachmentName(message(MessageType::audio, QString()), 1700), QStringLiteral("file_1700"));
    image.filename = QStringLiteral("ảnh.png");
    EXPECT_EQ(defaultAttachmentName(image, 1700), QStringLiteral("ảnh.png"));
    EXPECT_EQ(defaultShareName(message(MessageType::file, QString())), QStringLiteral("media_$e"));

    // The ids go into the link unescaped, including !, $ and +.
    EXPECT_EQ(messageLink(QStringLiteral("!r:hs"), QStringLiteral("$e+1")),
              QStringLiteral("https://matrix.to/#/!r:hs/$e+1"));

    // The quoted lines of a reply are dropped, tags removed, entities decoded and the ends
    // trimmed.
    EXPECT_EQ(selectableMessageText(QStringLiteral("> <@a:hs> cũ\n\n<b>Mới</b> &amp; hay ")), QStringLiteral("Mới & hay"));
    EXPECT_EQ(selectableMessageText(QStringLiteral("<p><br/></p>")), QString()) << "markup only: nothing to select";
    // Tags that appear only after the entities are decoded are removed too, so stripping before
    // decoding would not be enough.
    EXPECT_EQ(selectableMessageText(QStringLiteral("&lt;b&gt;Mới&lt;/b&gt;")), QStringLiteral("Mới"));

    EXPECT_EQ(quickReactionPopupReactions().size(), 8);
    EXPECT_EQ(contextMenuReactions().at(1), QStringLiteral("❤️"));
}

TEST(HiddenMessageStoreTest, HiddenIdsKeepTheirOrderPerRoom)
{
    const tessaly::testing::TemporaryPreferences prefs;
    const QString user = QStringLiteral("@an:hs");
    EXPECT_TRUE(HiddenMessageStore::add(user, QStringLiteral("!r:hs"), QStringLiteral("$b")));
    EXPECT_TRUE(HiddenMessageStore::add(user, QStringLiteral("!r:hs"), QStringLiteral("$a")));
    // A repeated id is refused and keeps its first place. The list is in the order of adding, "$b"
    // before "$a", and not sorted.
    EXPECT_FALSE(HiddenMessageStore::add(user, QStringLiteral("!r:hs"), QStringLiteral("$b")));
    EXPECT_EQ(HiddenMessageStore::loadList(user, QStringLiteral("!r:hs")), (QStringList{"$b", "$a"}));
    EXPECT_TRUE(HiddenMessageStore::loadList(user, QStringLiteral("!other:hs")).isEmpty());
    // Written through: a new store over the same file reads them.
    platform::PreferencesStore reopened(prefs.path());
    // The value is a JSON array under a key made from user and room, which is what keeps rooms
    // apart.
    EXPECT_EQ(reopened.getString(HiddenMessageStore::key(user, QStringLiteral("!r:hs"))),
              std::optional<QString>(QStringLiteral("[\"$b\",\"$a\"]")));
}

TEST(QuickTemplateStoreTest, KeepsEachTextOncePerUserUpToTheLimit)
{
    const tessaly::testing::TemporaryPreferences prefs;
    const QString user = QStringLiteral("@an:hs");
    EXPECT_TRUE(QuickTemplateStore::add(user, QStringLiteral("  Họp lúc 9h  ")));
    // The text is trimmed before it is compared and stored, so this equals the first one, and a
    // text of spaces counts as empty.
    EXPECT_FALSE(QuickTemplateStore::add(user, QStringLiteral("Họp lúc 9h")));
    EXPECT_FALSE(QuickTemplateStore::add(user, QStringLiteral("   ")));
    EXPECT_EQ(QuickTemplateStore::load(user), QStringList{QStringLiteral("Họp lúc 9h")});
    EXPECT_TRUE(QuickTemplateStore::load(QStringLiteral("@binh:hs")).isEmpty());
    // With the one already stored this makes one more than the limit, so the first text is dropped
    // and "mẫu 0" moves to the front.
    for (int i = 0; i < QuickTemplateStore::kMaxKept; ++i)
        QuickTemplateStore::add(user, QStringLiteral("mẫu ") + QString::number(i));
    const QStringList kept = QuickTemplateStore::load(user);
    EXPECT_EQ(kept.size(), QuickTemplateStore::kMaxKept);
    EXPECT_EQ(kept.first(), QStringLiteral("mẫu 0")) << "the oldest went";
}

} // namespace
} // namespace tessaly::features::chat

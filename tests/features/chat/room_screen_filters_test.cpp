/*
 * Covers what a room's timeline shows and which messages a user has hidden on this device.
 * visibleMessages combines a set of hidden ids, the self-chat flag, the chosen chip and the
 * preferences, and its result is compared by event id in order. The store tests check how user and
 * room form a preference key and what load makes of the text kept under it.
 */
#include "features/chat/message_actions/hidden_message_store.h"
#include "features/chat/room_shell/room_timeline_visibility.h"
#include "tests/core/temporary_preferences.h"

#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using core::MessageType;
using core::TimelineMessage;

TimelineMessage kind(const char* id, MessageType type, const QString& body, const char* file = nullptr)
{
    TimelineMessage m;
    m.eventId = QString::fromUtf8(id);
    m.type = type;
    m.body = body;
    if (file) {
        m.filename = QString::fromUtf8(file);
        m.mediaUrl = QStringLiteral("mxc://hs/") + m.eventId;
    }
    return m;
}

QStringList ids(const std::vector<TimelineMessage>& list)
{
    QStringList out;
    for (const TimelineMessage& m : list)
        out << m.eventId;
    return out;
}

// Nothing is hidden, the self-chat flag is on and the preferences are the defaults, so the chip
// alone makes the difference.
std::vector<TimelineMessage> vault(const std::vector<TimelineMessage>& all, int filter)
{
    return RoomTimelineVisibility::visibleMessages({}, true, all, filter);
}

TEST(RoomTimelineVisibilityTest, TheGeneralRuleHidesByKindAndPreference)
{
    using core::SystemNoticeKind;
    // Takes the message by value, so the change is made to a copy and can be written inside the
    // list below.
    const auto with = [](TimelineMessage m, auto change) {
        change(m);
        return m;
    };
    // The message type stays at its default; the flag and the notice kind mark it as a system
    // notice.
    const auto notice = [&](const char* id, SystemNoticeKind noticeKind, const char* body = "Bình đã tham gia") {
        return with(TimelineMessage{}, [&](TimelineMessage& m) {
            m.eventId = QString::fromUtf8(id);
            m.isSystemNotice = true;
            m.systemNoticeKind = noticeKind;
            m.body = QString::fromUtf8(body);
        });
    };
    // Three of these appear in no expected list: the thread reply, the notice of nothing but
    // whitespace, and the message whose id is passed as hidden.
    const std::vector<TimelineMessage> all = {
        with(kind("$thread", MessageType::image, QStringLiteral("ảnh"), "a.png"),
             [](TimelineMessage& m) { m.threadRootId = QStringLiteral("$root"); }),
        notice("$blank", SystemNoticeKind::other, "  \n "),
        // A vote never reaches the list (the projection drops it by its
        // content); a text that only talks like one is a message.
        kind("$vote-text", MessageType::text, QStringLiteral("🗳️ [POLL_VOTE]: {\"type\":\"poll_vote\"}")),
        kind("$poll", MessageType::poll, QStringLiteral("📊 Ăn gì?")),
        kind("$hidden", MessageType::text, QStringLiteral("đã xoá ở máy này")),
        with(kind("$recalled", MessageType::text, QString()), [](TimelineMessage& m) { m.isRedacted = true; }),
        kind("$redacted-type", MessageType::redacted, QString()),
        notice("$join", SystemNoticeKind::joinLeave),
        notice("$name", SystemNoticeKind::displayNameChange, "An đổi tên"),
        notice("$avatar", SystemNoticeKind::avatarChange, "An đổi ảnh"),
        notice("$other", SystemNoticeKind::other, "Phòng đã được mã hoá"),
    };
    core::ChatPreferences allOff;
    allOff.showRedactions = false;
    allOff.showJoinLeaves = false;
    allOff.showDisplaynameChanges = false;
    allOff.showAvatarChanges = false;
    core::ChatPreferences joinsOff;
    joinsOff.showJoinLeaves = false;
    // These two pass whatever the preferences say. The last case leaves this list out because the
    // text chip drops the poll.
    const QStringList always = {"$vote-text", "$poll"};
    // With all four preferences off, the recalled message, the redacted type and the join, name
    // and avatar notices go, which leaves "$other". showRedactions governs both the redacted flag
    // and the redacted type.
    const struct {
        const char* name;
        core::ChatPreferences preferences;
        bool selfChat;
        int filter;
        QStringList shown;
    } cases[] = {
        {"defaults", {}, false, 0,
         always + QStringList{"$recalled", "$redacted-type", "$join", "$name", "$avatar", "$other"}},
        {"joins off", joinsOff, false, 0,
         always + QStringList{"$recalled", "$redacted-type", "$name", "$avatar", "$other"}},
        {"all off", allOff, false, 0, always + QStringList{"$other"}},
        // Outside the personal cloud a chip changes nothing.
        {"chip elsewhere", allOff, false, 4, always + QStringList{"$other"}},
        {"text chip at home", allOff, true, 4, {"$vote-text", "$other"}},
    };
    // The same hidden id is passed in each case, so no preference or chip may bring "$hidden"
    // back.
    for (const auto& c : cases)
        EXPECT_EQ(ids(RoomTimelineVisibility::visibleMessages({QStringLiteral("$hidden")}, c.selfChat, all, c.filter,
                                                              c.preferences)),
                  c.shown)
            << c.name;
}

TEST(RoomTimelineVisibilityTest, EachVaultChipKeepsItsKind)
{
    const std::vector<TimelineMessage> all = {
        kind("$note", MessageType::text, QStringLiteral("mua sữa")),
        kind("$link", MessageType::text, QStringLiteral("xem https://example.org")),
        kind("$plain-http", MessageType::notice, QStringLiteral("http://a.vn")),
        kind("$photo", MessageType::image, QStringLiteral("ảnh"), "IMG.HEIC"),
        kind("$upper-jpg", MessageType::file, QStringLiteral("scan"), "SCAN.JPG"),
        kind("$gif", MessageType::file, QStringLiteral("vui"), "vui.gif"),
        kind("$clip", MessageType::video, QStringLiteral("clip"), "clip.mp4"),
        kind("$webp-video", MessageType::video, QStringLiteral("v"), "v.webp"),
    };
    // Chip 1 goes by the file name as well as the type: "SCAN.JPG" counts in capitals, and
    // "v.webp" counts although its type is video. A GIF is left to chip 2, which takes files and
    // videos but not "$photo". Chip 3 keeps texts and notices with an http or https link, and chip
    // 4 the text without one. The numbers 0, 5 and -1 filter nothing.
    const struct {
        int filter;
        QStringList kept;
    } cases[] = {
        {0, ids(all)},
        {1, {"$photo", "$upper-jpg", "$webp-video"}},
        {2, {"$upper-jpg", "$gif", "$clip", "$webp-video"}},
        {3, {"$link", "$plain-http"}},
        {4, {"$note"}},
        {5, ids(all)},
        {-1, ids(all)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(vault(all, c.filter)), c.kept) << "chip " << c.filter;
}

TEST(HiddenMessageStoreTest, KeysAreSafePerUserAndRoom)
{
    // Characters other than letters and digits become underscores and capitals stay.
    // "@an.le:hs.vn" turns into "_an_le_hs_vn", and the joining underscore before it makes the
    // double one in the key.
    EXPECT_EQ(HiddenMessageStore::key(QStringLiteral("@an.le:hs.vn"), QStringLiteral("!Ab9:hs.vn")),
              QStringLiteral("veska_hidden_msgs__an_le_hs_vn__Ab9_hs_vn"));
    // With no user id, "anon" takes its place in the key.
    EXPECT_EQ(HiddenMessageStore::key(QString(), QStringLiteral("!r:hs")), QStringLiteral("veska_hidden_msgs_anon__r_hs"));
    EXPECT_NE(HiddenMessageStore::key(QStringLiteral("@an:hs"), QStringLiteral("!r:hs")),
              HiddenMessageStore::key(QStringLiteral("@binh:hs"), QStringLiteral("!r:hs")));
}

TEST(HiddenMessageStoreTest, LoadsTheStoredIdsAndNothingFromAnUnreadableEntry)
{
    // load takes no store argument, so this object has to stay alive through the calls below for
    // them to see what the test writes.
    const tessaly::testing::TemporaryPreferences prefs;
    const QString user = QStringLiteral("@an:hs");
    const QString room = QStringLiteral("!r:hs");
    EXPECT_TRUE(HiddenMessageStore::load(user, room).isEmpty());

    // Entries that are not strings and empty strings are skipped, and the set folds the repeated
    // "$a", so five entries give two ids.
    prefs.store().setString(HiddenMessageStore::key(user, room), QStringLiteral(R"(["$a", 7, "$b", "", "$a"])"));
    EXPECT_EQ(HiddenMessageStore::load(user, room), (QSet<QString>{"$a", "$b"}));
    EXPECT_TRUE(HiddenMessageStore::load(user, QStringLiteral("!other:hs")).isEmpty());

    // This text is not a JSON array. load returns an empty set and does not try to pick ids out of
    // it.
    prefs.store().setString(HiddenMessageStore::key(user, room), QStringLiteral("$a,$b"));
    EXPECT_TRUE(HiddenMessageStore::load(user, room).isEmpty());
}

} // namespace
} // namespace tessaly::features::chat

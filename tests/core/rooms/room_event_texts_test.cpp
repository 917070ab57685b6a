/*
 * Builds stored events by hand and checks the Vietnamese texts, notice kinds, notification bodies
 * and previous contents that are derived from them. What a membership event means depends on its
 * content, on the content before it and on whether sender and target are the same user, so most
 * tests vary those three. The previous content reaches the functions inside the event or as a
 * separate inferred argument, and the inference itself is tested on lists of events. The fixture
 * remembers a name for @a:x alone; other names have to come from the contents, a room or the user
 * ID.
 */
#include "core/rooms/room_event_texts.h"
#include "platform/matrix/room.h"
#include "tests/core/rooms/synced_rooms.h"
#include "tests/core/rooms/viewer_fixture.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::StoredEvent;

// The viewer passed to the formatting calls. An event sent by this ID is told with "Bạn" instead
// of a name, so table rows that expect a name use other senders.
const QString kOwnUser = QStringLiteral("@me:x");

// The target becomes the state key, and equal sender and target mean that members changed their
// own state. The timestamp is 1 in each event, so tests about order rely on list positions. A null
// prevContent leaves unsignedData without the key, which is the case the inference exists for.
StoredEvent member(const std::string& sender, const std::string& target, Json content, Json prevContent = nullptr,
                   const std::string& id = "$e")
{
    StoredEvent event{id, "m.room.member", sender, 1, target, std::move(content)};
    if (!prevContent.is_null())
        event.unsignedData = Json{{"prev_content", std::move(prevContent)}};
    return event;
}

// A null name leaves displayname out, which differs from an empty or blank one: the table has a
// row for a name that was missing before and another for two blank names that differ.
Json joinedAs(const char* name)
{
    Json content{{"membership", "join"}};
    if (name)
        content["displayname"] = name;
    return content;
}

// Gives the tests a viewer whose remembered identities hold one entry, so that a sender without a
// name in its event can still be named.
class RoomEventTextsTest : public testing::ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        // Events sent by @a:x carry no name of that sender, so "Anh" in an expected text can only
        // come from this entry. It is added after the base set-up has run.
        identities().remember(std::nullopt, QStringLiteral("Anh"), QStringLiteral("@a:x"));
    }
};

TEST(UndecryptedTextTest, TellsDecryptionFailuresFromBodies)
{
    // An empty text counts as a failure too. The other samples cover the marker with asterisks, a
    // Vietnamese notice and several error wordings.
    for (const char* failure : {"", "** UNABLE TO DECRYPT: no key **", "Chưa thể giải mã tin nhắn",
                                "The sender has not sent us the keys", "m.megolm.v1 session missing", "OlmError: bad message",
                                "Failed decrypting", "Invalid MAC", "unknown inbound session id"})
        EXPECT_TRUE(isUndecryptedText(QString::fromUtf8(failure))) << failure;
    // These share words with the failures above, "giải mã" and "megolm", but are ordinary
    // messages. A check for those words alone would hide them from the reader.
    for (const char* body : {"xin chào", "giải mã xong", "megolm là gì?"})
        EXPECT_FALSE(isUndecryptedText(QString::fromUtf8(body))) << body;
}

// One row of the membership table: an event, the text it must give and the kind of notice it must
// be. The label is printed when a row fails.
struct MembershipCase {
    const char* what;
    StoredEvent event;
    const char* text;
    SystemNoticeKind kind;
};

TEST_F(RoomEventTextsTest, DescribesEveryMembershipChange)
{
    const Json tam = joinedAs("Tâm");
    // Carries no display name, so a row that uses it can say "Tâm" only by taking the name from
    // the previous content. With no previous content the name falls back to the local part, "t"
    // for @t:x.
    const Json left{{"membership", "leave"}};
    const Json tamLeft{{"membership", "leave"}, {"displayname", "Tâm"}};
    const Json tamInvited{{"membership", "invite"}, {"displayname", "Tâm"}};
    const Json tamBanned{{"membership", "ban"}, {"displayname", "Tâm"}};
    const std::string t = "@t:x", a = "@a:x";
    // The same change reads differently by sender: from join to leave is "left" and joinLeave when
    // @t:x sends it, but "removed" and other when @a:x does. From join to join the contents are
    // compared: Tâm to Tú names the actor by the old name, a first name uses the new one, and
    // equal contents give an empty text. The names "  " and "" both count as blank, yet they
    // differ, so that row is still a display name change.
    const std::vector<MembershipCase> cases{
        {"accepted an invitation", member(t, t, tam, tamInvited), "Tâm đã chấp nhận lời mời và tham gia nhóm",
         SystemNoticeKind::joinLeave},
        {"joined after leaving", member(t, t, tam, tamLeft), "Tâm đã tham gia nhóm", SystemNoticeKind::joinLeave},
        {"joined without a previous state", member(t, t, tam), "Tâm đã tham gia nhóm", SystemNoticeKind::joinLeave},
        {"joined again, nothing changed", member(t, t, tam, tam), "", SystemNoticeKind::other},
        {"a new avatar", member(t, t, Json{{"membership", "join"}, {"displayname", "Tâm"}, {"avatar_url", "mxc://x/new"}}, tam),
         "Tâm đã cập nhật ảnh đại diện", SystemNoticeKind::avatarChange},
        {"renamed", member(t, t, joinedAs("Tú"), tam), "Tâm đã đổi tên hiển thị thành Tú", SystemNoticeKind::displayNameChange},
        {"named for the first time", member(t, t, joinedAs("Tú"), joinedAs(nullptr)), "Tú đã đặt tên hiển thị thành Tú",
         SystemNoticeKind::displayNameChange},
        {"name removed", member(t, t, joinedAs(nullptr), tam), "Tâm đã xoá tên hiển thị", SystemNoticeKind::displayNameChange},
        {"blank names that differ", member(t, t, joinedAs("  "), joinedAs("")), "t đã cập nhật tên hiển thị",
         SystemNoticeKind::displayNameChange},
        {"invited by another", member(a, t, tamInvited), "Anh đã mời Tâm vào nhóm", SystemNoticeKind::other},
        {"invited, not by another", member(t, t, tamInvited), "Tâm đã được mời vào nhóm", SystemNoticeKind::other},
        {"invitation withdrawn", member(a, t, left, tamInvited), "Anh đã thu hồi lời mời của Tâm", SystemNoticeKind::other},
        {"invitation declined", member(t, t, left, tamInvited), "Tâm đã từ chối lời mời vào nhóm", SystemNoticeKind::other},
        {"unbanned", member(a, t, left, tamBanned), "Anh đã gỡ chặn cho Tâm", SystemNoticeKind::other},
        {"left after a ban, not by another", member(t, t, left, tamBanned), "Tâm đã rời khỏi nhóm", SystemNoticeKind::other},
        {"removed", member(a, t, left, tam), "Anh đã xóa Tâm khỏi nhóm", SystemNoticeKind::other},
        {"left", member(t, t, left, tam), "Tâm đã rời khỏi nhóm", SystemNoticeKind::joinLeave},
        {"left without a previous state", member(t, t, left), "t đã rời khỏi nhóm", SystemNoticeKind::joinLeave},
        {"banned by another", member(a, t, Json{{"membership", "ban"}}, tam), "Anh đã chặn Tâm khỏi nhóm",
         SystemNoticeKind::other},
        {"banned, not by another", member(t, t, Json{{"membership", "ban"}}, tam), "Tâm đã bị chặn khỏi nhóm",
         SystemNoticeKind::other},
        {"knocked", member(t, t, Json{{"membership", "knock"}, {"displayname", "Tâm"}}), "Tâm đã gửi yêu cầu tham gia nhóm",
         SystemNoticeKind::other},
        {"an unknown membership", member(t, t, Json{{"displayname", "Tâm"}}), "Tâm đã cập nhật trạng thái thành viên",
         SystemNoticeKind::other},
    };
    for (const MembershipCase& c : cases) {
        EXPECT_EQ(formatMembershipChange(c.event, std::nullopt, kOwnUser), QString::fromUtf8(c.text)) << c.what;
        // The general description must agree with the membership text word for word, the empty
        // text included.
        EXPECT_EQ(eventDescription(c.event, std::nullopt, kOwnUser), QString::fromUtf8(c.text)) << c.what;
        EXPECT_EQ(membershipNoticeKind(c.event, std::nullopt), c.kind) << c.what;
    }
}

TEST_F(RoomEventTextsTest, NamesTheActorByOwnUserNameOrFallback)
{
    const Json invited{{"membership", "invite"}, {"displayname", "Tâm"}};
    EXPECT_EQ(formatMembershipChange(member("@me:x", "@t:x", invited), std::nullopt, kOwnUser),
              QStringLiteral("Bạn đã mời Tâm vào nhóm"));
    // The local part "t" served as a name above, but "x=y" does not, so a generic word stands in.
    // It differs by role: "Một thành viên" for the one who acts, "Thành viên" for the one acted
    // on.
    EXPECT_EQ(formatMembershipChange(member("@x=y:x", "@t:x", invited), std::nullopt, kOwnUser),
              QStringLiteral("Một thành viên đã mời Tâm vào nhóm"));
    EXPECT_EQ(formatMembershipChange(member("@a:x", "@t=u:x", Json{{"membership", "invite"}}), std::nullopt, kOwnUser),
              QStringLiteral("Anh đã mời Thành viên vào nhóm"));

    // With the room at hand, the same sender is named from its member state there, so the generic
    // word is used only when that source is missing too.
    testing::SyncedRooms rooms;
    const auto room = rooms.sync("!r:x", Json{{"state", {{"events", {testing::memberEvent("$m", "@x=y:x", joinedAs("Xuân"))}}}}});
    EXPECT_EQ(formatMembershipChange(member("@x=y:x", "@t:x", invited), std::nullopt, kOwnUser, &room),
              QStringLiteral("Xuân đã mời Tâm vào nhóm"));
}

TEST_F(RoomEventTextsTest, AMemberEventWithoutPreviousContentIsReadFromTheInferredOne)
{
    // The event has no previous content of its own. Without the inferred one, this would read as a
    // join instead of a change from Tâm to Tú.
    const StoredEvent renamed = member("@t:x", "@t:x", joinedAs("Tú"));
    const Json inferred = joinedAs("Tâm");
    EXPECT_EQ(formatMembershipChange(renamed, inferred, kOwnUser), QStringLiteral("Tâm đã đổi tên hiển thị thành Tú"));
    EXPECT_EQ(membershipNoticeKind(renamed, inferred), SystemNoticeKind::displayNameChange);

    // What the event says of its previous state wins over the inference.
    const StoredEvent explicitPrev = member("@t:x", "@t:x", joinedAs("Tú"), Json{{"membership", "invite"}});
    EXPECT_EQ(formatMembershipChange(explicitPrev, inferred, kOwnUser),
              QStringLiteral("Tú đã chấp nhận lời mời và tham gia nhóm"));
    // The previous content may also sit inside the content itself. It still wins: leave to join is
    // joinLeave, where the inferred join would have made it a display name change.
    StoredEvent inContent = member("@t:x", "@t:x", joinedAs("Tú"));
    inContent.content["prev_content"] = Json{{"membership", "leave"}};
    EXPECT_EQ(membershipNoticeKind(inContent, inferred), SystemNoticeKind::joinLeave);
}

TEST_F(RoomEventTextsTest, OnlyAMemberWhoWasNotInTheRoomGetsAJoinBanner)
{
    // With nothing known about the previous state, a join is announced as a new arrival.
    EXPECT_EQ(membershipNotificationBody(member("@t:x", "@t:x", joinedAs("Tú")), std::nullopt, kOwnUser),
              QStringLiteral("Tú đã tham gia nhóm"));
    EXPECT_EQ(membershipNotificationBody(member("@t:x", "@t:x", joinedAs("Tú")), Json{{"membership", "invite"}}, kOwnUser),
              QStringLiteral("Tú đã chấp nhận lời mời và tham gia nhóm"));
    // A name change of a member who was in already, told by the event or by the inference.
    EXPECT_EQ(membershipNotificationBody(member("@t:x", "@t:x", joinedAs("Tú"), joinedAs("Tâm")), std::nullopt, kOwnUser),
              std::nullopt);
    EXPECT_EQ(membershipNotificationBody(member("@t:x", "@t:x", joinedAs("Tú")), joinedAs("Tâm"), kOwnUser), std::nullopt);
    // A departure gives no body at all, which is nullopt and not an empty string.
    EXPECT_EQ(membershipNotificationBody(member("@t:x", "@t:x", Json{{"membership", "leave"}}), std::nullopt, kOwnUser),
              std::nullopt);
}

// The result is keyed by event ID and holds an entry only for member events whose previous content
// had to be worked out.
TEST(InferPrevContentTest, RebuildsPreviousMemberContentsFromLoadedAndIncomingEvents)
{
    const StoredEvent first = member("@t:x", "@t:x", joinedAs("Tâm"), nullptr, "$1");
    const StoredEvent message{"$2", "m.room.message", "@t:x", 2, std::nullopt, Json{{"body", "chào"}}};
    const StoredEvent renamed = member("@t:x", "@t:x", joinedAs("Tú"), nullptr, "$3");
    const StoredEvent explicitPrev = member("@t:x", "@t:x", joinedAs("Tú"), joinedAs("Tú"), "$4");
    const StoredEvent other = member("@o:x", "@o:x", joinedAs("Oanh"), nullptr, "$5");
    StoredEvent replacing = member("@t:x", "@t:x", joinedAs("Tiến"), nullptr, "$6");
    // Points at $1, although $3 and $4 changed the same member later. Taking the last seen content
    // would give "Tú" instead of "Tâm".
    replacing.unsignedData = Json{{"replaces_state", "$1"}};

    // The list runs from newest to oldest. Read from its end, $1 sets Tâm, the message is passed
    // over and $3 gets Tâm as its previous content. $3 is listed twice, and the second copy must
    // not replace that with its own "Tú".
    const InferredPrevContent known =
        inferMissingMembershipPrevContent({replacing, other, explicitPrev, renamed, message, renamed, first});
    EXPECT_EQ(known.value(QStringLiteral("$3")), joinedAs("Tâm"));
    EXPECT_FALSE(known.contains(QStringLiteral("$1"))) << "nothing came before it";
    EXPECT_FALSE(known.contains(QStringLiteral("$4"))) << "it carries its own";
    EXPECT_FALSE(known.contains(QStringLiteral("$5"))) << "another member";
    EXPECT_EQ(known.value(QStringLiteral("$6")), joinedAs("Tâm")) << "the state it replaces, not the last seen";

    // A new event lands before the first known event that follows it.
    const StoredEvent arrived = member("@t:x", "@t:x", joinedAs("Tín"), nullptr, "$n");
    // The loaded list is newest first, but the incoming one is oldest first. The member's names
    // therefore run Tâm, Tín, Tú: $n follows $1, and $3 now follows $n instead of $1.
    const InferredPrevContent merged = inferMissingMembershipPrevContent({renamed, message, first}, {arrived, renamed});
    EXPECT_EQ(merged.value(QStringLiteral("$n")), joinedAs("Tâm"));
    EXPECT_EQ(merged.value(QStringLiteral("$3")), joinedAs("Tín"));
}

TEST_F(RoomEventTextsTest, DescribesNonMessageEvents)
{
    // Each event comes from @a:x, hence "Anh" in the texts that name an actor. The state key is
    // the empty string, also for types such as stickers and calls.
    const auto sent = [](const std::string& type, Json content) {
        return StoredEvent{"$x", type, "@a:x", 1, std::string(), std::move(content)};
    };
    // The room name is trimmed before it is quoted, so " Dự án " gives "Dự án". A missing name or
    // an empty topic gives a sentence without quotes. Power levels stand for a type with no text,
    // which yields an empty string.
    const std::vector<std::pair<StoredEvent, const char*>> cases{
        {sent("m.room.create", Json::object()), "🎉 Nhóm trò chuyện đã được tạo"},
        {sent("m.room.name", {{"name", " Dự án "}}), "Anh đã đổi tên nhóm thành \"Dự án\""},
        {sent("m.room.name", Json::object()), "Anh đã đổi tên nhóm"},
        {sent("m.room.avatar", {{"url", "mxc://x/a"}}), "Anh đã cập nhật ảnh đại diện nhóm"},
        {sent("m.room.topic", {{"topic", "Việc tuần"}}), "Anh đã đổi chủ đề nhóm thành \"Việc tuần\""},
        {sent("m.room.topic", {{"topic", ""}}), "Anh đã cập nhật chủ đề nhóm"},
        {sent("m.room.encryption", {{"algorithm", "m.megolm.v1.aes-sha2"}}), "🔒 Anh đã bật mã hóa đầu cuối E2EE"},
        {sent("m.sticker", Json::object()), "✨ Nhãn dán"},
        {sent("m.call.invite", Json::object()), "📞 Cuộc gọi thoại/video"},
        {sent("m.call.answer", Json::object()), "📞 Đã trả lời cuộc gọi"},
        {sent("m.call.reject", Json::object()), "📞 Cuộc gọi bị từ chối"},
        {sent("m.call.hangup", Json::object()), "📞 Cuộc gọi đã kết thúc"},
        {sent("org.matrix.msc3401.call.member", Json::object()), "📞 Cuộc gọi nhóm"},
        {sent("m.reaction", Json::object()), "\u2764\uFE0F Bày tỏ cảm xúc"},
        {sent("m.room.power_levels", Json::object()), ""},
    };
    for (const auto& [event, text] : cases)
        EXPECT_EQ(eventDescription(event, std::nullopt, kOwnUser), QString::fromUtf8(text)) << event.type;
}

} // namespace
} // namespace tessaly::core

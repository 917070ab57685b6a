/*
 * Checks the rules behind the room tools by calling free functions on plain values, without a
 * window or a controller. The tests mostly run a table of cases through a function and print the
 * case's text, id or level when one fails. Small builders make the profiles and messages, and the
 * two idsOf overloads cut result lists down to ids, so that one comparison checks both who is
 * listed and in what order. Many expected values are the Vietnamese texts of the interface, so a
 * change of wording there has to be repeated here.
 */
#include "features/chat/room_header/pinned_messages.h"
#include "features/chat/room_tools/group_creation_rules.h"
#include "features/chat/room_tools/member_candidates.h"
#include "features/chat/room_tools/room_archive_rules.h"
#include "features/chat/room_tools/room_settings_rules.h"

#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using core::MatrixProfile;
using core::PeerAvailabilityStatus;
using namespace Qt::StringLiterals;

// With only an id given the display name stays nullopt, which is not the same as an empty string;
// the search rows without a name depend on that.
MatrixProfile colleague(const QString& userId, std::optional<QString> name = std::nullopt)
{
    return MatrixProfile{.userId = userId, .displayName = std::move(name)};
}

// Keeps order and duplicates, so a wrongly sorted list or a person listed twice fails the
// comparison.
QStringList idsOf(const QList<MatrixProfile>& profiles)
{
    QStringList ids;
    for (const MatrixProfile& profile : profiles)
        ids.append(profile.userId);
    return ids;
}

// The same reduction for candidates; a test that cares about names or the member mark has to check
// those fields itself.
QStringList idsOf(const std::vector<MemberCandidate>& candidates)
{
    QStringList ids;
    for (const MemberCandidate& candidate : candidates)
        ids.append(candidate.userId);
    return ids;
}

TEST(GroupCreationRulesTest, TheSuggestedNameNamesTheFirstThreePickedAndCountsTheRest)
{
    // Three names are written out and the rest counted: five picked give 5 - 3 = "(+2)", and four
    // is the smallest number that gets a count. "Lan - Kế toán" contributes only "Lan", the part
    // before the dash. With nobody picked the general name is used.
    const struct {
        QList<MatrixProfile> selected;
        QString expected;
    } cases[] = {
        {{}, u"Nhóm làm việc mới"_s},
        {{colleague(u"@lan:hs"_s, u"Lan - Kế toán"_s), colleague(u"@minh:hs"_s, u"Minh"_s)}, u"Nhóm: Lan, Minh"_s},
        {{colleague(u"@a:hs"_s, u"A"_s), colleague(u"@b:hs"_s, u"B"_s), colleague(u"@c:hs"_s, u"C"_s),
          colleague(u"@d:hs"_s, u"D"_s), colleague(u"@e:hs"_s, u"E"_s)},
         u"Nhóm: A, B, C (+2)"_s},
        {{colleague(u"@a:hs"_s, u"A"_s), colleague(u"@b:hs"_s, u"B"_s), colleague(u"@c:hs"_s, u"C"_s),
          colleague(u"@d:hs"_s, u"D"_s)},
         u"Nhóm: A, B, C (+1)"_s},
        // A name that is only a dash part leaves nothing of its own.
        {{colleague(u"@x:hs"_s, u"- Phòng"_s)}, u"Nhóm làm việc mới"_s},
    };
    for (const auto& [selected, expected] : cases)
        EXPECT_EQ(suggestedGroupName(selected), expected) << expected.toStdString();
}

TEST(GroupCreationRulesTest, CandidatesJoinTheDirectoryAndTheSearchWithoutTheOwnUser)
{
    // The directory is out of order and contains the own user, so a result that is merely passed
    // through fails. @tuan is in both lists under different names, which tests the merge.
    const QList<MatrixProfile> directory{colleague(u"@me:hs"_s, u"Tôi"_s), colleague(u"@tuan:hs"_s, u"Tuấn Anh"_s),
                                         colleague(u"@binh:hs"_s, u"Bình"_s), colleague(u"@an:hs"_s, u"An"_s)};
    QList<MatrixProfile> search{colleague(u"@me:hs"_s), colleague(u"@tuan:hs"_s, u"Tuan (server)"_s),
                                colleague(u"@anh2:hs"_s, u"Ánh"_s)};

    // The search rows are passed in here too, yet @anh2 must not appear, because an empty query
    // leaves them out.
    EXPECT_EQ(idsOf(groupCandidates(directory, search, u"@me:hs"_s, u""_s)),
              (QStringList{u"@an:hs"_s, u"@binh:hs"_s, u"@tuan:hs"_s}))
        << "an empty query lists the directory alone, by folded name";

    // The blanks around the query are dropped and "tuan" finds "Tuấn Anh" without its accents.
    // @anh2 is kept although neither its name nor its id contains "tuan", so rows from the search
    // are not filtered a second time. "Ánh" then sorts before "Tuấn Anh".
    const QList<MatrixProfile> found = groupCandidates(directory, search, u"@me:hs"_s, u"  tuan "_s);
    EXPECT_EQ(idsOf(found), (QStringList{u"@anh2:hs"_s, u"@tuan:hs"_s}));
    EXPECT_EQ(found[1].displayName, u"Tuấn Anh"_s) << "the directory's data wins over the search's";

    // The query runs across the colon, so the match has to cover the server part of the id and not
    // just the account name.
    EXPECT_EQ(idsOf(groupCandidates(directory, {}, u"@me:hs"_s, u"binh:h"_s)), (QStringList{u"@binh:hs"_s}))
        << "the id matches without its @";
}

TEST(MemberCandidatesTest, LocalHitsMatchNamesWithoutAccentsAndIdsInLowerCase)
{
    // Lan would stand between Bảo and Phạm Thu by name alone. She goes last because she is already
    // a member, which shows that membership is compared before the name.
    std::vector<MemberCandidate> known{{.userId = u"@nv3865:hs"_s, .displayName = u"Phạm Thu"_s},
                                       {.userId = u"@lan:hs"_s, .displayName = u"Lan"_s, .alreadyMember = true},
                                       {.userId = u"@Bao:hs"_s, .displayName = u"Bảo"_s}};
    sortMemberCandidates(known);
    EXPECT_EQ(idsOf(known), (QStringList{u"@Bao:hs"_s, u"@nv3865:hs"_s, u"@lan:hs"_s}))
        << "people not yet in the room first, members last";
    // One query for each way to match: "pham" by name without accents, "nv38" by part of an id,
    // and "bao:" by id only, since no name has a colon. The last one also needs the capital in
    // @Bao lowered.
    EXPECT_EQ(idsOf(localMemberHits(known, u"pham"_s)), (QStringList{u"@nv3865:hs"_s}));
    EXPECT_EQ(idsOf(localMemberHits(known, u"nv38"_s)), (QStringList{u"@nv3865:hs"_s}));
    EXPECT_EQ(idsOf(localMemberHits(known, u"bao:"_s)), (QStringList{u"@Bao:hs"_s}));
}

TEST(MemberCandidatesTest, DirectoryHitsSkipTheOwnUserAndLocalHitsAndNameTheNameless)
{
    // Five rows, each with its own fate: the own user, someone already among the local hits, a
    // person without a name, a person already in the room, and a row without an id. Only the third
    // and fourth may come out.
    const nlohmann::ordered_json answer = nlohmann::ordered_json::parse(R"({"results": [
        {"user_id": "@me:hs", "display_name": "Tôi"},
        {"user_id": "@lan:hs", "display_name": "Lan"},
        {"user_id": "@quang:hs"},
        {"user_id": "@ha:hs", "display_name": "Hà", "avatar_url": "mxc://hs/ha"},
        {"display_name": "no id"}]})");
    const std::vector<MemberCandidate> local{{.userId = u"@lan:hs"_s, .displayName = u"Lan"_s}};
    // The third argument holds the ids of people already in the room. Such a person is still
    // returned, but marked, whereas one found in the local hits is dropped.
    const std::vector<MemberCandidate> hits = directoryMemberHits(answer, local, {u"@ha:hs"_s}, u"@me:hs"_s);
    ASSERT_EQ(idsOf(hits), (QStringList{u"@quang:hs"_s, u"@ha:hs"_s}));
    // Without a display name, the account part of "@quang:hs" serves as the name.
    EXPECT_EQ(hits[0].displayName, u"quang"_s);
    EXPECT_TRUE(hits[1].alreadyMember);
    EXPECT_EQ(hits[1].avatarUrl, u"mxc://hs/ha"_s);
    // A "results" that is a number and not an array has to give an empty list, not an exception.
    EXPECT_TRUE(directoryMemberHits(nlohmann::ordered_json::parse(R"({"results": 3})"), {}, {}, u"@me:hs"_s).empty());
}

TEST(MemberCandidatesTest, ATypedAccountBecomesAFullIdOfTheDefaultServer)
{
    // The default server is added only where none was typed: " @nv123 " loses its blanks and
    // becomes "@nv123:corp.example", while "@lan:other.example" keeps its own server.
    const struct {
        QString typed;
        QString userId;
        QString name;
    } cases[] = {
        {u"nv123"_s, u"@nv123:corp.example"_s, u"nv123"_s},
        {u" @nv123 "_s, u"@nv123:corp.example"_s, u"nv123"_s},
        {u"@lan:other.example"_s, u"@lan:other.example"_s, u"lan"_s},
    };
    for (const auto& [typed, userId, name] : cases) {
        EXPECT_EQ(typedInviteUserId(typed, u"corp.example"_s), userId);
        // Takes the expected id, not the result of the line before, so a fault in one function
        // does not hide or cause a failure in the other.
        EXPECT_EQ(typedInviteName(userId), name);
    }
}

TEST(RoomSettingsRulesTest, TheRoleFollowsThePowerLevelAndDecidesTheRows)
{
    // 49 and 50 lie on either side of the step from member to deputy, and 100 gives the leader.
    // The direct case uses level 100 on purpose: being direct decides the role before the level
    // does, and leaves two rows in place of seven.
    const struct {
        bool direct;
        int level;
        bool canEdit;
        RoomRole role;
        std::vector<bool> allowed;
    } cases[] = {
        {true, 100, false, RoomRole::direct, {true, true}},
        {false, 0, false, RoomRole::member, {true, true, false, false, false, false, false}},
        {false, 49, false, RoomRole::member, {true, true, false, false, false, false, false}},
        {false, 50, true, RoomRole::deputy, {true, true, true, true, true, true, false}},
        {false, 100, true, RoomRole::leader, {true, true, true, true, true, true, true}},
    };
    for (const auto& [direct, level, canEdit, role, allowed] : cases) {
        EXPECT_EQ(roomRoleOf(direct, level), role) << level;
        const std::vector<RoomPermissionRow> rows = roomPermissionRows(direct, level, canEdit);
        // Has to stop the test on a difference, since the loop below indexes the expected list by
        // the size of the actual rows.
        ASSERT_EQ(rows.size(), allowed.size()) << level;
        for (std::size_t index = 0; index < rows.size(); ++index)
            EXPECT_EQ(rows[index].allowed, allowed[index]) << level << " row " << index;
    }
    // For a plain member, row 2 is one that opens to a deputy and row 6 one that opens only to the
    // leader, so their texts must name different people.
    const std::vector<RoomPermissionRow> member = roomPermissionRows(false, 0, false);
    EXPECT_EQ(member[2].whoMay, u"Trưởng/Phó nhóm"_s);
    EXPECT_EQ(member[6].whoMay, u"Chỉ Trưởng nhóm"_s);
    EXPECT_TRUE(roomRoleBadge(RoomRole::direct).isEmpty());
    EXPECT_EQ(roomRoleBadge(RoomRole::deputy), u"🛡️ Bạn là Phó nhóm (Quản trị viên)"_s);
    // Only the start of each note is compared; the rest of the sentence can be reworded without
    // touching this test.
    EXPECT_TRUE(roomGeneralNote(RoomRole::member, false).startsWith(u"👤 Bạn là Thành viên"_s));
    EXPECT_TRUE(roomGeneralNote(RoomRole::deputy, true).startsWith(u"🛡️ Bạn là Phó nhóm"_s));
    EXPECT_TRUE(roomGeneralNote(RoomRole::leader, true).startsWith(u"👑 Bạn là Trưởng nhóm"_s));
}

// The file name and media address stay unset unless given, which lets a case have a body but no
// file name. The fixed sender "Lan" is relied on by the test of the archive's links.
core::TimelineMessage message(const QString& eventId, core::MessageType type, const QString& body = {},
                              std::optional<QString> filename = std::nullopt,
                              std::optional<QString> mediaUrl = std::nullopt)
{
    core::TimelineMessage shown;
    shown.eventId = eventId;
    shown.type = type;
    shown.body = body;
    shown.filename = std::move(filename);
    shown.mediaUrl = std::move(mediaUrl);
    shown.senderName = u"Lan"_s;
    return shown;
}

TEST(RoomArchiveRulesTest, EachMessageGoesToTheTabItsKindAndNameSay)
{
    using core::MessageType;
    // Kind alone does not decide: $1 and $3 are text messages that count as documents by their
    // names, and $7 is a file message that counts as a video by its ending, in capitals.
    const struct {
        core::TimelineMessage shown;
        bool media;
        bool file;
    } cases[] = {
        {message(u"$1"_s, MessageType::text, u"bao-cao.docx"_s, u"bao-cao.docx"_s, u"mxc://hs/1"_s), false, true},
        {message(u"$2"_s, MessageType::file, u"scan.bin"_s, u"scan.bin"_s, u"mxc://hs/2"_s), true, false},
        {message(u"$3"_s, MessageType::text, u"hợp đồng.pdf"_s), false, true},
        {message(u"$4"_s, MessageType::text, u"xem https://a.example/x"_s), false, false},
        {message(u"$5"_s, MessageType::audio, u"voice.ogg"_s, u"voice.ogg"_s, u"mxc://hs/5"_s), false, false},
        {message(u"$6"_s, MessageType::image, u"x"_s), true, false},
        {message(u"$7"_s, MessageType::file, u"clip.MOV"_s, u"clip.MOV"_s), true, false},
    };
    for (const auto& [shown, media, file] : cases) {
        // The two answers are checked separately because both can be false, as for the plain link
        // $4 and the voice message $5.
        EXPECT_EQ(archiveIsImageOrVideo(shown), media) << shown.eventId.toStdString();
        EXPECT_EQ(archiveIsDocumentOrFile(shown), file) << shown.eventId.toStdString();
    }
    // The badge is the last ending in capitals, cut to four letters: "markdown" gives "MARK" and
    // "a.tar.gz" gives "GZ". A name without a dot gets "FILE".
    for (const auto& [name, badge] : {std::pair{u"notes.markdown"_s, u"MARK"_s}, std::pair{u"README"_s, u"FILE"_s},
                                      std::pair{u"a.tar.gz"_s, u"GZ"_s}})
        EXPECT_EQ(archiveFileBadge(name), badge);
    // Valid tabs run from 0 to 4, and a number outside is moved to the nearer end.
    EXPECT_EQ(clampArchiveTab(7), 4);
    EXPECT_EQ(clampArchiveTab(-1), 0);
    // A poll without votes gives 0 and must not divide by zero. The other two pin the rounding to
    // the nearest whole: 33.3 becomes 33 and 66.7 becomes 67, where cutting off would give 66.
    EXPECT_EQ(archiveVotePercent(0, 0), 0);
    EXPECT_EQ(archiveVotePercent(1, 3), 33);
    EXPECT_EQ(archiveVotePercent(2, 3), 67);
}

TEST(RoomArchiveRulesTest, LinksComeNewestFirstOnePerMatchAndTheTimelineCopyWins)
{
    // One body with two links has to give two rows. The ">" ends the second address, just as the
    // quotation mark ends the one in the newer message.
    core::TimelineMessage older = message(u"$old"_s, core::MessageType::text, u"https://a.example/1 và http://b.example/2>x"_s);
    older.timestamp = QDateTime::fromSecsSinceEpoch(100);
    core::TimelineMessage newer = message(u"$new"_s, core::MessageType::text, u"https://c.example/\"q\""_s);
    newer.timestamp = QDateTime::fromSecsSinceEpoch(200);
    // Holds a proper link, so only its redaction can keep it out of the result.
    core::TimelineMessage gone = message(u"$gone"_s, core::MessageType::text, u"https://d.example"_s);
    gone.isRedacted = true;
    // Has the id of the older message and is passed in the other list, so its two links must count
    // once: 2 from here and 1 from the newer message make 3, not 5.
    core::TimelineMessage edited = older;
    edited.body = u"https://a.example/1 và http://b.example/2>x"_s;
    // The newer message comes first by its timestamp, 200 against 100. Links of the same message
    // keep the order they have in the text.
    const RoomArchive archive = buildRoomArchive({older, gone}, {newer, edited});
    ASSERT_EQ(archive.links.size(), 3u);
    EXPECT_EQ(archive.links[0].url, u"https://c.example/"_s);
    EXPECT_EQ(archive.links[1].url, u"https://a.example/1"_s);
    EXPECT_EQ(archive.links[2].url, u"http://b.example/2"_s);
    EXPECT_EQ(archive.links[1].eventId, u"$old"_s);
    EXPECT_EQ(archive.links[2].senderName, u"Lan"_s);
}

TEST(PinnedMessagesRulesTest, ACardSummarisesTheMessageByItsKind)
{
    using core::MessageType;
    // An empty poll: the card is expected to show the general poll label and not the body "?".
    core::TimelineMessage poll = message(u"$p"_s, MessageType::poll, u"?"_s);
    poll.poll = core::MatrixPoll{};
    // Keeps its body, so the test fails if a recalled message's text reaches the card.
    core::TimelineMessage redacted = message(u"$r"_s, MessageType::text, u"x"_s);
    redacted.isRedacted = true;
    // A file without a name gets a general label and its body "x" is ignored. Text is trimmed, and
    // a text of blanks only falls back to the label for attachments, so no card is left empty.
    const struct {
        core::TimelineMessage shown;
        QString text;
    } cases[] = {
        {message(u"$f"_s, MessageType::file, u"x"_s), u"📎 Tệp đính kèm"_s},
        {message(u"$g"_s, MessageType::file, u"x"_s, u"hop-dong.pdf"_s), u"📎 hop-dong.pdf"_s},
        {poll, u"📊 [Bình chọn]"_s},
        {redacted, u"Tin nhắn đã được thu hồi"_s},
        {message(u"$a"_s, MessageType::audio), u"🎤 [Tin nhắn thoại]"_s},
        {message(u"$t"_s, MessageType::text, u"  Họp lúc 9h \n"_s), u"Họp lúc 9h"_s},
        {message(u"$e"_s, MessageType::text, u"   "_s), u"[Nội dung đính kèm]"_s},
    };
    for (const auto& [shown, text] : cases)
        EXPECT_EQ(pinnedCardText(shown), text) << shown.eventId.toStdString();
    // The sender's name is just the raw id here. The card then shows the account part, without the
    // "@" and the server, and a dot inside it stays.
    core::TimelineMessage raw = message(u"$s"_s, MessageType::text);
    raw.senderName = u"@lan.nguyen:hs"_s;
    raw.senderId = u"@lan.nguyen:hs"_s;
    EXPECT_EQ(pinnedSenderName(raw), u"lan.nguyen"_s);
}

} // namespace
} // namespace tessaly::features::chat

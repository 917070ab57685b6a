/*
 * Pins the rules for handing AI output to a chat room: how new text joins an existing draft, which
 * rooms the picker offers, how it searches and closes, and what the third-party notice stores and
 * says. The picker controller keeps the full room list, narrows it on setQuery and reports the end
 * of the dialog once through finished, after which chosen holds the room. Row numbers given to
 * pick refer to the narrowed list.
 */
#include "features/ai/services/room_draft_prefill.h"
#include "features/ai/widgets/ai_room_picker.h"
#include "features/ai/widgets/ai_third_party_notice.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

// The defaults describe a room the picker accepts, so a test spells out membership or space only
// when the room should be left out.
core::RoomInfo roomInfo(const char* id, const char* name, const char* membership = "join", bool space = false)
{
    core::RoomInfo room;
    room.roomId = QString::fromUtf8(id);
    room.name = QString::fromUtf8(name);
    room.membership = QString::fromUtf8(membership);
    room.isSpace = space;
    return room;
}

QStringList idsOf(const std::vector<core::RoomInfo>& rooms)
{
    QStringList ids;
    for (const core::RoomInfo& room : rooms)
        ids.append(room.roomId);
    return ids;
}

TEST(AiRoomDraftRulesTest, TheAddedTextFollowsTheDraftAfterOneEmptyLine)
{
    struct Case {
        const char* name;
        const char* existing;
        const char* added;
        const char* merged;
    };
    // The draft loses whitespace only at its end, the added text at both ends, and the two are
    // joined by "\n\n" only when neither is blank. That keeps an indented draft as typed and
    // avoids leading or trailing empty lines when one side is missing.
    const Case cases[] = {
        {"no draft", "", "  Xin chào \n", "Xin chào"},
        {"trailing spaces and breaks dropped", "Bản nháp  \n\n \t", "\nThêm", "Bản nháp\n\nThêm"},
        {"a blank draft is replaced", " \n\t ", "Mới", "Mới"},
        {"nothing added keeps the draft", "Giữ\n ", "   ", "Giữ"},
        {"leading space of the draft kept", "  thụt lề", "b", "  thụt lề\n\nb"},
        {"both empty", "", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mergeDraftText(QString::fromUtf8(c.existing), QString::fromUtf8(c.added)), QString::fromUtf8(c.merged))
            << c.name;
}

TEST(AiRoomDraftRulesTest, ThePickerOffersJoinedRoomsThatAreNoSpacesInTheirOrder)
{
    const std::vector<core::RoomInfo> rooms = {
        roomInfo("!b", "Bếp"), roomInfo("!invite", "Mời", "invite"), roomInfo("!space", "Không gian", "join", true),
        roomInfo("!left", "Đã rời", "leave"), roomInfo("!a", "An")};
    // "!b" before "!a" shows that the input order is kept and not sorted. The parentheses are
    // needed because the macro would otherwise split its arguments at the comma inside the braces.
    EXPECT_EQ(idsOf(aiRoomPickerRooms(rooms)), (QStringList{QStringLiteral("!b"), QStringLiteral("!a")}));
}

TEST(AiRoomDraftRulesTest, TheSearchIgnoresCaseAndDiacriticsAndKeepsTheOrder)
{
    AIRoomPickerController picker(QStringLiteral("Chọn"), {roomInfo("!1", "Phòng Kỹ Thuật"), roomInfo("!2", "Đội bán hàng"),
                                                            roomInfo("!3", "Kỹ năng mềm")});
    struct Case {
        const char* query;
        QStringList shown;
    };
    // One picker serves all rows, so each query has to filter the full list: "doi ban" finds "!2",
    // which the query before it had hidden. That row also needs đ treated as d, which removing
    // combining marks alone does not do, as đ has no Unicode decomposition.
    const Case cases[] = {
        {"", {QStringLiteral("!1"), QStringLiteral("!2"), QStringLiteral("!3")}},
        {"   ", {QStringLiteral("!1"), QStringLiteral("!2"), QStringLiteral("!3")}},
        {"ky", {QStringLiteral("!1"), QStringLiteral("!3")}},
        {"  KỸ THUẬT ", {QStringLiteral("!1")}},
        {"doi ban", {QStringLiteral("!2")}},
        {"không có", {}},
    };
    for (const Case& c : cases) {
        picker.setQuery(QString::fromUtf8(c.query));
        EXPECT_EQ(idsOf(picker.shown()), c.shown) << c.query;
        EXPECT_EQ(picker.rows().size(), c.shown.size()) << c.query;
    }
    EXPECT_EQ(picker.query(), QStringLiteral("không có")) << "the query is kept trimmed";
}

TEST(AiRoomDraftRulesTest, ThePickerClosesOnceWithTheShownRoomOfTheRow)
{
    AIRoomPickerController picker(QStringLiteral("Chọn"), {roomInfo("!1", "An"), roomInfo("!2", "Bình")});
    QSignalSpy finished(&picker, &AIRoomPickerController::finished);
    picker.setQuery(QStringLiteral("binh"));
    // The full list has a second room, but "binh" leaves one row, so index 1 is out of range and
    // must neither close the picker nor choose anything.
    picker.pick(1);
    EXPECT_TRUE(finished.isEmpty()) << "no second row is shown";
    picker.pick(0);
    // Dismissing after a pick must not emit finished again or clear the chosen room.
    picker.dismiss();
    ASSERT_EQ(finished.size(), 1);
    ASSERT_TRUE(picker.chosen());
    EXPECT_EQ(picker.chosen()->roomId, QStringLiteral("!2"));
}

TEST(AiRoomDraftRulesTest, TheNoticeKeyHoldsTheRawUserIdAndTheBodyNamesTheService)
{
    // The id is appended unescaped, with its @ and colon. Any other form would be a new key, and
    // an acknowledgement stored earlier would no longer be found.
    EXPECT_EQ(AiThirdPartyNotice::ackKey(QStringLiteral("@an:example.org")),
              QStringLiteral("veska_ai_illustration_notice_ack_v1_@an:example.org"));
    EXPECT_EQ(AiThirdPartyNotice::userKey(), QStringLiteral("anonymous")) << "nobody is signed in";
    const QString body = AiThirdPartyNotice::bodyText(QStringLiteral("images.example"));
    EXPECT_TRUE(body.contains(QStringLiteral("bên ngoài images.example — dịch vụ miễn phí"))) << body.toStdString();
}

} // namespace
} // namespace tessaly::features::ai

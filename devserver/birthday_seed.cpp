#include "devserver/birthday_seed.h"

#include "devserver/room_actions.h"
#include "devserver/user_auth.h"

#include <QDate>
#include <QString>

namespace tessaly::devserver {
namespace {

struct Colleague {
    const char* localpart;
    const char* displayName;
    int daysAway;
    bool hidden;
};

constexpr Colleague kColleagues[] = {
    {"hoa", "Đỗ Thị Hoa - NV101 - Nhân sự", 0, false},
    {"khang", "Vũ Minh Khang - NV102 - Kỹ thuật", 7, false},
    {"lan", "Ngô Thị Lan - NV103 - Kế toán", 8, false},
    {"minh", "Hồ Văn Minh - NV104 - Kinh doanh", 0, true},
};

std::string isoDate(const QDate& date)
{
    return date.toString(Qt::ISODate).toStdString();
}

std::string dayFirst(const QDate& date)
{
    return date.toString(QStringLiteral("dd/MM")).toStdString();
}

// A birth year whose calendar has the day, for 29 February too.
QDate birthDate(const QDate& day)
{
    return QDate(day.month() == 2 && day.day() == 29 ? 1992 : 1990, day.month(), day.day());
}

std::string directRoom(ServerState& state, const std::string& viewer, const std::string& peer)
{
    const std::string roomId =
        createRoom(state, viewer, {{"preset", "trusted_private_chat"}, {"is_direct", true}, {"invite", {peer}}});
    changeMembership(state, *state.rooms.find(roomId), peer, peer, "join");
    return roomId;
}

} // namespace

std::vector<std::string> seedBirthdays(ServerState& state, const std::string& today)
{
    const QDate date = QDate::fromString(QString::fromStdString(today), Qt::ISODate);
    if (!date.isValid())
        return {"birthday seed skipped: " + today + " is no YYYY-MM-DD date"};
    std::vector<std::string> lines;
    const std::string viewer = state.userId("thu");
    createAccount(state, "thu", state.options.demoPassword).displayName = "Phạm Thu - NV100 - Nhân sự";
    lines.push_back("birthday viewer " + viewer + " password " + state.options.demoPassword);

    Json invites = Json::array();
    for (const Colleague& colleague : kColleagues) {
        User& user = createAccount(state, colleague.localpart, state.options.demoPassword);
        user.displayName = colleague.displayName;
        const QDate birthday = date.addDays(colleague.daysAway);
        Json profile = {{"birthday", isoDate(birthDate(birthday))}};
        if (colleague.hidden)
            profile["birthday_hidden"] = true;
        user.profileFields["im.veska.profile"] = profile;
        invites.push_back(user.id);
        lines.push_back("birthday colleague " + user.id + " on " + dayFirst(birthday) +
                        (colleague.hidden ? " (hidden)" : ""));
    }
    const std::string team = createRoom(state, viewer, {{"preset", "private_chat"}, {"name", "Phòng Nhân sự"},
                                                        {"invite", invites}});
    for (const Json& member : invites)
        changeMembership(state, *state.rooms.find(team), member.get<std::string>(), member.get<std::string>(), "join");

    // Known only from the viewer's metadata records: no shared room.
    const QDate quangDay = date.addDays(3);
    const std::string quang = state.userId("quang");
    createAccount(state, "quang", state.options.demoPassword).displayName = "Lý Quang";
    state.accounts.require(viewer).accountData["im.veska.user_metadata"] = {
        {{"users", {{quang, {{"full_name", "Lý Văn Quang"}, {"birthday", dayFirst(quangDay)}}}}}}, state.advance()};
    lines.push_back("birthday colleague " + quang + " on " + dayFirst(quangDay) + " (metadata only)");

    const std::string hoa = state.userId("hoa");
    const std::string khang = state.userId("khang");
    const std::string withHoa = directRoom(state, viewer, hoa);
    const std::string withKhang = directRoom(state, viewer, khang);
    state.accounts.require(viewer).accountData["m.direct"] = {{{hoa, {withHoa}}, {khang, {withKhang}}},
                                                              state.advance()};
    state.accounts.require(hoa).accountData["m.direct"] = {{{viewer, {withHoa}}}, state.advance()};
    state.accounts.require(khang).accountData["m.direct"] = {{{viewer, {withKhang}}}, state.advance()};
    lines.push_back("birthday room Phòng Nhân sự " + team + ", direct rooms " + withHoa + " (hoa), " + withKhang +
                    " (khang)");
    return lines;
}

} // namespace tessaly::devserver

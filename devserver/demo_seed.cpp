#include "devserver/demo_seed.h"

#include "devserver/room_actions.h"
#include "devserver/social_demo_seed.h"
#include "devserver/user_auth.h"

namespace tessaly::devserver {
namespace {

struct DemoUser {
    const char* localpart;
    const char* displayName;
};

constexpr DemoUser kUsers[] = {{"an", "Nguyễn Văn An"}, {"binh", "Trần Thị Bình"}, {"chi", "Lê Minh Chi"}};

void say(ServerState& state, const std::string& roomId, const std::string& sender, const std::string& text)
{
    sendEvent(state, *state.rooms.find(roomId), sender,
              {"m.room.message", {{"msgtype", "m.text"}, {"body", text}}, std::nullopt, "", ""});
}

void join(ServerState& state, const std::string& roomId, const std::string& userId)
{
    changeMembership(state, *state.rooms.find(roomId), userId, userId, "join");
}

} // namespace

std::vector<std::string> seedDemo(ServerState& state)
{
    std::vector<std::string> lines;
    for (const DemoUser& demo : kUsers) {
        User& user = createAccount(state, demo.localpart, state.options.demoPassword);
        user.displayName = demo.displayName;
        lines.push_back("demo account " + user.id + " password " + state.options.demoPassword);
    }
    state.accounts.require(state.userId("an")).admin = true;
    const std::string an = state.userId("an");
    const std::string binh = state.userId("binh");
    const std::string chi = state.userId("chi");

    const std::string sales = createRoom(
        state, an, {{"preset", "public_chat"}, {"name", "Phòng Kinh doanh"}, {"topic", "Trao đổi công việc kinh doanh"},
                    {"room_alias_name", "kinh-doanh"}, {"invite", {binh, chi}}});
    join(state, sales, binh);
    join(state, sales, chi);
    say(state, sales, an, "Chào cả nhóm, sáng nay họp lúc 9 giờ nhé.");
    say(state, sales, binh, "Vâng, em sẽ chuẩn bị báo cáo doanh số.");

    const std::string alpha = createRoom(state, binh, {{"preset", "private_chat"}, {"name", "Nhóm Dự án Alpha"},
                                                       {"invite", {an, chi}}});
    join(state, alpha, an);
    say(state, alpha, binh, "Bản thiết kế mới đã sẵn sàng để xem.");

    const std::string direct = createRoom(
        state, an, {{"preset", "trusted_private_chat"}, {"is_direct", true}, {"invite", {chi}}});
    join(state, direct, chi);
    say(state, direct, chi, "Anh An ơi, chiều nay rảnh không?");
    state.accounts.require(an).accountData["m.direct"] = {{{chi, {direct}}}, state.advance()};
    state.accounts.require(chi).accountData["m.direct"] = {{{an, {direct}}}, state.advance()};

    lines.push_back("demo room Phòng Kinh doanh " + sales + " (#kinh-doanh:" + state.options.serverName + ")");
    lines.push_back("demo room Nhóm Dự án Alpha " + alpha + " (chi is invited)");
    lines.push_back("demo direct room an <-> chi " + direct);
    for (std::string& line : seedSocialDemo(state))
        lines.push_back(std::move(line));
    return lines;
}

} // namespace tessaly::devserver

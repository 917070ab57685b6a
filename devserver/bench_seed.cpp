#include "devserver/bench_seed.h"

#include "devserver/bench_pictures.h"
#include "devserver/room_actions.h"
#include "devserver/signed_json.h"
#include "devserver/user_auth.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <vector>

namespace tessaly::devserver {
namespace {

constexpr int kMessagesPerRoom = 10;

struct BenchPair {
    std::string bench;
    std::string peer;
};

// Both options may be given together: the accounts are made once.
BenchPair benchAccounts(ServerState& state)
{
    const BenchPair pair{state.userId("bench"), state.userId("bench-peer")};
    if (!state.accounts.find(pair.bench)) {
        createAccount(state, "bench", state.options.demoPassword).displayName = "Người đo thử";
        createAccount(state, "bench-peer", state.options.demoPassword).displayName = "Đồng nghiệp";
    }
    return pair;
}

// A private room of the two, named, holding `messages` texts "Tin nhắn <n><suffix>", the senders alternating.
void seedSharedRoom(ServerState& state, const BenchPair& pair, const std::string& name, int messages,
                    const std::string& bodySuffix)
{
    const std::string roomId =
        createRoom(state, pair.bench, {{"preset", "private_chat"}, {"name", name}, {"invite", {pair.peer}}});
    Room& room = *state.rooms.find(roomId);
    changeMembership(state, room, pair.peer, pair.peer, "join");
    for (int message = 1; message <= messages; ++message) {
        const std::string& sender = message % 2 ? pair.peer : pair.bench;
        std::string body = "Tin nhắn ";
        body += std::to_string(message);
        body += bodySuffix;
        sendEvent(state, room, sender, {"m.room.message", {{"msgtype", "m.text"}, {"body", body}}, std::nullopt, "", ""});
    }
}

// Full names from a few common family, middle and given names, all different.
std::string colleagueName(int index)
{
    static const char* const families[] = {"Nguyễn", "Trần", "Lê", "Phạm", "Hoàng", "Huỳnh", "Phan", "Vũ", "Đặng",
                                           "Bùi"};
    static const char* const middles[] = {"Văn", "Thị", "Minh", "Thu", "Đức", "Ngọc", "Quang", "Hữu", "Thanh",
                                          "Gia"};
    static const char* const givens[] = {"An", "Bình", "Châu", "Dũng", "Giang", "Hà", "Khánh", "Linh", "Nam",
                                         "Phúc", "Quân", "Sơn", "Trang", "Uyên", "Việt", "Yến", "Đạt", "Hưng",
                                         "Mai", "Tâm"};
    const int familyCount = std::size(families);
    const int middleCount = std::size(middles);
    const int givenCount = std::size(givens);
    std::string name = families[index % familyCount];
    name += ' ';
    name += middles[(index / familyCount) % middleCount];
    name += ' ';
    name += givens[(index / (familyCount * middleCount)) % givenCount];
    if (const int round = index / (familyCount * middleCount * givenCount); round > 0)
        name += ' ' + std::to_string(round + 1);
    return name;
}

// A comment on the post, or a reply to one of its comments; returns its id.
std::string sendComment(ServerState& state, Room& wall, const std::string& sender, const std::string& postId,
                        const std::string& body, const std::string& replyTo = {})
{
    Json content{{"body", body}, {"content", body}, {"post_id", postId}, {"m.relates_to", {{"event_id", postId}}}};
    if (!replyTo.empty()) {
        content["reply_to_comment_id"] = replyTo;
        content["m.relates_to"] = {{"rel_type", "m.thread"}, {"event_id", postId}, {"is_falling_back", true},
                                   {"m.in_reply_to", {{"event_id", replyTo}}}};
    }
    return sendEvent(state, wall, sender, {"app.social.comment", content, std::nullopt, "", ""}).id();
}

// A public social wall of the peer that the bench account has joined.
Room& createWall(ServerState& state, const BenchPair& pair, const std::string& name)
{
    const std::string roomId = createRoom(state, pair.peer,
                                          {{"preset", "public_chat"}, {"name", name},
                                           {"creation_content", {{"type", "app.social.timeline"}}}, {"invite", {pair.bench}}});
    Room& wall = *state.rooms.find(roomId);
    changeMembership(state, wall, pair.bench, pair.bench, "join");
    return wall;
}

// One post of the peer's wall with a comment of each and a reaction of each.
void seedWallPost(ServerState& state, Room& wall, const BenchPair& pair, const std::string& text)
{
    const Json post{{"msgtype", "m.text"}, {"body", text},
                    {"im.veska.post", {{"content", text}, {"author_id", pair.peer}, {"author_name", "Đồng nghiệp"}}}};
    const std::string postId = sendEvent(state, wall, pair.peer, {"app.social.post", post, std::nullopt, "", ""}).id();
    for (const std::string* sender : {&pair.bench, &pair.peer}) {
        sendComment(state, wall, *sender, postId, "Bình luận về " + text);
        sendEvent(state, wall, *sender,
                  {"m.reaction",
                   {{"post_id", postId},
                    {"m.relates_to", {{"rel_type", "m.annotation"}, {"event_id", postId}, {"key", *sender == pair.bench ? "❤️" : "👍"}}}},
                   std::nullopt, "", ""});
    }
}

// The peer's picture stored as his upload; returns its mxc URI. Pictures of one variant share their bytes.
std::string storePicture(ServerState& state, const BenchPair& pair, const QByteArray& png, const std::string& fileName)
{
    const std::string mediaId = state.ids.make("m");
    MediaItem& item = state.media[mediaId];
    item = {png, "image/png", fileName, pair.peer, state.ids.nowMs()};
    return "mxc://" + state.options.serverName + "/" + mediaId;
}

// A post of the peer's own wall with two pictures, written as the app writes one.
void seedPicturePost(ServerState& state, Room& wall, const BenchPair& pair, const std::string& text,
                     const std::vector<std::string>& pictures)
{
    Json attachments = Json::array();
    for (const std::string& url : pictures)
        attachments.push_back({{"type", "m.image"}, {"url", url}, {"info", {{"mimetype", "image/png"}}}});
    const Json types(pictures.size(), "image");
    const Json post{{"msgtype", "m.text"},
                    {"body", text},
                    {"attachments", attachments},
                    {"media_urls", pictures},
                    {"visibility", "public"},
                    {"im.veska.post",
                     {{"content", text},
                      {"media_urls", pictures},
                      {"media_types", types},
                      {"author_id", pair.peer},
                      {"author_name", "Đồng nghiệp"},
                      {"visibility", "public"}}}};
    sendEvent(state, wall, pair.peer, {"app.social.post", post, std::nullopt, "", ""});
}

// Colleagues of a benchmark named "<prefix>-<nnnn>", made once, joined to the room.
std::vector<std::string> joinColleagues(ServerState& state, Room& room, const std::string& inviter,
                                        const char* prefix, int count)
{
    std::vector<std::string> joined;
    for (int index = 0; index < count; ++index) {
        char localpart[40];
        std::snprintf(localpart, sizeof localpart, "%s-%04d", prefix, index + 1);
        const std::string colleague = state.userId(localpart);
        if (!state.accounts.find(colleague))
            createAccount(state, localpart, state.options.demoPassword).displayName = colleagueName(index);
        changeMembership(state, room, inviter, colleague, "invite");
        changeMembership(state, room, colleague, colleague, "join");
        joined.push_back(colleague);
    }
    return joined;
}

// One device of the colleague whose keys the server holds, with a fallback key its claims hand out.
void inventClaimableDevice(ServerState& state, const std::string& userId)
{
    const std::string deviceId = "BENCH" + userId.substr(1, userId.find(':') - 1);
    InventedDevice device = inventedDeviceWithFallbackKey(userId, deviceId);
    state.inventedDevices[userId][deviceId] = device.deviceKeys;
    state.deviceKeys.setFallbackKey(userId, deviceId, device.fallbackKeyId, std::move(device.fallbackKey));
    state.deviceKeys.markChanged(userId, state.advance());
}

std::string accountLine(ServerState& state, const BenchPair& pair)
{
    return "bench account " + pair.bench + " password " + state.options.demoPassword;
}

} // namespace

std::string seedBenchRooms(ServerState& state, int rooms)
{
    const BenchPair pair = benchAccounts(state);
    for (int room = 1; room <= rooms; ++room) {
        const std::string name = "Phòng đo thử " + std::to_string(room);
        seedSharedRoom(state, pair, name, kMessagesPerRoom, " của " + name);
    }
    return accountLine(state, pair) + " in " + std::to_string(rooms) + " rooms";
}

std::string seedBenchSocialWalls(ServerState& state, int walls, int postsPerWall)
{
    const BenchPair pair = benchAccounts(state);
    for (int number = 1; number <= walls; ++number) {
        const std::string name = "Tường đo thử " + std::to_string(number);
        Room& wall = createWall(state, pair, name);
        for (int post = 1; post <= postsPerWall; ++post)
            seedWallPost(state, wall, pair, "Bài " + std::to_string(post) + " trên " + name);
    }
    return accountLine(state, pair) + " in " + std::to_string(walls) + " social walls of " + std::to_string(postsPerWall)
           + " posts";
}

std::string seedBenchProfileWall(ServerState& state, int posts)
{
    constexpr int kPictureVariants = 12;
    const BenchPair pair = benchAccounts(state);
    const std::string roomId = createRoom(state, pair.peer,
                                          {{"preset", "public_chat"},
                                           {"name", "Tường của Đồng nghiệp"},
                                           {"room_alias_name", "social_timeline_bench-peer"},
                                           {"creation_content", {{"type", "app.social.timeline"}}},
                                           {"invite", {pair.bench}}});
    Room& wall = *state.rooms.find(roomId);
    changeMembership(state, wall, pair.bench, pair.bench, "join");
    std::vector<QByteArray> variants;
    for (int variant = 0; variant < kPictureVariants; ++variant)
        variants.push_back(benchPicturePng(variant));
    for (int post = 1; post <= posts; ++post) {
        std::vector<std::string> pictures;
        for (int picture = 1; picture <= 2; ++picture) {
            const std::string name = "anh-" + std::to_string(post) + "-" + std::to_string(picture) + ".png";
            pictures.push_back(storePicture(state, pair, variants[(2 * post + picture) % kPictureVariants], name));
        }
        seedPicturePost(state, wall, pair, "Ảnh số " + std::to_string(post) + " của đồng nghiệp", pictures);
    }
    return accountLine(state, pair) + " following " + pair.peer + "'s wall of " + std::to_string(posts)
           + " posts with two pictures each";
}

std::string seedBenchPostComments(ServerState& state, int comments)
{
    const BenchPair pair = benchAccounts(state);
    Room& wall = createWall(state, pair, "Bình luận đo thử");
    const std::string text = "Bài viết có " + std::to_string(comments) + " bình luận";
    const Json post{{"msgtype", "m.text"}, {"body", text},
                    {"im.veska.post", {{"content", text}, {"author_id", pair.peer}, {"author_name", "Đồng nghiệp"}}}};
    const std::string postId = sendEvent(state, wall, pair.peer, {"app.social.post", post, std::nullopt, "", ""}).id();
    const int threads = std::max(1, comments * 3 / 10);
    std::vector<std::string> roots;
    for (int comment = 0; comment < comments; ++comment) {
        const std::string& sender = comment % 2 ? pair.peer : pair.bench;
        const std::string number = std::to_string(comment + 1);
        if (comment < threads) {
            roots.push_back(sendComment(state, wall, sender, postId, "Bình luận " + number + " về bài viết"));
            continue;
        }
        const int thread = (comment - threads) % threads;
        sendComment(state, wall, sender, postId, "Trả lời " + number + " trong luồng " + std::to_string(thread + 1),
                    roots[thread]);
    }
    return accountLine(state, pair) + " with one post of " + std::to_string(comments) + " comments in "
           + std::to_string(threads) + " threads in \"Bình luận đo thử\"";
}

std::string seedBenchHistory(ServerState& state, int messages)
{
    const BenchPair pair = benchAccounts(state);
    seedSharedRoom(state, pair, "Lịch sử đo thử", messages, "");
    return accountLine(state, pair) + " with " + std::to_string(messages) + " messages in \"Lịch sử đo thử\"";
}

std::string seedBenchCompany(ServerState& state, int members, int encryptedMembers)
{
    constexpr int kCompanyMessages = 60;
    const BenchPair pair = benchAccounts(state);
    const std::string companyId = createRoom(state, pair.bench, {{"preset", "private_chat"}, {"name", "Company"}});
    Room& company = *state.rooms.find(companyId);
    const std::vector<std::string> staff = joinColleagues(state, company, pair.bench, "nhanvien", members);
    const std::string encryptedId =
        createRoom(state, pair.bench,
                   {{"preset", "private_chat"},
                    {"name", "Nhóm mã hóa"},
                    {"initial_state",
                     {{{"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}}}}});
    Room& encrypted = *state.rooms.find(encryptedId);
    for (const std::string& colleague : joinColleagues(state, encrypted, pair.bench, "mahoa", encryptedMembers))
        inventClaimableDevice(state, colleague);
    for (int message = 1; !staff.empty() && message <= kCompanyMessages; ++message)
        sendEvent(state, company, staff[(message * 37) % staff.size()],
                  {"m.room.message", {{"msgtype", "m.text"}, {"body", "Thông báo số " + std::to_string(message)}},
                   std::nullopt, "", ""});
    if (!staff.empty())
        changeMembership(state, company, staff.back(), staff.back(), "leave");
    return accountLine(state, pair) + " in \"Company\" of " + std::to_string(members) + " colleagues and \"Nhóm mã hóa\" of "
           + std::to_string(encryptedMembers) + " with one device each";
}

std::string seedBenchContacts(ServerState& state, int colleagues)
{
    constexpr int kColleaguesPerRoom = 100;
    const BenchPair pair = benchAccounts(state);
    std::optional<std::string> roomId;
    for (int index = 0; index < colleagues; ++index) {
        if (index % kColleaguesPerRoom == 0) {
            const std::string name = "Phòng ban " + std::to_string(index / kColleaguesPerRoom + 1);
            roomId = createRoom(state, pair.bench, {{"preset", "private_chat"}, {"name", name}});
        }
        char localpart[32];
        std::snprintf(localpart, sizeof localpart, "dongnghiep-%04d", index + 1);
        createAccount(state, localpart, state.options.demoPassword).displayName = colleagueName(index);
        Room& room = *state.rooms.find(*roomId);
        const std::string colleague = state.userId(localpart);
        changeMembership(state, room, pair.bench, colleague, "invite");
        changeMembership(state, room, colleague, colleague, "join");
    }
    return accountLine(state, pair) + " sharing rooms with " + std::to_string(colleagues) + " colleagues";
}

} // namespace tessaly::devserver

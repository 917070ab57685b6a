/*
 * Checks how a sender's display name and avatar are picked from ranked sources: the room's member
 * state, earlier member content, caller fallbacks, remembered names, social profiles and the
 * client's other rooms. The fixture's helper seeds the sources a case asks for and then resolves
 * the sender against them. A name that is found is also remembered, so one resolve can affect the
 * next; the tests use fresh sender ids or reset that memory to keep their answers apart. The last
 * test reads previous member values directly from an event.
 */
#include "core/social/matrix_social_service.h"
#include "core/rooms/sender_identity.h"
#include "tests/core/rooms/synced_rooms.h"
#include "tests/core/rooms/viewer_fixture.h"

#include <QJsonObject>
#include <functional>

namespace tessaly::core {
namespace {

using testing::Json;
using testing::memberEvent;

// Which sources know the sender; each source gives its own name and avatar.
struct Sources {
    // Null means that the room gets no member event for the sender.
    Json currentMember = nullptr;
    // Takes effect only together with currentMember, since it is attached to that member event as
    // its prev_content.
    Json currentPrev = nullptr;
    bool inferred = false;
    bool fallback = false;
    bool remembered = false;
    bool social = false;
    // Supplies a name but no avatar, so the avatar has to come from a lower source.
    bool deactivated = false;
    bool otherRoom = false;
};

struct SourceCase {
    const char* what;
    Sources sources;
    const char* name;
    // Empty means that the resolved identity must have no avatar at all.
    std::optional<const char*> avatar;
};

class SenderIdentityTest : public testing::ViewerTest {
protected:
    // Seeds the sources that are switched on, then resolves the sender in a room of its own. The
    // seeded stores are not cleared here, so a second call with the same sender would still see
    // what the first one left.
    SenderIdentity resolve(const std::string& sender, const Sources& s)
    {
        const QString id = QString::fromStdString(sender);
        Json state = Json::array();
        if (!s.currentMember.is_null())
            state.push_back(memberEvent("$cur" + sender, sender, s.currentMember,
                                        s.currentPrev.is_null() ? Json() : Json{{"prev_content", s.currentPrev}}));
        const auto room = rooms_.sync("!here" + sender + ":x", Json{{"state", {{"events", state}}}});
        // The other room is synced into the same client that is passed in the inputs, which is how
        // the resolver can reach it.
        if (s.otherRoom)
            rooms_.sync("!there" + sender + ":x",
                        Json{{"state",
                              {{"events",
                                {memberEvent("$o" + sender, sender,
                                             {{"membership", "join"}, {"displayname", "Tên phòng khác"}, {"avatar_url", "mxc://x/other"}})}}}}});
        if (s.remembered)
            identities().remember(QStringLiteral("mxc://x/remembered"), QStringLiteral("Tên đã nhớ"), id);
        if (s.social)
            MatrixSocialService::instance().cacheExternalUserProfile(
                id, QJsonObject{{QStringLiteral("full_name"), QStringLiteral("Tên mạng xã hội")},
                                {QStringLiteral("avatar_url"), QStringLiteral("mxc://x/social")}});
        if (s.deactivated)
            MatrixSocialService::instance().cacheDeactivatedUserDetails(
                id, QJsonObject{{QStringLiteral("name"), QStringLiteral("Tên đã nghỉ")}});
        InferredPrevContent inferred;
        // Keyed by the id of the current member event built above. When currentMember is null, the
        // room has no event that this entry belongs to.
        if (s.inferred)
            inferred.insert(QString::fromStdString("$cur" + sender), Json{{"displayname", "Tên suy ra"}, {"avatar_url", "mxc://x/inferred"}});
        // The inputs hold plain pointers to the local room and map, so they must be used before
        // this method returns.
        SenderIdentityInputs inputs{&room, &inferred, &rooms_.client(), std::nullopt, std::nullopt};
        if (s.fallback) {
            inputs.fallbackName = QStringLiteral("Tên dự phòng");
            inputs.fallbackAvatar = QStringLiteral("mxc://x/fallback");
        }
        // The blanks around the id check that it is trimmed, because every source above was stored
        // under the bare id.
        return resolveSenderIdentity(QStringLiteral(" ") + id + QStringLiteral(" "), inputs);
    }

    testing::SyncedRooms rooms_;
};

TEST_F(SenderIdentityTest, TakesNameAndAvatarFromTheFirstSourceThatHasThem)
{
    const Json current{{"membership", "join"}, {"displayname", " Tên hiện tại "}, {"avatar_url", "mxc://x/current"}};
    // An id is refused as a name even though it is not this sender's own, which would be "@s1:x"
    // in the second row. There is no avatar either, so both values move on to the next source.
    const Json rawName{{"membership", "join"}, {"displayname", "@s:x"}};
    const Json previous{{"displayname", "Tên cũ"}, {"avatar_url", "mxc://x/previous"}};
    // The flags stand for inferred, fallback, remembered, social, deactivated and otherRoom, in
    // that order. The rows below switch off the higher sources step by step while lower ones stay
    // on, so each expected value shows a rank. In the deactivated row the name and the avatar come
    // from different sources, so the two are picked separately.
    const Sources all{current, previous, true, true, true, true, false, true};
    // Sender ids differ per case: the social profiles and remembered names are process-wide.
    const std::vector<SourceCase> cases{
        {"the current member state", all, "Tên hiện tại", "mxc://x/current"},
        {"a raw current name gives way to the previous one", {rawName, previous, true, true, true, true, false, true},
         "Tên cũ", "mxc://x/previous"},
        {"then the inferred previous content", {rawName, nullptr, true, true, true, true, false, true}, "Tên suy ra",
         "mxc://x/inferred"},
        {"then the fallbacks", {nullptr, nullptr, false, true, true, true, false, true}, "Tên dự phòng", "mxc://x/fallback"},
        {"then the remembered identity", {nullptr, nullptr, false, false, true, true, false, true}, "Tên đã nhớ",
         "mxc://x/remembered"},
        {"then the social profile", {nullptr, nullptr, false, false, false, true, false, true}, "Tên mạng xã hội",
         "mxc://x/social"},
        {"a deactivated user's details, the avatar from another room",
         {nullptr, nullptr, false, false, false, false, true, true}, "Tên đã nghỉ", "mxc://x/other"},
        {"then another room of the client", {nullptr, nullptr, false, false, false, false, false, true}, "Tên phòng khác",
         "mxc://x/other"},
        {"nothing: the cleaned id", {}, "s8", std::nullopt},
    };
    // The counter makes the sender ids. The last row is the ninth, so its sender is "@s8:x" and
    // its cleaned id "s8"; adding or removing a row before it changes that expected name.
    int n = 0;
    for (const SourceCase& c : cases) {
        const std::string sender = "@s" + std::to_string(n++) + ":x";
        const SenderIdentity identity = resolve(sender, c.sources);
        EXPECT_EQ(identity.displayName, QString::fromUtf8(c.name)) << c.what;
        EXPECT_EQ(identity.avatarUrl, c.avatar ? std::optional(QString::fromUtf8(*c.avatar)) : std::nullopt) << c.what;
    }
}

TEST_F(SenderIdentityTest, RemembersAFoundNameForThisViewer)
{
    // The remaining flags keep their default of false.
    const Sources fallbackOnly{nullptr, nullptr, false, true};
    // The returned identity is dropped because only what the call leaves in the viewer's memory
    // matters here.
    resolve("@found:x", fallbackOnly);
    const auto remembered = identities().get(QStringLiteral("@found:x"));
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->displayName, QStringLiteral("Tên dự phòng"));
    EXPECT_EQ(remembered->avatarUrl, QStringLiteral("mxc://x/fallback"));

    resolve("@nameless:x", {});
    EXPECT_FALSE(identities().get(QStringLiteral("@nameless:x"))) << "a cleaned id is not a name to remember";
}

TEST_F(SenderIdentityTest, ABlankSenderGivesTheFallbacks)
{
    SenderIdentityInputs inputs;
    // Without a fallback name a blank sender gets this generic label, not an empty string.
    EXPECT_EQ(resolveSenderIdentity(QStringLiteral("   "), inputs).displayName, QStringLiteral("Thành viên"));
    inputs.fallbackName = QStringLiteral("Khách");
    inputs.fallbackAvatar = QStringLiteral("mxc://x/guest");
    const SenderIdentity identity = resolveSenderIdentity(QStringLiteral("   "), inputs);
    EXPECT_EQ(identity.displayName, QStringLiteral("Khách"));
    EXPECT_EQ(identity.avatarUrl, QStringLiteral("mxc://x/guest"));
}

TEST_F(SenderIdentityTest, ANameFromAnotherRoomFollowsThatRoomsStateAndTheClient)
{
    const QString sender = QStringLiteral("@lan:x");
    // Optional so that the last step can destroy this client and build another in its place; the
    // lambdas hold it by reference and then see the new one.
    std::optional<testing::SyncedRooms> client;
    client.emplace();
    int events = 0;
    const auto joinWith = [&](const std::string& roomId, const char* name) {
        Json state = Json::array();
        // With a null name the room is still synced, but without any member event for her.
        if (name)
            state.push_back(memberEvent("$lan" + std::to_string(++events), "@lan:x", {{"membership", "join"}, {"displayname", name}}));
        return client->sync(roomId, Json{{"state", {{"events", state}}}});
    };
    const auto shown = [&] {
        // The lookup is dereferenced unchecked, so "!here:x" must have been synced to the present
        // client first. The first and last steps do that.
        const platform::matrix::Room here = *client->client().getRoomById("!here:x");
        // Resolving remembers the name it finds, and a remembered name outranks another room's.
        // Without the reset below, "Chị Lan" would still be shown after her rename.
        const QString name = resolveSenderIdentity(sender, {.room = &here, .client = &client->client()}).displayName;
        // Nothing remembered: each answer comes from the rooms.
        identities().resetMemory();
        signIn(QStringLiteral("@me:x"));
        return name;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* name;
    };
    // The steps build on each other and must run in this order. "!a:x" is joined after "!b:x" yet
    // gives the name, and this room's own state then beats both.
    const std::vector<Step> steps{
        {"no room knows her", [&] { joinWith("!here:x", nullptr); }, "lan"},
        {"a room joined where she is", [&] { joinWith("!b:x", "Chị Lan"); }, "Chị Lan"},
        {"her rename there", [&] { joinWith("!b:x", "Lan Nguyễn"); }, "Lan Nguyễn"},
        {"a room earlier in order", [&] { joinWith("!a:x", "Lan phòng A"); }, "Lan phòng A"},
        {"this room's own state", [&] { joinWith("!here:x", "Lan ở đây"); }, "Lan ở đây"},
        {"the next client's rooms do not know her",
         [&] {
             client.emplace();
             joinWith("!here:x", nullptr);
         },
         "lan"},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(shown(), QString::fromUtf8(step.name)) << step.what;
        // Asking twice without a change checks that a repeated lookup gives the same answer as the
        // first.
        EXPECT_EQ(shown(), QString::fromUtf8(step.name)) << step.what << ", asked again";
    }
}

TEST(MemberPrevValueTest, ReadsUnsignedDataOfTimelineEventsAndContentOfAnyState)
{
    platform::matrix::StoredEvent event{"$e", "m.room.member", "@t:x", 1, std::string("@t:x"),
                                        Json{{"membership", "join"}, {"prev_content", {{"avatar_url", "mxc://x/in-content"}}}}};
    // The blank avatar here lets the one in the content's prev_content through, while the name is
    // found here and trimmed.
    event.unsignedData = Json{{"prev_content", {{"displayname", " Tâm "}, {"avatar_url", " "}}}};
    EXPECT_EQ(memberPrevValue(event, "displayname"), QStringLiteral("Tâm"));
    EXPECT_EQ(memberPrevValue(event, "avatar_url"), QStringLiteral("mxc://x/in-content")) << "a blank value is skipped";
    // The event's own content has a membership, but neither prev_content does, and only those are
    // read.
    EXPECT_EQ(memberPrevValue(event, "membership"), std::nullopt);

    // The name exists only in the unsigned data, so it is lost once the event has no id.
    event.eventId.clear();
    EXPECT_EQ(memberPrevValue(event, "displayname"), std::nullopt) << "stripped state has no unsigned data";
}

} // namespace
} // namespace tessaly::core

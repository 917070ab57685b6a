/*
 * Checks what the social service derives from state the client has synced: page settings, power
 * levels, colleague ranking and mentions. Each test first writes rooms, settings or profiles to
 * the dev server, waits for a sync to bring them, and only then asks the service. The wait matters
 * because the answers are expected from the client's synced copy, not from the write just made.
 */
#include "tests/core/social/social_peer_fixture.h"

namespace tessaly::core {
namespace {

// Keeps the order and any repeats of the profiles, so a test can check ranking as well as
// membership.
QStringList idsOf(const QList<MatrixProfile>& profiles)
{
    QStringList ids;
    for (const MatrixProfile& profile : profiles)
        ids << profile.userId;
    return ids;
}

TEST_F(SocialPeerDevserverTest, PowerLevelsAndPageSettingsDecideWhoMayPostAndComment)
{
    // The default is the text "3" and one user has the fraction 50.5. The table below expects the
    // text to count as 3 and the fraction to be ignored, so @half gets 3, the same as a stranger
    // with no entry.
    const Json levels = {{"users", {{own.toStdString(), 100}, {peerId.toStdString(), 50}, {"@half:localhost", 50.5}}},
                         {"users_default", "3"},
                         {"events", {{"app.social.post", "50"}, {"app.social.comment", 50}}}};
    const Json config = {{"type", "app.social.page.config"}, {"state_key", ""}, {"content", {{"category", "PROJECT"}}}};
    const QString page = createRoom("Trang dự án", {{"creation_content", {{"type", "app.social.page"}}},
                                                    {"power_level_content_override", levels},
                                                    {"initial_state", Json::array({config})}});
    const Json loose = {{"type", "app.social.page.config"}, {"state_key", ""}, {"content", {{"allow_comments", "false"}}}};
    const QString group = createRoom("Nhóm", {{"initial_state", Json::array({loose})}});
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        const auto room = client().getRoomById(page.toStdString());
        return room && room->state("app.social.page.config") && room->state("m.room.power_levels");
    }));

    const SocialPageConfig pageConfig = MatrixSocialService::getRoomSocialConfig(page);
    EXPECT_EQ(pageConfig, (SocialPageConfig{.category = QStringLiteral("PROJECT"),
                                            .visibilityMode = QStringLiteral("PRIVATE"),
                                            .postingMode = QStringLiteral("ADMINS_ONLY"),
                                            .allowComments = false,
                                            .isStandalonePage = true}));
    const std::vector<std::pair<QString, int>> levelCases = {
        {own, 100}, {peerId, 50}, {QStringLiteral("@half:localhost"), 3}, {QStringLiteral("@stranger:localhost"), 3}, {QString(), 0}};
    for (const auto& [user, level] : levelCases)
        EXPECT_EQ(MatrixSocialService::getUserPowerLevelInRoom(page, user), level) << user.toStdString();
    EXPECT_TRUE(MatrixSocialService::canUserCommentOnSocialWall(page)) << "an owner comments where members may not";
    // The id is padded with spaces to show that it is trimmed before the lookup.
    EXPECT_TRUE(MatrixSocialService::isSocialPageRoomId(u' ' + page + u' '));
    EXPECT_FALSE(MatrixSocialService::isPublicSocialPage(page)) << "an invitation-only page";

    const SocialPageConfig groupConfig = MatrixSocialService::getRoomSocialConfig(group);
    EXPECT_TRUE(groupConfig.allowComments) << "a text \"false\" is no setting";
    EXPECT_EQ(groupConfig.category, QStringLiteral("COMMUNITY"));
    EXPECT_FALSE(groupConfig.isStandalonePage);
    EXPECT_FALSE(MatrixSocialService::isSocialPageRoomId(group));

    // A page the user is not in is known only from his own page list.
    const std::string remote = "!remote:elsewhere";
    // The remote room is never created, so the account data is the one source for it. Its "no" is
    // text rather than a boolean, and the expected allowComments is true, so such a value does not
    // switch comments off.
    awaitTask(client().api()->setAccountData(own.toStdString(), "app.social.pages",
                                             {{"pages", {{remote, {{"allow_comments", "no"}}}}}}));
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return MatrixSocialService::isSocialPageRoomId(QString::fromStdString(remote)); }));
    EXPECT_EQ(MatrixSocialService::getRoomSocialConfig(QString::fromStdString(remote)),
              (SocialPageConfig{.category = QStringLiteral("COMPANY"),
                                .visibilityMode = QStringLiteral("PUBLIC"),
                                .postingMode = QStringLiteral("ADMINS_ONLY"),
                                .allowComments = true,
                                .isStandalonePage = true}));
    EXPECT_TRUE(MatrixSocialService::isPublicSocialPage(QString::fromStdString(remote)));
    // Without a local room there are no power levels to read, so the user gets 0 here although he
    // has 100 in the page above.
    EXPECT_EQ(MatrixSocialService::getUserPowerLevelInRoom(QString::fromStdString(remote), own), 0);
    EXPECT_FALSE(MatrixSocialService::isSocialPageRoomId(QStringLiteral("  ")));
}

TEST_F(SocialPeerDevserverTest, ColleaguesAreRankedAndMentionsFoundByNameOrLocalpart)
{
    const QString botLocalpart = QString::fromStdString(testing::uniqueLocalpart("hr-chatbot"));
    const QString botId = testing::registerPeerAccount(server_.url().toString(), botLocalpart, kPeerPassword);
    ASSERT_FALSE(botId.isEmpty());
    const QString group = createRoom("Nhóm dự án", Json::object(), {botId});
    peerPlays({group}, Json::array({{{"displayname", "Lan Nguyễn"}}, {{"avatar", "mxc://localhost/lan"}}}));
    playAs(botLocalpart, {group}, Json::array({{{"avatar", "https://evil.test/bot.png"}}}));
    // The name and the avatars are set in separate steps, so the wait names each of them; a sync
    // that brought only the name would let the avatar checks run too early.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        const auto room = client().getRoomById(group.toStdString());
        return room && room->memberDisplayName(peerId.toStdString()) == "Lan Nguyễn"
               && room->memberState(botId.toStdString()) && !room->memberState(botId.toStdString())->content.value("avatar_url", "").empty()
               && !room->memberState(peerId.toStdString())->content.value("avatar_url", "").empty();
    }));
    auto& social = MatrixSocialService::instance();

    EXPECT_EQ(idsOf(social.getGroupRoomMembers(group)).last(), own);
    EXPECT_FALSE(idsOf(social.getGroupRoomMembers(group, false)).contains(own));
    EXPECT_EQ(social.getGroupRoomMembers(group, true, QStringLiteral("lan")).size(), 1);
    // Called without arguments, the list leaves the bot out; with false as the first argument, the
    // bot is found by a search for part of its localpart.
    EXPECT_EQ(idsOf(social.getKnownColleagues()), QStringList{peerId}) << "no bot, never the user";
    EXPECT_TRUE(idsOf(social.getKnownColleagues(false, std::nullopt, QStringLiteral("bot"))).contains(botId));
    EXPECT_EQ(social.getCachedDisplayName(peerId), QStringLiteral("Lan Nguyễn"));
    EXPECT_EQ(social.getCachedAvatarUrl(peerId), session().mxcToHttpUrl(QStringLiteral("mxc://localhost/lan")));
    EXPECT_FALSE(social.getCachedAvatarUrl(botId)) << "a picture from anywhere is never fetched";

    const QString localpart = MatrixSocialService::extractLocalpart(peerId).toLower();
    // A mention must end where the name or localpart ends: a comma after the name is fine, while
    // the localpart with an x added names no one. A full id counts even for an account the test
    // never registered, and the user's own id is left out.
    const std::vector<std::pair<QString, QStringList>> texts = {
        {QStringLiteral("Chào @Lan Nguyễn, họp nhé"), {peerId}},
        {QStringLiteral("@lan nguyễnx rồi @lan nguyễn nữa"), {}},
        {QStringLiteral("nhờ @") + localpart, {peerId}},
        {QStringLiteral("nhờ @") + localpart + QStringLiteral("x ạ"), {}},
        {QStringLiteral("gửi ") + own + QStringLiteral(" và @khach:localhost ạ"), {QStringLiteral("@khach:localhost")}},
    };
    for (const auto& [text, mentioned] : texts)
        EXPECT_EQ(social.resolveMentionedUserIdsFromText(text, {}, group), mentioned) << text.toStdString();
    // Ids passed in explicitly are filtered as well: the first is trimmed and kept, the second has
    // no domain and is dropped, and the user's own is dropped too.
    EXPECT_EQ(social.resolveMentionedUserIdsFromText(QString(), {QStringLiteral(" @b:s "), QStringLiteral("@nodomain"), own}, group),
              QStringList{QStringLiteral("@b:s")});

    // Names fall back in steps: an empty id gets a general label, a known member his display name,
    // and an unknown id its localpart.
    EXPECT_EQ(social.resolveUserDisplayName(QString()), QStringLiteral("Thành viên"));
    EXPECT_EQ(social.resolveUserDisplayName(peerId), QStringLiteral("Lan Nguyễn"));
    EXPECT_EQ(social.resolveUserDisplayName(QStringLiteral("@nobody_here:localhost")), QStringLiteral("nobody_here"));
}

} // namespace
} // namespace tessaly::core

/*
 * Runs takedowns, bans, grants and profile edits of the social service against a live homeserver,
 * and checks who may make them and where they leave a trace. An accepted action shows in the
 * service's memory, in the account's governance record, as a notice in the feed and, where levels
 * allow, in a state snapshot of the feed; content in a room is redacted too. Refusals are checked
 * by finding these places unchanged. Administrators come from static settings, so tests that need
 * one name him before acting. Resetting the service and merging again shows what can be rebuilt
 * from the record or the snapshot.
 */
#include "tests/core/social/social_governance_fixture.h"
#include "core/utils/debug_console.h"
#include "tests/platform/matrix/test_homeserver.h"

namespace tessaly::core {
namespace {

using Code = SocialDeletionErrorCode;

// The redaction carries this text with its "admin_takedown: " prefix, while the notice in the feed
// gives the same reason without it.
const std::string kTakedownReason = "admin_takedown: Quản trị viên gỡ trực tiếp từ Bảng tin";

TEST_F(SocialGovernanceDevserverTest, TakedownsFromSomeoneWhoIsNoAdministratorChangeNothing)
{
    const QString bossLocalpart = QString::fromStdString(testing::uniqueLocalpart("boss"));
    const QString bossId = testing::registerPeerAccount(server_.url().toString(), bossLocalpart, kPeerPassword);
    // Names the boss by localpart as the only administrator, so neither the user nor the peer is
    // one in this test.
    MatrixSocialService::setAdminSettings({{bossLocalpart}, {}});
    const QString post = ownPost(feed, "Bài của công ty");
    ASSERT_TRUE(post.startsWith(u'$'));
    const std::string target = post.toStdString();
    const std::string room = feed.toStdString();
    // The peer tries a takedown with no actor, one that names the boss as actor, a grant wrapped
    // in a notice, and a snapshot in a room of his own. The server sets him as the sender of each,
    // whatever actor_id says. "$3" stands for the id made by the step at index 3, counted from
    // zero: the private room.
    const Json forged = Json::array({
        {{"room", room}, {"type", "app.social.admin.action"}, {"content", {{"action", "takedown"}, {"target_id", target}}}},
        {{"room", room}, {"type", "app.social.admin.action"},
         {"content", {{"action", "takedown"}, {"target_id", target}, {"actor_id", bossId.toStdString()}}}},
        {{"room", room}, {"type", "m.room.message"},
         {"content", {{"msgtype", "m.notice"}, {"body", "[ADMIN_GOVERNANCE] x"},
                      {"app.social.admin.action", {{"action", "grant_admin"}, {"target_user_id", peerId.toStdString()},
                                                   {"actor_id", bossId.toStdString()}}}}}},
        // A snapshot of the colleague's own room is no company decision.
        {{"create", "Phòng riêng"}, {"invite", own.toStdString()}},
        {{"room", "$3"}, {"type", "app.social.admin.config"}, {"state_key", ""},
         {"content", {{"takedown_ids", {target}}, {"system_admins", {peerId.toStdString()}}}}},
    });
    const QStringList ids = peerPlays({}, forged);
    ASSERT_EQ(ids.size(), 5);
    // ids.at(2) is the last forged event sent to the feed, so the ones at 0 and 1 lie before it in
    // the timeline.
    readActionsOf(feed, ids.at(2));
    awaitTask(client().api()->join(ids.at(3).toStdString()));
    ASSERT_TRUE(clientSees(ids.at(3), [](const auto& r) { return r.state("app.social.admin.config").has_value(); }));
    // The peer may set state in his own room, so the snapshot really is there. The merge must
    // still take nothing from it and return no ids.
    EXPECT_TRUE(social().mergeLegacyFeedGovernance(*client().getRoomById(ids.at(3).toStdString())).isEmpty());

    EXPECT_FALSE(social().isTakenDown(post));
    EXPECT_FALSE(social().isAuthorizedSocialAdmin(peerId));
    EXPECT_TRUE(social().governance().takedownIds.isEmpty());
    EXPECT_TRUE(redactionReason(feed, post).empty());

    // The administrator the deployment names is heard.
    const QStringList real = playAs(bossLocalpart, {feed}, Json::array({{{"room", room}, {"type", "app.social.admin.action"},
        {"content", {{"action", "takedown"}, {"target_id", target}}}}}));
    // This payload equals the first forged one and differs only in its sender. It shows that the
    // actions above were not ignored for being malformed.
    ASSERT_EQ(real.size(), 1);
    readActionsOf(feed, real.at(0));
    EXPECT_TRUE(social().isTakenDown(post));
}

TEST_F(SocialGovernanceDevserverTest, AnAdministratorOfTheDeploymentTakesPostsDownInClearAndEncryptedRooms)
{
    MatrixSocialService::setAdminSettings({{ownLocalpart()}, {}});
    const Json encryption = {{"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
    // Encrypted from its creation and not the feed, so taking down a post here covers an encrypted
    // event and a second room at once.
    const QString secret = createRoom("Bạn bè", {{"initial_state", Json::array({encryption})}});
    peerJoins(secret);
    const QStringList peerPosts = peerPlays({}, Json::array({{{"room", feed.toStdString()}, {"type", "app.social.post"},
        {"content", {{"msgtype", "m.text"}, {"body", "Bài của Lan"}}}}}));
    ASSERT_EQ(peerPosts.size(), 1);
    const QString clear = peerPosts.at(0);
    // The peer's post reaches the client by sync only, so the client is given time to hold it
    // before it is taken down.
    ASSERT_TRUE(clientSees(feed, [&](const platform::matrix::Room& room) {
        const auto events = room.latestEvents(50);
        return std::any_of(events.begin(), events.end(), [&](const auto& e) { return e.eventId == clear.toStdString(); });
    }));
    const QString hidden = ownPost(secret, "Bài riêng");
    ASSERT_TRUE(hidden.startsWith(u'$'));

    awaitTask(social().adminForceTakedownContent(feed, clear));
    // No room is named here, so the service has to find out by itself where the event lives; the
    // redaction is then looked for in the encrypted room.
    awaitTask(social().adminForceTakedownContent(std::nullopt, hidden));

    EXPECT_EQ(redactionReason(feed, clear), kTakedownReason);
    EXPECT_EQ(redactionReason(secret, hidden), kTakedownReason);
    EXPECT_TRUE(social().isTakenDown(clear));
    EXPECT_TRUE(social().isTakenDown(hidden));

    const Json record = accountDataOnServer("im.veska.social.admin_governance");
    // The record keeps its ids sorted, and the server hands out the event ids, so the expected
    // order can only be worked out at run time.
    const Json both = clear < hidden ? Json{clear.toStdString(), hidden.toStdString()}
                                     : Json{hidden.toStdString(), clear.toStdString()};
    EXPECT_EQ(record["takedown_ids"], both);
    ASSERT_EQ(record["audit_logs"].size(), 2u);
    EXPECT_EQ(record["audit_logs"][0]["target_id"], hidden.toStdString()) << "newest first";
    EXPECT_EQ(record["audit_logs"][1]["room_id"], feed.toStdString());
    EXPECT_TRUE(record["audit_logs"][0]["id"].get<std::string>().starts_with("adm_"));
    EXPECT_EQ(record["audit_logs"][0]["actor_id"], own.toStdString());

    // The company feed carries each action and the snapshot; the colleague reads them as they are.
    const Json notices = eventsOfType(timeline(feed), "app.social.admin.action");
    // The timeline runs oldest first and the audit log newest first. So notices[0] is about the
    // clear post, while audit_logs[0] is about the hidden one.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0]["content"]["body"], "[ADMIN_GOVERNANCE] Gỡ POST (" + clear.toStdString() +
                                                 ") của người dùng • Lý do: Quản trị viên gỡ trực tiếp từ Bảng tin");
    EXPECT_EQ(notices[0]["content"]["app.social.admin.action"]["target_id"], clear.toStdString());
    EXPECT_EQ(notices[0]["content"]["target_id"], clear.toStdString());
    // The state key is empty, so nothing follows the bar.
    const Json config = serverState(feed.toStdString()).value("app.social.admin.config|", Json());
    EXPECT_EQ(config["takedown_ids"], record["takedown_ids"]);
    EXPECT_EQ(config["updated_by"], own.toStdString());
    // Members of the feed can read its state; the snapshot shares the decisions there, while the
    // log stays in the account's own record.
    EXPECT_FALSE(config.contains("audit_logs"));

    // Another device of the account rebuilds the same from the account data and the feed's state.
    social().resetForNewAccount();
    // Confirms that memory is empty, so whatever is known afterwards must come from the source
    // that is merged.
    EXPECT_FALSE(social().isTakenDown(clear));
    ASSERT_TRUE(clientSees(feed, [](const auto& room) { return room.state("app.social.admin.config").has_value(); }));
    const QStringList fromFeed = social().mergeLegacyFeedGovernance(*client().getRoomById(feed.toStdString()));
    EXPECT_EQ(fromFeed.size(), 2);
    // Emptied a second time, or the ids just merged from the feed would hide a failure to read
    // them from account data.
    social().resetForNewAccount();
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [] {
        return MatrixSocialService::readAccountData("im.veska.social.admin_governance").has_value();
    }));
    social().mergeGovernanceFromAccountData();
    EXPECT_TRUE(social().isTakenDown(clear));
    EXPECT_TRUE(social().isTakenDown(hidden));
}

TEST_F(SocialGovernanceDevserverTest, TheFeedStateCarriesTheFirstSixtyProfilesAndTheRecordAllOfThem)
{
    MatrixSocialService::setAdminSettings({{ownLocalpart()}, {}});
    // Padding to two digits gives @u00 to @u74, so text order equals number order and a cut after
    // sixty falls between @u59 and @u60.
    for (int i = 0; i < 75; ++i) {
        const QString user = QStringLiteral("@u%1:localhost").arg(i, 2, 10, QLatin1Char('0'));
        social()._applyAdminActionPayload({{QStringLiteral("action"), QStringLiteral("update_user_profile")},
                                           {QStringLiteral("target_user_id"), user},
                                           {QStringLiteral("profile"), QJsonObject{{QStringLiteral("full_name"), user}}}},
                                          true);
    }
    // A blank id does nothing; a local one is recorded but redacts nothing.
    awaitTask(social().adminForceTakedownContent(feed, QStringLiteral("   ")));
    // The profiles so far were only applied in memory; the record and the snapshot read below are
    // checked after this takedown, which is also what puts the single entry in the log.
    awaitTask(social().adminForceTakedownContent(std::nullopt, QStringLiteral("post_local")));
    EXPECT_TRUE(social().isTakenDown(QStringLiteral("post_local")));

    const Json record = accountDataOnServer("im.veska.social.admin_governance");
    EXPECT_EQ(record["user_profiles"].size(), 75u);
    EXPECT_EQ(record["audit_logs"].size(), 1u);
    const Json config = serverState(feed.toStdString()).value("app.social.admin.config|", Json());
    // 75 profiles are known, and the state takes the first 60 in id order; the other 15 are found
    // in the account record alone.
    ASSERT_EQ(config["user_profiles"].size(), 60u);
    EXPECT_TRUE(config["user_profiles"].contains("@u00:localhost"));
    EXPECT_TRUE(config["user_profiles"].contains("@u59:localhost"));
    EXPECT_FALSE(config["user_profiles"].contains("@u60:localhost"));
    EXPECT_TRUE(eventsOfType(timeline(feed), "m.room.redaction").empty());
}

TEST_F(SocialGovernanceDevserverTest, WhereTheFeedsLevelsDoNotAllowTheStateOnlyTheNoticeGoesOut)
{
    MatrixSocialService::setAdminSettings({{ownLocalpart()}, {}});
    const QStringList made = peerPlays({}, Json::array({{{"create", "Bảng tin cũ"}, {"invite", own.toStdString()}}}));
    ASSERT_EQ(made.size(), 1);
    const QString oldFeed = made.at(0);
    awaitTask(client().api()->join(oldFeed.toStdString()));
    SocialNetworkSettings settings = MatrixSocialService::settings();
    settings.legacyFeedRoomId = oldFeed;
    MatrixSocialService::setSettings(settings);
    // The user is not listed, so his level is the default 0. Events need 0, so the notice may go
    // out; state needs 50, so the snapshot may not.
    peerSetsState(oldFeed, "m.room.power_levels",
                  {{"users", {{peerId.toStdString(), 100}}}, {"events_default", 0}, {"state_default", 50}});
    ASSERT_TRUE(clientSees(oldFeed, [&](const platform::matrix::Room& room) {
        return room.membership() == "join" && room.state("m.room.power_levels") &&
               room.state("m.room.power_levels")->content.contains("users") &&
               room.state("m.room.power_levels")->content["users"].size() == 1u;
    }));

    // Starts before the action so that its lines are caught. The server would refuse the state as
    // well, so only the missing warning tells that it was never sent.
    const DebugConsoleCapture console;
    awaitTask(social().publishAdminGovernanceAction(QStringLiteral("ban_social_user"), {{QStringLiteral("target_user_id"), peerId}},
                                                    QStringLiteral("Cấm đăng bài")));
    // The ban counts for this account even though the feed cannot carry the snapshot.
    EXPECT_TRUE(social().globalBannedSocialUsers().contains(peerId));
    EXPECT_FALSE(std::any_of(console.lines().begin(), console.lines().end(),
                             [](const QString& line) { return line.startsWith(QStringLiteral("⚠️ Publishing")); }))
        << "the state was not even tried";
    EXPECT_EQ(eventsOfType(timeline(oldFeed), "app.social.admin.action").size(), 1u);
    EXPECT_FALSE(serverState(oldFeed.toStdString()).contains("app.social.admin.config|"));
}

TEST_F(SocialGovernanceDevserverTest, WhoIsNoAdministratorIsRefusedBeforeAnythingIsAppliedWrittenOrSent)
{
    const QString post = ownPost(feed, "Bài thường");
    const Code forbidden = Code::forbidden;
    // Holds functions, not tasks, because a QCoro task starts running when it is created. This way
    // each call begins in its own turn of the loop and its refusal is read before the next.
    const std::vector<std::pair<const char*, std::function<QCoro::Task<void>()>>> refused = {
        {"takedown", [&] { return social().adminForceTakedownContent(feed, post); }},
        {"action", [&] { return social().publishAdminGovernanceAction(QStringLiteral("ban_social_user"),
                                                                      {{QStringLiteral("target_user_id"), peerId}},
                                                                      QStringLiteral("Cấm")); }},
        {"profile", [&] {
             return social().syncAdminUpdatedUserProfile({.userId = peerId, .fields = {.displayName = QStringLiteral("Lan")}});
         }},
    };
    for (const auto& [name, call] : refused) {
        const auto refusal = core::refusalOf(call());
        ASSERT_TRUE(refusal) << name;
        EXPECT_EQ(refusal->first, forbidden) << name;
    }
    EXPECT_TRUE(social().governance().takedownIds.isEmpty());
    EXPECT_TRUE(social().governance().bannedSocialUsers.isEmpty());
    EXPECT_FALSE(social().globalUserExtendedProfiles().contains(peerId));
    EXPECT_TRUE(redactionReason(feed, post).empty());
    EXPECT_TRUE(eventsOfType(timeline(feed), "app.social.admin.action").empty());
    // Reading account data that the server does not have throws, so the exception is the sign that
    // no record exists.
    EXPECT_THROW(accountDataOnServer("im.veska.social.admin_governance"), std::exception) << "nothing was written";

    // His own profile is his to edit.
    awaitTask(social().syncAdminUpdatedUserProfile({.userId = own, .fields = {.displayName = QStringLiteral("An - NV1"),
                                                                              .fullName = QStringLiteral("An")}}));
    const Json record = accountDataOnServer("im.veska.social.admin_governance");
    EXPECT_EQ(record["audit_logs"][0]["action"], "update_user_profile");
    // The display name goes into the summary and the full name into the stored profile; the two
    // different values show which went where.
    EXPECT_EQ(record["audit_logs"][0]["summary"], "Cập nhật hồ sơ An - NV1 (" + own.toStdString() + ")");
    EXPECT_EQ(record["user_profiles"][own.toStdString()]["full_name"], "An");
}

TEST_F(SocialGovernanceDevserverTest, AnotherHomeserversAccountKeepsNoneOfTheFirstAccountsGovernance)
{
    // A second server with another name makes the next account's ids end in ":other.test", so they
    // cannot be taken for ids of the first.
    testing::TestHomeserver other({QStringLiteral("--server-name"), QStringLiteral("other.test")});
    if (other.skipReason())
        GTEST_SKIP() << *other.skipReason();
    ASSERT_FALSE(other.url().isEmpty()) << other.error().toStdString();
    // The user is named twice, by localpart in the first list and by full id in the second, so
    // both forms are tried after the switch.
    MatrixSocialService::setAdminSettings({{ownLocalpart()}, {own}});
    const QString first = own;
    const QString post = ownPost(feed, "Bài sẽ bị gỡ");
    awaitTask(social().adminForceTakedownContent(feed, post));
    awaitTask(social().publishAdminGovernanceAction(QStringLiteral("grant_admin"), {{QStringLiteral("target_user_id"), peerId}},
                                                    QStringLiteral("Cấp quyền")));
    // Shows that there is something to lose; without this the checks after the switch would also
    // pass on a service that had never held anything.
    ASSERT_TRUE(social().isTakenDown(post));
    ASSERT_TRUE(social().isAuthorizedSocialAdmin(peerId));

    // The same session and service go on to serve the next account, so whatever is not cleared at
    // the switch would still be found below.
    awaitTask(session().logout());
    awaitTask(session().registerAccount(other.url().toString(), QString::fromStdString(testing::uniqueLocalpart("binh")),
                                        QStringLiteral("pw-room-service")));
    ASSERT_TRUE(session().isLoggedIn());
    ASSERT_TRUE(QString::fromStdString(ownId()).endsWith(QLatin1String(":other.test")));
    // The new account was registered a moment ago and has no governance record, so this merge must
    // not bring anything back.
    social().mergeGovernanceFromAccountData();

    EXPECT_FALSE(social().isTakenDown(post));
    EXPECT_FALSE(social().isAuthorizedSocialAdmin(peerId));
    // The test leaves the settings as they were, with the first user named in both lists. His
    // localpart alone must not be enough while the session is on another server.
    EXPECT_FALSE(MatrixSocialService::isRootAdminEmployee(first)) << "the list names the first homeserver's ids only";
    EXPECT_FALSE(social().isAuthorizedSocialAdmin(first));
    EXPECT_TRUE(social().governance().takedownIds.isEmpty());
    awaitTask(session().logout());
}

} // namespace
} // namespace tessaly::core

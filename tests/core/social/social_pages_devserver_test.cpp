/*
 * Takes social pages through their whole life on a live homeserver: creation, settings, roles,
 * joining, discovery, invitations and leaving. The service acts for the signed-in user, while a
 * peer account supplies foreign pages and changes levels from the other side. Writes are checked
 * in the server's room state and account data. Calls that read the client's own view are made only
 * after a wait for the sync that brings the state. Refusals are compared by code and by text.
 */
#include "tests/core/social/social_peer_fixture.h"

namespace tessaly::core {
namespace {

// A refusal's code and text, or the exception's what() when it was another error.
template <typename Task>
std::pair<std::optional<SocialDeletionErrorCode>, QString> refusalOf(Task task)
{
    // Handlers are tried in order, so the one for refusals stands before the general one and keeps
    // the code. A task that ends without an exception gives no code and an empty text, which
    // cannot match an expected refusal.
    try {
        (void)testing::awaitTask(std::move(task));
    } catch (const SocialDeletionException& refusal) {
        return {refusal.code(), refusal.message()};
    } catch (const std::exception& error) {
        return {std::nullopt, QString::fromUtf8(error.what())};
    }
    return {std::nullopt, QString()};
}

class SocialPagesDevserverTest : public SocialPeerDevserverTest {
protected:
    QString newPage(SocialPageRequest request)
    {
        const QString roomId = awaitTask(social().createSocialPage(std::move(request)));
        // The call can return before the client has synced the new room. Waiting for both the
        // config and the power levels lets later steps rely on the client's view of the page. This
        // is an EXPECT because a fatal assertion cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
            const auto room = client().getRoomById(roomId.toStdString());
            return room && room->state("app.social.page.config") && room->state("m.room.power_levels");
        }));
        return roomId;
    }

    // A page of the peer's, public and in the directory unless the body says otherwise.
    QString peerPage(const char* name, Json body)
    {
        Json full = {{"preset", "public_chat"}, {"visibility", "public"}};
        // Keys in the caller's body replace the defaults set above, so a test can override the
        // preset or the visibility.
        full.update(body);
        // If the peer reports no room, value(0) gives an empty id instead of reading past the end
        // of the list.
        return peerPlays({}, Json::array({{{"create", name}, {"creation_type", "app.social.page"}, {"body", full}}})).value(0);
    }

    bool synced(const std::function<bool()>& holds)
    {
        return testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, holds);
    }

    static QStringList namesOf(const std::vector<SocialPageSummary>& pages)
    {
        QStringList names;
        for (const SocialPageSummary& page : pages)
            names << page.name;
        return names;
    }
};

TEST_F(SocialPagesDevserverTest, APublicPageIsCreatedWithItsStateLevelsAliasAndDirectoryListing)
{
    const QString member = testing::registerPeerAccount(server_.url().toString(),
                                                        QString::fromStdString(testing::uniqueLocalpart("minh")), kPeerPassword);
    // The times taken before and after the creation bracket the moment from which the alias number
    // is made.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // The input is untidy on purpose: blanks around the name, a topic of blanks only, the creator
    // and a blank id among the editors, and the peer as both editor and member.
    const QString roomId = newPage({.name = QString::fromUtf8("  Phòng Kế toán 2025 "),
                                    .topic = QStringLiteral("   "),
                                    .category = QStringLiteral("COMPANY"),
                                    .visibilityMode = QStringLiteral("PUBLIC"),
                                    .postingMode = QStringLiteral("ADMINS_ONLY"),
                                    .allowComments = false,
                                    .editorIds = {peerId, own, QStringLiteral(" ")},
                                    .memberIds = {member, peerId}});
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    const std::string id = roomId.toStdString();
    const Json state = serverState(id);

    EXPECT_EQ(state["m.room.create|"]["type"], "app.social.page");
    EXPECT_EQ(state["m.room.create|"]["m.federate"], true);
    EXPECT_EQ(state["m.room.name|"]["name"], "Phòng Kế toán 2025");
    EXPECT_EQ(state["m.room.topic|"]["topic"], "[PAGE]") << "the directory marker of a page without description";
    EXPECT_EQ(state["m.room.join_rules|"]["join_rule"], "public");
    const Json partition = state["app.social.partition|"];
    EXPECT_EQ(partition["partition"], "page");
    EXPECT_EQ(partition["owner"], ownId());
    EXPECT_TRUE(partition["created_at"].is_string());
    // Compares the whole config, so an extra or missing key fails as well. The standalone mark is
    // not part of the request above; creation adds it.
    EXPECT_EQ(state["app.social.page.config|"],
              (SocialPageConfig{.category = QStringLiteral("COMPANY"), .visibilityMode = QStringLiteral("PUBLIC"),
                                .postingMode = QStringLiteral("ADMINS_ONLY"), .allowComments = false,
                                .isStandalonePage = true}
                   .toJson()));
    const Json levels = state["m.room.power_levels|"];
    EXPECT_EQ(levels["users"], Json({{ownId(), 100}, {peerId.toStdString(), 50}})) << "the creator named as editor stays owner";
    EXPECT_EQ(levels["invite"], 0);
    EXPECT_EQ(levels["events"]["app.social.post"], 50);
    EXPECT_EQ(levels["events"]["app.social.comment"], 50);

    // A missing alias event gives an empty text, and the prefix check below then ends the test
    // before the number is cut out.
    const QString alias = QString::fromStdString(state["m.room.canonical_alias|"].value("alias", ""));
    const QString prefix = QStringLiteral("#social_page_ph_ng_k_to_n_2025_");
    ASSERT_TRUE(alias.startsWith(prefix)) << alias.toStdString();
    // What remains after the prefix is the number, a colon and the server name; the section before
    // the colon is the number alone.
    const qint64 number = alias.mid(prefix.size()).section(u':', 0, 0).toLongLong();
    // For example, with a start ending in 12300 and an end in 12450, an alias number of 12345 is
    // accepted.
    EXPECT_TRUE(number == before % 100000 || number == after % 100000 || (number > before % 100000 && number < after % 100000))
        << "milliseconds of the creation modulo 100,000: " << number;

    // The peer was named twice, as editor and as member, and must still end up as an invited
    // member with the editor level checked above.
    for (const QString& invitee : {member, peerId})
        EXPECT_EQ(state["m.room.member|" + invitee.toStdString()]["membership"], "invite") << invitee.toStdString();

    const Json directory = nioAsMe({"request", "GET", "publicRooms"});
    const Json rows = directory.value("chunk", Json::array());
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const Json& row) { return row.value("room_id", "") == id; }));

    // The page is also recorded in the user's account data under its room id, apart from the room
    // state.
    const Json entry = serverAccountData("app.social.pages")["pages"][id];
    EXPECT_EQ(entry["name"], "Phòng Kế toán 2025");
    EXPECT_EQ(entry["topic"], "") << "the record keeps the description as typed, without the marker";
    EXPECT_EQ(entry["posting_mode"], "ADMINS_ONLY");
    EXPECT_TRUE(entry["created_at"].is_string());
}

TEST_F(SocialPagesDevserverTest, APrivatePageHasNoAliasNoListingAndAnInviteLevel)
{
    // This name has no letters that a slug could keep, but a private page gets no alias, so none
    // is expected. The topic is trimmed and gets no directory marker.
    const QString roomId = newPage({.name = QStringLiteral("🎉 !!!"),
                                    .topic = QStringLiteral(" Nội bộ "),
                                    .visibilityMode = QStringLiteral("PRIVATE")});
    const Json state = serverState(roomId.toStdString());
    EXPECT_FALSE(state.contains("m.room.canonical_alias|"));
    EXPECT_EQ(state["m.room.join_rules|"]["join_rule"], "invite");
    EXPECT_EQ(state["m.room.topic|"]["topic"], "Nội bộ");
    // Inviting takes editor level here, where the public page above leaves it at 0.
    EXPECT_EQ(state["m.room.power_levels|"]["invite"], 50);
    const Json rows = nioAsMe({"request", "GET", "publicRooms"}).value("chunk", Json::array());
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(),
                             [&](const Json& row) { return row.value("room_id", "") == roomId.toStdString(); }));
}

TEST_F(SocialPagesDevserverTest, CreationRefusalsCarryTheirTexts)
{
    // The signed-out case has to stay last: nothing signs in again, so any case after it would run
    // without a session.
    const struct {
        const char* what;
        bool signedOut;
        QString name;
        SocialDeletionErrorCode code;
        QString message;
    } cases[] = {
        {"a name of blanks", false, QStringLiteral(" \t "), SocialDeletionErrorCode::unknown,
         QString::fromUtf8("Tên Trang không được để trống.")},
        {"signed out", true, QStringLiteral("Trang"), SocialDeletionErrorCode::unauthenticated,
         QString::fromUtf8("Vui lòng đăng nhập để tạo Trang mới.")},
    };
    for (const auto& c : cases) {
        if (c.signedOut)
            awaitTask(session().logout());
        EXPECT_EQ(refusalOf(social().createSocialPage({.name = c.name})), std::pair(std::optional(c.code), c.message)) << c.what;
    }
}

TEST_F(SocialPagesDevserverTest, SettingsChangeStepByStepAndNeedTheirLevels)
{
    const QString mine = newPage({.name = QStringLiteral("Đội dự án"), .topic = QStringLiteral("Giới thiệu")});
    // A copy of the state before the change, against which the untouched events are compared
    // further down.
    const Json before = serverState(mine.toStdString());
    // Only the comment switch really changes. The topic differs by outer blanks alone, which are
    // trimmed, so name, topic and join rule must stay as they were.
    awaitTask(social().updateSocialPageOrWallConfig({.roomId = mine,
                                                     .name = QStringLiteral("Đội dự án"),
                                                     .topic = QStringLiteral(" Giới thiệu "),
                                                     .visibilityMode = QStringLiteral("PUBLIC"),
                                                     .postingMode = QStringLiteral("ALL_MEMBERS"),
                                                     .allowComments = false}));
    const Json after = serverState(mine.toStdString());
    EXPECT_EQ(after["app.social.page.config|"]["allow_comments"], false);
    EXPECT_EQ(after["app.social.page.config|"]["category"], "COMPANY") << "an absent category stays";
    // Comments and posts have separate levels: closing the comments lifts theirs to 50 while
    // posting stays open to members at 0.
    EXPECT_EQ(after["m.room.power_levels|"]["events"]["app.social.comment"], 50);
    EXPECT_EQ(after["m.room.power_levels|"]["events"]["app.social.post"], 0);
    EXPECT_EQ(after["m.room.power_levels|"]["events"]["m.room.message"], 100) << "other levels kept";
    for (const char* untouched : {"m.room.name|", "m.room.topic|", "m.room.join_rules|"})
        EXPECT_EQ(after[untouched], before[untouched]) << untouched;
    // The account data record is polled, not read once, since its update may arrive after the call
    // has returned.
    ASSERT_TRUE(askedUntil([&] { return serverAccountData("app.social.pages")["pages"][mine.toStdString()].contains("updated_at"); }));

    // The owner appoints the peer as editor.
    awaitTask(social().setMemberSocialRole(mine, u' ' + peerId, 50));
    // The id was passed with a leading blank, so it must be trimmed before it becomes a key in the
    // users map.
    EXPECT_EQ(serverState(mine.toStdString())["m.room.power_levels|"]["users"][peerId.toStdString()], 50);

    // On the peer's page the user starts one level short of an editor.
    const Json levels = {{"users", {{peerId.toStdString(), 100}, {own.toStdString(), 49}}}};
    const QString page = peerPage("Trang của Lan", {{"power_level_content_override", levels}});
    ASSERT_TRUE(awaitTask(social().followOrJoinSocialPage(page)));
    // The wait makes sure that the client knows the level of 49. Otherwise the refusal below might
    // come from a state not yet loaded and prove nothing about the limit.
    ASSERT_TRUE(synced([&] { return MatrixSocialService::getMyPowerLevelInRoom(page) == 49; }));
    const SocialPageSettings change{.roomId = page,
                                    .name = QStringLiteral("Trang mới"),
                                    .topic = QString(),
                                    .visibilityMode = QStringLiteral("PUBLIC"),
                                    .postingMode = QStringLiteral("ADMINS_ONLY"),
                                    .allowComments = true};
    const QString editorsOnly =
        QString::fromUtf8("Chỉ Quản trị viên hoặc Biên tập viên mới có quyền thay đổi cài đặt Trang / Tường nhóm.");
    const QString ownersOnly = QString::fromUtf8("Chỉ Chủ trang / Trưởng nhóm mới có quyền bổ nhiệm Biên tập viên / Phó nhóm.");
    EXPECT_EQ(refusalOf(social().updateSocialPageOrWallConfig(change)),
              std::pair(std::optional(SocialDeletionErrorCode::forbidden), editorsOnly)) << "at 49";
    // The refusal must come before the first write, so the name on the server is still the old
    // one.
    EXPECT_EQ(serverState(page.toStdString())["m.room.name|"]["name"], "Trang của Lan");

    // A state event replaces the earlier content as a whole, so the peer's 100 has to be listed
    // again or he would lose his own level.
    const Json raised = {{"users", {{peerId.toStdString(), 100}, {own.toStdString(), 50}}}};
    peerPlays({}, Json::array({{{"room", page.toStdString()}, {"type", "m.room.power_levels"}, {"state_key", ""}, {"content", raised}}}));
    ASSERT_TRUE(synced([&] { return MatrixSocialService::getMyPowerLevelInRoom(page) == 50; }));
    awaitTask(social().updateSocialPageOrWallConfig(change));
    const Json changed = serverState(page.toStdString());
    EXPECT_EQ(changed["m.room.name|"]["name"], "Trang mới") << "at 50";
    // A cleared topic may show up either as no topic event or as one with an empty text; both
    // pass.
    EXPECT_FALSE(changed.contains("m.room.topic|") && !changed["m.room.topic|"].value("topic", "").empty());
    EXPECT_EQ(changed["app.social.page.config|"]["posting_mode"], "ADMINS_ONLY");
    // The two limits differ: level 50 was enough for the settings just changed, but handing out
    // roles needs more.
    EXPECT_EQ(refusalOf(social().setMemberSocialRole(page, peerId, 0)),
              std::pair(std::optional(SocialDeletionErrorCode::forbidden), ownersOnly)) << "an editor appoints nobody";
}

TEST_F(SocialPagesDevserverTest, JoinedPagesSortAdministeredFirstAndMatchCategoryLabels)
{
    // The user owns this page, so it must come first although its name sorts last. The two peer
    // pages then test the order of names without regard to case: by plain character codes, "B"
    // would come before "a".
    newPage({.name = QStringLiteral("Zeta nội bộ")});
    const Json announcement = {{"type", "app.social.page.config"}, {"state_key", ""}, {"content", {{"category", "ANNOUNCEMENT"}}}};
    const QString news = peerPage("B tin tức", {{"initial_state", Json::array({announcement})}});
    const QString team = peerPage("a đội", Json::object());
    for (const QString& page : {news, team})
        ASSERT_TRUE(awaitTask(social().followOrJoinSocialPage(page)));
    ASSERT_TRUE(synced([&] { return social().getJoinedSocialPages().size() == 3; }));

    EXPECT_EQ(namesOf(social().getJoinedSocialPages()),
              (QStringList{QStringLiteral("Zeta nội bộ"), QStringLiteral("a đội"), QStringLiteral("B tin tức")}));
    // The search text is trimmed and matched without regard to case. The page's name does not
    // contain it, so the hit can come only from its category.
    EXPECT_EQ(namesOf(social().getJoinedSocialPages(QStringLiteral(" THÔNG BÁO "))), QStringList{QStringLiteral("B tin tức")})
        << "through the label of ANNOUNCEMENT";
    const auto summary = social().getSocialPageSummary(team);
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->isJoined);
    // The peer who created the page and the user who joined it make two members. The user was
    // given no level, so he has 0.
    EXPECT_EQ(summary->memberCount, 2);
    EXPECT_EQ(summary->myPowerLevel, 0);
    EXPECT_FALSE(social().getSocialPageSummary(QStringLiteral("!unknown:localhost")));

    // Leaving is treated as a wish for a final state, so a room the user is not in counts as
    // success. Joining has to reach a real room, so a blank or unknown id gives false instead of
    // an exception.
    EXPECT_TRUE(awaitTask(social().leaveSocialPage(team)));
    EXPECT_TRUE(awaitTask(social().leaveSocialPage(QStringLiteral("!unknown:localhost")))) << "nothing to leave";
    EXPECT_FALSE(awaitTask(social().followOrJoinSocialPage(QStringLiteral("  "))));
    EXPECT_FALSE(awaitTask(social().followOrJoinSocialPage(QStringLiteral("!unknown:localhost"))));
    ASSERT_TRUE(synced([&] { return social().getJoinedSocialPages().size() == 2; }));
}

TEST_F(SocialPagesDevserverTest, DiscoveryAddsDirectoryPagesAfterTheJoinedOnes)
{
    // This page has both the type and the marker topic, and it is known from the joined rooms as
    // well as from the directory. It must still appear once.
    const QString joined = peerPage("Phòng Nhân sự", {{"topic", "[PAGE]"}});
    ASSERT_TRUE(awaitTask(social().followOrJoinSocialPage(joined)));
    ASSERT_TRUE(synced([&] { return social().getJoinedSocialPages().size() == 1; }));
    // Three public rooms separate the two ways to recognise a page: this one has only the marker
    // in its topic, the next only the creation type, and the last has neither and must be left
    // out.
    const QString byTopic = peerPlays({}, Json::array({{{"create", "Bản tin"},
                                                        {"body", {{"preset", "public_chat"}, {"visibility", "public"},
                                                                  {"topic", "[PAGE] Tin nội bộ"}}}}})).value(0);
    const QString byType = peerPage("", {{"topic", "Câu lạc bộ"}});
    const QString plain = peerPlays({}, Json::array({{{"create", "Phòng chat"},
                                                      {"body", {{"preset", "public_chat"}, {"visibility", "public"}}}}})).value(0);

    const std::vector<SocialPageSummary> all = awaitTask(social().discoverPublicSocialPages(QString()));
    QStringList ids;
    for (const SocialPageSummary& page : all)
        ids << page.roomId;
    ASSERT_EQ(ids.size(), 3) << ids.join(u' ').toStdString();
    EXPECT_EQ(ids.front(), joined) << "the joined summary, listed once";
    EXPECT_TRUE(ids.contains(byTopic));
    EXPECT_TRUE(ids.contains(byType));
    EXPECT_FALSE(ids.contains(plain));
    for (const SocialPageSummary& page : all) {
        if (page.roomId == byTopic) {
            // The marker only serves to find the page, so it is cut from the description that is
            // shown.
            EXPECT_EQ(page.topic, QString::fromUtf8("Tin nội bộ"));
            EXPECT_FALSE(page.isJoined);
            EXPECT_EQ(page.memberCount, 1);
            // The page has no config event, and the strict posting mode is expected for it.
            // Posting would be refused in any case, because the user has not joined.
            EXPECT_EQ(page.config.postingMode, QStringLiteral("ADMINS_ONLY"));
            EXPECT_FALSE(page.canPost());
        }
        if (page.roomId == byType) {
            EXPECT_EQ(page.name, QString::fromUtf8("Trang thông tin")) << "a page without a name";
        }
    }
    // The text occurs only in the description of one page and in no name, so this hit shows that
    // the search covers topics too.
    const std::vector<SocialPageSummary> found = awaitTask(social().discoverPublicSocialPages(QStringLiteral("nội bộ")));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().roomId, byTopic);
}

TEST_F(SocialPagesDevserverTest, InvitationsCountTheirSuccessesAndMembersLoad)
{
    const QString page = newPage({.name = QStringLiteral("Nhóm mời")});
    // Of four entries one counts: the peer's id works once its leading blank is trimmed. A refused
    // invitation does not stop the others or throw.
    const int invited = awaitTask(social().inviteMembersToSocialRoom(
        page, {u' ' + peerId, own, QString(), QStringLiteral("@nobody:localhost")}));
    EXPECT_EQ(invited, 1) << "the own id and empty ids skipped, the unknown user refused";
    // An unknown room gives a count of 0, not an exception.
    EXPECT_EQ(awaitTask(social().inviteMembersToSocialRoom(QStringLiteral("!unknown:localhost"), {peerId})), 0);
    peerPlays({page}, Json::array());
    const QList<MatrixProfile> members = awaitTask(social().loadGroupRoomMembers(page, true));
    QStringList ids;
    for (const MatrixProfile& member : members)
        ids << member.userId;
    EXPECT_EQ(ids, (QStringList{peerId, own})) << "the user himself last";
    // The flag decides whether the user himself is listed. Without him only the peer remains.
    EXPECT_EQ(awaitTask(social().loadGroupRoomMembers(page, false)).size(), 1);
}

TEST_F(SocialPagesDevserverTest, TheCompanyFeedFlagFollowsJoinAndLeave)
{
    EXPECT_TRUE(awaitTask(social().joinPublicCompanyFeed()));
    EXPECT_EQ(serverAccountData("im.veska.social.preferences")["is_public_feed_joined"], true);
    // Joining does more than set the flag: it also leaves the user with a recorded public room.
    EXPECT_FALSE(recorded("public_room_id").empty()) << "the own public timeline exists now";
    EXPECT_TRUE(awaitTask(social().leavePublicCompanyFeed()));
    // Leaving writes false instead of removing the key, so a user who left can be told from one
    // who never chose.
    EXPECT_EQ(serverAccountData("im.veska.social.preferences")["is_public_feed_joined"], false);
}

} // namespace
} // namespace tessaly::core

#include "core/social/matrix_social_service.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

QStringList sorted(const QSet<QString>& ids)
{
    QStringList list(ids.begin(), ids.end());
    list.sort();
    return list;
}

// Deployment lists on the homeserver "corp.vn", nobody signed in, and an empty governance state.
class SocialGovernanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedSettings_ = MatrixSocialService::settings();
        SocialNetworkSettings settings = savedSettings_;
        settings.defaultHomeserverDomain = QStringLiteral("corp.vn");
        MatrixSocialService::setSettings(settings);
        MatrixSocialService::setAdminSettings({{QStringLiteral("itadmin")}, {QStringLiteral("@chief:corp.vn")}});
        social().resetForNewAccount();
    }
    void TearDown() override
    {
        social().resetForNewAccount();
        MatrixSocialService::setAdminSettings({});
        MatrixSocialService::setSettings(savedSettings_);
    }
    static MatrixSocialService& social() { return MatrixSocialService::instance(); }
    static const SocialGovernanceState& state() { return social().governance(); }
    static void trusted(const char* json) { social()._applyAdminActionPayload(object(json), true); }

private:
    SocialNetworkSettings savedSettings_;
};

TEST_F(SocialGovernanceTest, EachActionChangesItsOwnPartOfTheState)
{
    struct Case {
        const char* payloads; // applied in order, trusted
        std::function<QStringList(const SocialGovernanceState&)> read;
        QStringList expected;
    };
    const auto keys = [](const QHash<QString, QJsonObject>& map) { return sorted(QSet<QString>(map.keyBegin(), map.keyEnd())); };
    const std::vector<Case> cases = {
        {R"([{"action":"takedown","target_id":"$p"},{"action":"takedown","target_id":""}])",
         [&](const auto& s) { return sorted(s.takedownIds) + keys(s.takedownDetails); }, {"$p", "$p"}},
        {R"([{"action":"takedown","target_id":"$p"},{"action":"takedown","target_id":"$q"},{"action":"restore","target_id":"$p"}])",
         [&](const auto& s) { return sorted(s.takedownIds) + keys(s.takedownDetails); }, {"$q", "$q"}},
        {R"([{"action":"ban_social_user","target_user_id":"@a:corp.vn"},{"action":"ban_social_user","target_user_id":"@b:corp.vn"},
            {"action":"unban_social_user","target_user_id":"@a:corp.vn"}])",
         [](const auto& s) { return sorted(s.bannedSocialUsers); }, {"@b:corp.vn"}},
        {R"([{"action":"deactivate_user","target_user_id":"@a:corp.vn"},{"action":"deactivate_user","target_user_id":"@b:corp.vn"},
            {"action":"reactivate_user","target_user_id":"@b:corp.vn"}])",
         [&](const auto& s) { return sorted(s.deactivatedUsers) + keys(s.deactivatedUserDetails); }, {"@a:corp.vn", "@a:corp.vn"}},
        {R"([{"action":"grant_admin","target_user_id":"@a:corp.vn"},{"action":"revoke_admin","target_user_id":"@a:corp.vn"}])",
         [](const auto& s) { return sorted(s.systemAdmins) << QStringLiteral("|") << sorted(s.revokedAdmins); },
         {"|", "@a:corp.vn"}},
        {R"([{"action":"revoke_admin","target_user_id":"@a:corp.vn"},{"action":"grant_admin","target_user_id":"@a:corp.vn"}])",
         [](const auto& s) { return sorted(s.systemAdmins) << QStringLiteral("|") << sorted(s.revokedAdmins); },
         {"@a:corp.vn", "|"}},
        {R"([{"action":"update_policies","policies":{"allow_stories_24h":false}},{"action":"update_policies","policies":"x"}])",
         [](const auto& s) {
             return QStringList{QString::fromUtf8(QJsonDocument(s.enterprisePolicies).toJson(QJsonDocument::Compact))};
         },
         {R"({"allow_employee_create_page":true,"allow_feed_comments":true,"allow_stories_24h":false,"blocked_keywords":""})"}},
        {R"([{"action":"resolve_report","report_id":"rpt_1","actor_id":"@x:corp.vn","timestamp":"T"},
            {"action":"resolve_report","report_id":"rpt_2","post_id":"$p","resolution":"REJECTED"},
            {"action":"resolve_report","post_id":"$q"}])",
         [](const auto& s) {
             QStringList out;
             for (const QString& id : sorted(QSet<QString>(s.resolvedReports.keyBegin(), s.resolvedReports.keyEnd())))
                 out << id + u'=' + QString::fromUtf8(QJsonDocument(s.resolvedReports.value(id)).toJson(QJsonDocument::Compact));
             return out;
         },
         {R"(rpt_1={"resolved_at":"T","resolved_by":"@x:corp.vn","status":"RESOLVED"})",
          R"(rpt_2={"post_id":"$p","resolved_at":"","resolved_by":"","status":"REJECTED"})"}},
        {R"([{"action":"delete_everything","target_id":"$p","target_user_id":"@a:corp.vn"}])",
         [](const auto& s) { return sorted(s.takedownIds) + sorted(s.bannedSocialUsers) + sorted(s.systemAdmins); }, {}},
    };
    for (const Case& c : cases) {
        social().resetForNewAccount();
        for (const QJsonValue& payload : QJsonDocument::fromJson(QByteArray(c.payloads)).array())
            social()._applyAdminActionPayload(payload.toObject(), true);
        EXPECT_EQ(c.read(state()), c.expected) << c.payloads;
    }
}

TEST_F(SocialGovernanceTest, WhoMayActFollowsRevocationThenRootThenGrants)
{
    trusted(R"({"action":"grant_admin","target_user_id":"@granted:corp.vn"})");
    trusted(R"({"action":"revoke_admin","target_user_id":"@itadmin:corp.vn"})");
    social().mergeGovernanceStoredForm(object(R"({"system_admins":["@both:corp.vn"],"revoked_admins":["@both:corp.vn"]})"));
    const std::vector<std::pair<QString, bool>> cases = {
        {QStringLiteral("@granted:corp.vn"), true},
        {QStringLiteral("@chief:corp.vn"), true},
        {QStringLiteral(" @chief:corp.vn "), true},
        {QStringLiteral("@itadmin:corp.vn"), false}, // revoked beats the deployment list
        {QStringLiteral("@both:corp.vn"), false},
        {QStringLiteral("@nobody:corp.vn"), false},
        {QStringLiteral("   "), false},
    };
    for (const auto& [id, authorised] : cases)
        EXPECT_EQ(social().isAuthorizedSocialAdmin(id), authorised) << id.toStdString();
}

TEST_F(SocialGovernanceTest, RootAdministratorsAreExactDeployedNamesOnTheOwnHomeserver)
{
    const std::vector<std::pair<const char*, bool>> cases = {
        {"@itadmin:corp.vn", true},   {"@ITAdmin:CORP.VN", true},    {"@chief:corp.vn", true},
        {"@itadmin:other.vn", false}, {"@chief:other.vn", false},    {"@itadmin2:corp.vn", false},
        {"@admin_an:corp.vn", false}, {"@myitadmin:corp.vn", false}, {"itadmin", false},
        {"@Chief:corp.vn", false},    {"", false},
    };
    for (const auto& [id, root] : cases)
        EXPECT_EQ(MatrixSocialService::isRootAdminEmployee(QString::fromUtf8(id)), root) << id;
    EXPECT_TRUE(MatrixSocialService::isDefaultAdminIdentifier(QStringLiteral("@itadmin:corp.vn")));
    EXPECT_FALSE(MatrixSocialService::isDefaultAdminIdentifier(QStringLiteral("@chief:corp.vn")))
        << "a listed id is a root administrator, not a default identifier";
    MatrixSocialService::setAdminSettings({});
    EXPECT_FALSE(MatrixSocialService::isRootAdminEmployee(QStringLiteral("@itadmin:corp.vn"))) << "none built in";
}

TEST_F(SocialGovernanceTest, UntrustedActionsNeedAnAuthorisedActorExceptForTheOwnProfile)
{
    struct Case {
        const char* payload;
        bool applied;
    };
    const Case cases[] = {
        {R"({"action":"ban_social_user","target_user_id":"@v:corp.vn"})", false},
        {R"({"action":"ban_social_user","target_user_id":"@v:corp.vn","actor_id":"@nobody:corp.vn"})", false},
        {R"({"action":"ban_social_user","target_user_id":"@v:corp.vn","actor_id":"@itadmin:other.vn"})", false},
        {R"({"action":"ban_social_user","target_user_id":"@v:corp.vn","actor_id":"@itadmin:corp.vn"})", true},
        {R"({"action":"ban_social_user","target_user_id":"@v:corp.vn","actor_id":"@chief:corp.vn"})", true},
        {R"({"action":"update_user_profile","target_user_id":" @v:corp.vn ","actor_id":"@v:corp.vn",
             "profile":{"job_title":"Kế toán"}})", true},
        {R"({"action":"update_user_profile","target_user_id":"@v:corp.vn","actor_id":"@nobody:corp.vn",
             "profile":{"job_title":"Kế toán"}})", false},
    };
    for (const Case& c : cases) {
        social().resetForNewAccount();
        social()._applyAdminActionPayload(object(c.payload));
        const bool changed = !state().bannedSocialUsers.isEmpty() || !state().userExtendedProfiles.isEmpty();
        EXPECT_EQ(changed, c.applied) << c.payload;
    }
}

TEST_F(SocialGovernanceTest, ProfileUpdatesLayTheNewFieldsOverTheOldAndStampThem)
{
    trusted(R"({"action":"update_user_profile","target_user_id":"@v:corp.vn","timestamp":"2026-01-02T03:04:05",
                "profile":{"full_name":"Vân","phone":"0901234567"}})");
    trusted(R"({"action":"update_user_profile","target_user_id":"@v:corp.vn","job_title":"Kế toán"})");
    const QJsonObject profile = state().userExtendedProfiles.value(QStringLiteral("@v:corp.vn"));
    EXPECT_EQ(profile.value(QLatin1String("full_name")).toString(), QStringLiteral("Vân"));
    EXPECT_EQ(profile.value(QLatin1String("jobTitle")).toString(), QStringLiteral("Kế toán")) << "normalised";
    EXPECT_FALSE(profile.value(QLatin1String("updated_at")).toString().isEmpty());
    EXPECT_NE(profile.value(QLatin1String("updated_at")).toString(), QStringLiteral("2026-01-02T03:04:05"))
        << "the second action had no timestamp: its own time";
    EXPECT_EQ(social().extendedProfile(QStringLiteral("@v:corp.vn")).value_or(QJsonObject()).value(QLatin1String("full_name")),
              QStringLiteral("Vân"));
}

TEST_F(SocialGovernanceTest, StoredFormsOnlyAddExceptThatRevocationsWithdrawGrants)
{
    trusted(R"({"action":"takedown","target_id":"$old","reason":"first"})");
    trusted(R"({"action":"ban_social_user","target_user_id":"@old:corp.vn"})");
    trusted(R"({"action":"grant_admin","target_user_id":"@gone:corp.vn"})");
    trusted(R"({"action":"update_user_profile","target_user_id":"@u:corp.vn","profile":{"full_name":"U","phone":"1"}})");
    social().mergeGovernanceStoredForm(object(R"({
        "takedown_ids":["$new"], "takedown_details":{"$old":{"reason":"second"},"$bad":"text"},
        "banned_social_users":[], "deactivated_users":["@d:corp.vn"], "deactivated_user_details":{"@d:corp.vn":{"why":"left"}},
        "system_admins":["@new:corp.vn"], "revoked_admins":["@gone:corp.vn"],
        "resolved_reports":{"rpt_1":{"status":"RESOLVED"}}, "enterprise_policies":{"blocked_keywords":"x"},
        "user_profiles":{"@u:corp.vn":{"phone":"2"},"@bad:corp.vn":"text"}})"));
    social().mergeGovernanceStoredForm(object(R"({"takedown_ids":"$notalist","system_admins":{"@x:corp.vn":1}})"));

    EXPECT_EQ(sorted(state().takedownIds), (QStringList{"$new", "$old"}));
    EXPECT_EQ(state().takedownDetails.value(QStringLiteral("$old")).value(QLatin1String("reason")), QStringLiteral("second"));
    EXPECT_FALSE(state().takedownDetails.contains(QStringLiteral("$bad")));
    EXPECT_EQ(sorted(state().bannedSocialUsers), (QStringList{"@old:corp.vn"}));
    EXPECT_EQ(sorted(state().deactivatedUsers), (QStringList{"@d:corp.vn"}));
    EXPECT_EQ(sorted(state().systemAdmins), (QStringList{"@new:corp.vn"}));
    EXPECT_EQ(sorted(state().revokedAdmins), (QStringList{"@gone:corp.vn"}));
    EXPECT_TRUE(state().resolvedReports.contains(QStringLiteral("rpt_1")));
    EXPECT_EQ(state().enterprisePolicies.value(QLatin1String("blocked_keywords")), QStringLiteral("x"));
    EXPECT_EQ(state().enterprisePolicies.value(QLatin1String("allow_feed_comments")), true);
    const QJsonObject profile = state().userExtendedProfiles.value(QStringLiteral("@u:corp.vn"));
    EXPECT_EQ(profile.value(QLatin1String("phone")), QStringLiteral("2"));
    EXPECT_EQ(profile.value(QLatin1String("full_name")), QStringLiteral("U"));
    EXPECT_FALSE(state().userExtendedProfiles.contains(QStringLiteral("@bad:corp.vn")));

    // Written and read back, the snapshot gives the same state.
    const SocialGovernanceState before = state();
    social().resetForNewAccount();
    social().mergeGovernanceStoredForm(socialJsonToQt(before.snapshot()));
    EXPECT_EQ(state().snapshot(), before.snapshot());
    const nlohmann::ordered_json written = before.snapshot();
    std::vector<std::string> members;
    for (const auto& [key, value] : written.items())
        members.push_back(key);
    EXPECT_EQ(members, (std::vector<std::string>{"takedown_ids", "takedown_details", "banned_social_users", "deactivated_users",
                                                 "deactivated_user_details", "system_admins", "revoked_admins",
                                                 "resolved_reports", "enterprise_policies", "user_profiles"}));
}

TEST_F(SocialGovernanceTest, ActionEventsCountOnlyWhenTheirActorIsTheirSender)
{
    using platform::matrix::StoredEvent;
    const auto event = [](const char* type, const char* sender, const char* content) {
        return StoredEvent{.eventId = "$e", .type = type, .sender = sender, .originServerTs = 1700000000000,
                           .content = nlohmann::ordered_json::parse(content)};
    };
    struct Case {
        StoredEvent event;
        bool isAction;
        bool applied;
    };
    const std::vector<Case> cases = {
        {event("app.social.admin.action", "@itadmin:corp.vn", R"({"action":"takedown","target_id":"$p"})"), true, true},
        {event("m.room.message", "@itadmin:corp.vn",
               R"({"body":"x","app.social.admin.action":{"action":"takedown","target_id":"$p","actor_id":"@itadmin:corp.vn"}})"),
         true, true},
        {event("app.social.admin.action", "@nobody:corp.vn",
               R"({"action":"takedown","target_id":"$p","actor_id":"@itadmin:corp.vn"})"), true, false},
        {event("app.social.admin.action", "@nobody:corp.vn", R"({"action":"takedown","target_id":"$p"})"), true, false},
        {event("app.social.admin.action", "@itadmin:other.vn", R"({"action":"takedown","target_id":"$p"})"), true, false},
        {event("m.room.message", "@itadmin:corp.vn", R"({"action":"takedown","target_id":"$p"})"), false, false},
    };
    for (const Case& c : cases) {
        social().resetForNewAccount();
        EXPECT_EQ(social().applyAdminActionEvent(c.event), c.isAction) << c.event.content.dump();
        EXPECT_EQ(social().isTakenDown(QStringLiteral("$p")), c.applied) << c.event.content.dump();
    }
    social().resetForNewAccount();
    social().applyAdminActionEvent(cases.front().event);
    const QJsonObject detail = state().takedownDetails.value(QStringLiteral("$p"));
    EXPECT_EQ(detail.value(QLatin1String("actor_id")), QStringLiteral("@itadmin:corp.vn"));
    EXPECT_EQ(detail.value(QLatin1String("timestamp")),
              QDateTime::fromMSecsSinceEpoch(1700000000000).toString(Qt::ISODate));
}

TEST_F(SocialGovernanceTest, AnAccountChangeForgetsTheGovernance)
{
    trusted(R"({"action":"takedown","target_id":"$p"})");
    trusted(R"({"action":"grant_admin","target_user_id":"@g:corp.vn"})");
    trusted(R"({"action":"update_policies","policies":{"allow_stories_24h":false}})");
    social().resetForNewAccount();
    EXPECT_FALSE(social().isTakenDown(QStringLiteral("$p")));
    EXPECT_FALSE(social().isAuthorizedSocialAdmin(QStringLiteral("@g:corp.vn")));
    EXPECT_EQ(state().enterprisePolicies, SocialGovernanceState::defaultEnterprisePolicies());
}

} // namespace
} // namespace tessaly::core

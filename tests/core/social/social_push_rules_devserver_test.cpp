/*
 * Checks that the account's push rules for social mentions and reactions follow the notification
 * switches, and that a run cut off by the network is made good by the next one. The rules are read
 * from the server through matrix-nio after each run; the client's own database is looked at once,
 * to see that the sync brings them there too.
 */
#include "platform/matrix/matrix_store.h"
#include "tests/core/social/social_devserver_fixture.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// The account's global override rules by id, as the server gives them.
Json overrides(const Json& rules)
{
    Json byId = Json::object();
    for (const Json& rule : rules["global"]["override"])
        byId[rule.value("rule_id", "")] = rule;
    return byId;
}

// Three bools in a row: comments, mentions, reactions. The other settings keep their defaults.
NotificationSettings switches(bool comments, bool mentions, bool reactions)
{
    NotificationSettings settings;
    settings.enableSocialComments = comments;
    settings.enableSocialMentions = mentions;
    settings.enableSocialReactions = reactions;
    return settings;
}

using SocialPushRulesTest = SocialDevserverTest;

TEST_F(SocialPushRulesTest, TheRulesFollowTheSocialSwitches)
{
    const Json soundNotify = {"notify", {{"set_tweak", "sound"}, {"value", "default"}}};
    struct Case {
        NotificationSettings settings;
        bool mentionDefault;
        Json mentionActions;
        Json reactionActions;
    };
    // One mention rule serves two switches: it stays loud while comments or mentions are on, as
    // the first two rows show, and goes silent when both are off. The reaction rule follows its
    // own switch. Each row runs on the rules the one before left, so they have to be updated, not
    // only created.
    const Case cases[] = {
        {switches(true, false, true), true, soundNotify, {"notify"}},
        {switches(false, true, false), true, soundNotify, Json::array()},
        {switches(false, false, false), false, Json::array(), Json::array()},
    };
    for (const Case& c : cases) {
        awaitTask(social().ensureSocialPushRulesConfigured(true, c.settings));
        const Json rules = overrides(nioAsMe({"request", "GET", "pushrules/"}));
        EXPECT_EQ(rules[".m.rule.is_user_mention"].value("enabled", !c.mentionDefault), c.mentionDefault);
        const Json mention = rules["im.veska.social.targeted_mention"];
        EXPECT_EQ(mention["actions"], c.mentionActions);
        // The dot in m.mentions is escaped, so it reads as one key rather than two steps of the
        // path.
        EXPECT_EQ(mention["conditions"], (Json{{{"kind", "event_property_contains"},
                                                 {"key", "content.m\\.mentions.user_ids"},
                                                 {"value", ownId()}}}));
        const Json reaction = rules["im.veska.social.targeted_reaction"];
        EXPECT_EQ(reaction["actions"], c.reactionActions);
        EXPECT_EQ(reaction["conditions"], (Json{{{"kind", "event_match"}, {"key", "type"}, {"pattern", "m.reaction"}},
                                                 {{"kind", "event_property_is"},
                                                  {"key", "content.target_author_id"},
                                                  {"value", ownId()}}}));
    }
    // The sync carries the rules to the client too.
    EXPECT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [] {
        const Json rules = client().database().accountData("m.push_rules").value_or(Json());
        return overrides(rules)["im.veska.social.targeted_reaction"]["actions"] == Json::array();
    }));
}

using SocialPushRulesRelayTest = SocialRelayTest;

TEST_F(SocialPushRulesRelayTest, ARunCutShortIsRepeatedByTheNextOne)
{
    const NotificationSettings settings = switches(true, true, true);
    relay_->setCut(true);
    awaitTask(social().ensureSocialPushRulesConfigured(false, settings));
    relay_->setCut(false);
    EXPECT_FALSE(overrides(nioAsMe({"request", "GET", "pushrules/"})).contains("im.veska.social.targeted_mention"));

    // Same settings again: had the cut run been remembered as done, this one would have nothing to
    // do and the rules would stay missing.
    awaitTask(social().ensureSocialPushRulesConfigured(false, settings));
    const Json rules = overrides(nioAsMe({"request", "GET", "pushrules/"}));
    EXPECT_EQ(rules["im.veska.social.targeted_mention"]["actions"].size(), 2u);
    EXPECT_EQ(rules["im.veska.social.targeted_reaction"]["actions"], Json{"notify"});
}

} // namespace
} // namespace tessaly::core

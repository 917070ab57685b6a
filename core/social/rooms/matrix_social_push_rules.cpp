/*
 * Brings the push rules on the server in line with the user's choices for social notifications. It
 * sends three rules one after another and remembers a signature of the choices once all three went
 * through. A later call with the same signature returns without a request, unless it is forced.
 */
#include "core/social/matrix_social_service.h"
#include "core/notifications/notification_settings_service.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

QString flag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QCoro::Task<void> MatrixSocialService::ensureSocialPushRulesConfigured(bool force,
                                                                       std::optional<NotificationSettings> settings)
{
    auto* client = _client();
    const auto account = currentAccount();
    if (!client || !account || !client->isLogged())
        co_return;
    const QString userId = QString::fromStdString(account->userId);
    const NotificationSettings chosen =
        settings.value_or(NotificationSettingsService::instance().getSettingsForUser(userId));
    // Comments and mentions share one rule, so either choice turns it on: comments off and
    // mentions on still gives true.
    const bool mentions = chosen.enableSocialComments || chosen.enableSocialMentions;
    const bool reactions = chosen.enableSocialReactions;
    // Holds the user id as well, so another account never matches the signature of the one before;
    // for instance "id|true|false" for mentions on and reactions off.
    const QString signature = userId + u'|' + flag(mentions) + u'|' + flag(reactions);
    if (!force && _pushRulesSignature == signature)
        co_return;
    const auto api = client->api();
    // The escaped dot belongs to the property name "m.mentions"; unescaped it would separate two
    // levels of the path. When switched off, the rule stays with an empty action list: it still
    // matches, but does not notify.
    const Json mentionRule = {
        {"conditions",
         {{{"kind", "event_property_contains"}, {"key", "content.m\\.mentions.user_ids"}, {"value", account->userId}}}},
        {"actions", mentions ? Json{"notify", {{"set_tweak", "sound"}, {"value", "default"}}} : Json::array()}};
    // Both conditions must hold, so only reactions that name this user as the target's author
    // match.
    const Json reactionRule = {
        {"conditions",
         {{{"kind", "event_match"}, {"key", "type"}, {"pattern", "m.reaction"}},
          {{"kind", "event_property_is"}, {"key", "content.target_author_id"}, {"value", account->userId}}}},
        {"actions", reactions ? Json{"notify"} : Json::array()}};
    // A run cut short keeps no signature, so the next run sends it all again.
    bool complete = true;
    // Each request has its own try, so one refused rule does not keep the others from being sent.
    try {
        co_await api->setPushRuleEnabled("override", ".m.rule.is_user_mention", mentions);
    } catch (const std::exception&) {
        complete = false;
    }
    try {
        co_await api->setPushRule("override", "im.veska.social.targeted_mention", mentionRule);
    } catch (const std::exception& error) {
        complete = false;
        debugConsole(QStringLiteral("ensureSocialPushRulesConfigured(mention) note: ") + QString::fromUtf8(error.what()));
    }
    try {
        co_await api->setPushRule("override", "im.veska.social.targeted_reaction", reactionRule);
    } catch (const std::exception& error) {
        complete = false;
        debugConsole(QStringLiteral("ensureSocialPushRulesConfigured(reaction) note: ") + QString::fromUtf8(error.what()));
    }
    if (complete && currentAccount() == account)
        _pushRulesSignature = signature;
}

} // namespace tessaly::core

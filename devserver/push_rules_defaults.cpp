/*
 * Builds the predefined push rules of a user as one JSON object keyed by rule kind. Small helpers
 * produce the recurring pieces, conditions and action lists, and defaultPushRules() assembles
 * them, putting the user's id and localpart into the rules that look for that user. The order
 * inside a kind matters, since Matrix clients apply the first enabled rule that matches.
 */
#include "devserver/push_rules_defaults.h"

namespace tessaly::devserver {
namespace {

// Json::array is used for the lists passed in, because nlohmann may read plain braces around a
// single element as a copy of that element.
Json rule(const char* id, Json conditions, Json actions, bool enabled = true)
{
    return {{"rule_id", id}, {"default", true}, {"enabled", enabled}, {"conditions", std::move(conditions)},
            {"actions", std::move(actions)}};
}

Json eventMatch(const char* key, const std::string& pattern)
{
    return {{"kind", "event_match"}, {"key", key}, {"pattern", pattern}};
}

Json notifySound(const char* sound)
{
    // A tweak is an object next to the "notify" string, so the list mixes both types.
    return Json::array({"notify", {{"set_tweak", "sound"}, {"value", sound}}});
}

Json notifyHighlight()
{
    // The highlight tweak has no value, which Matrix reads as true.
    return Json::array({"notify", {{"set_tweak", "sound"}, {"value", "default"}}, {{"set_tweak", "highlight"}}});
}

} // namespace

Json defaultPushRules(const std::string& userId, const std::string& localpart)
{
    const Json none = Json::array();
    const Json notify = Json::array({"notify"});
    const Json oneToOne = {{"kind", "room_member_count"}, {"is", "2"}};
    // The master rule has no conditions and so matches everything; it comes first but disabled,
    // and enabling it silences the rest. The invite rule has to stand before the member rule: an
    // invite for this user matches both, and the member rule, with its empty actions, would
    // swallow it.
    Json override = Json::array({
        rule(".m.rule.master", Json::array(), none, false),
        rule(".m.rule.suppress_notices", Json::array({eventMatch("content.msgtype", "m.notice")}), none),
        rule(".m.rule.invite_for_me",
             Json::array({eventMatch("type", "m.room.member"), eventMatch("content.membership", "invite"),
                          eventMatch("state_key", userId)}),
             notifySound("default")),
        rule(".m.rule.member_event", Json::array({eventMatch("type", "m.room.member")}), none),
        rule(".m.rule.is_user_mention",
             Json::array({{{"kind", "event_property_contains"}, {"key", "content.m\\.mentions.user_ids"}, {"value", userId}}}),
             notifyHighlight()),
        rule(".m.rule.contains_display_name", Json::array({{{"kind", "contains_display_name"}}}), notifyHighlight()),
        rule(".m.rule.is_room_mention",
             Json::array({{{"kind", "event_property_is"}, {"key", "content.m\\.mentions.room"}, {"value", true}},
                          {{"kind", "sender_notification_permission"}, {"key", "room"}}}),
             Json::array({"notify", {{"set_tweak", "highlight"}}})),
        rule(".m.rule.tombstone",
             Json::array({eventMatch("type", "m.room.tombstone"), eventMatch("state_key", "")}),
             Json::array({"notify", {{"set_tweak", "highlight"}}})),
        rule(".m.rule.reaction", Json::array({eventMatch("type", "m.reaction")}), none),
    });
    // Content rules carry a pattern instead of conditions, so rule() does not fit them.
    Json content = Json::array({{{"rule_id", ".m.rule.contains_user_name"},
                                 {"default", true},
                                 {"enabled", true},
                                 {"pattern", localpart},
                                 {"actions", notifyHighlight()}}});
    // The one-to-one rules precede the general ones. A message in a room of two matches both and
    // gets the sound; with three members the count condition fails and the plain notify applies.
    Json underride = Json::array({
        rule(".m.rule.call", Json::array({eventMatch("type", "m.call.invite")}), notifySound("ring")),
        rule(".m.rule.room_one_to_one", Json::array({oneToOne, eventMatch("type", "m.room.message")}),
             notifySound("default")),
        rule(".m.rule.encrypted_room_one_to_one", Json::array({oneToOne, eventMatch("type", "m.room.encrypted")}),
             notifySound("default")),
        rule(".m.rule.message", Json::array({eventMatch("type", "m.room.message")}), notify),
        rule(".m.rule.encrypted", Json::array({eventMatch("type", "m.room.encrypted")}), notify),
    });
    return {{"override", override}, {"content", content}, {"room", Json::array()}, {"sender", Json::array()},
            {"underride", underride}};
}

} // namespace tessaly::devserver

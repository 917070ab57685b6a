/*
 * Strips an event's content down to the keys its type may keep and records in its unsigned data
 * which redaction did it. redactEvent() changes the target in place: it notes whether the target
 * is an encrypted reaction, replaces the content through redactedContent(), puts the relation type
 * back if needed and then adds the record. The table of surviving keys is built on first use and
 * shared from then on.
 */
#include "platform/matrix/event_redaction.h"

#include <map>
#include <vector>

namespace tessaly::platform::matrix {
namespace {

using Json = nlohmann::ordered_json;

// Keys of the content that survive, by event type; a type not listed keeps none.
const std::map<std::string, std::vector<std::string>>& keptKeys()
{
    static const std::map<std::string, std::vector<std::string>> kept = {
        {"m.room.member", {"membership", "join_authorised_via_users_server"}},
        {"m.room.join_rules", {"join_rule", "allow"}},
        {"m.room.history_visibility", {"history_visibility"}},
        {"m.room.power_levels",
         {"ban", "events", "events_default", "invite", "kick", "redact", "state_default", "users", "users_default"}},
    };
    return kept;
}

Json redactionRecord(const StoredEvent& redaction)
{
    Json record{{"event_id", redaction.eventId}, {"sender", redaction.sender}, {"type", redaction.type},
                {"origin_server_ts", redaction.originServerTs}, {"content", redaction.content}};
    if (redaction.redacts)
        record["redacts"] = *redaction.redacts;
    return record;
}

} // namespace

Json redactedContent(const std::string& type, const Json& content)
{
    if (type == "m.room.create")
        return content;
    // For example, an m.room.member content with membership and displayname keeps only membership,
    // and an m.room.message becomes an empty object.
    Json out = Json::object();
    const auto kept = keptKeys().find(type);
    if (kept == keptKeys().end() || !content.is_object())
        return out;
    for (const std::string& key : kept->second)
        if (const auto it = content.find(key); it != content.end())
            out[key] = *it;
    // An invite by a third party stays checkable.
    if (type == "m.room.member") {
        const auto invite = content.find("third_party_invite");
        if (invite != content.end() && invite->is_object() && invite->contains("signed"))
            out["third_party_invite"] = Json{{"signed", invite->at("signed")}};
    }
    return out;
}

bool isEncryptedAnnotation(const StoredEvent& event)
{
    if (event.type != "m.room.encrypted" || !event.content.is_object())
        return false;
    const auto relation = event.content.find("m.relates_to");
    if (relation == event.content.end() || !relation->is_object())
        return false;
    const auto relType = relation->find("rel_type");
    return relType != relation->end() && *relType == "m.annotation";
}

bool redactEvent(StoredEvent& target, const StoredEvent& redaction)
{
    // The record doubles as the mark of a finished redaction, so a second one neither strips again
    // nor replaces the first record.
    if (target.unsignedData.is_object() && target.unsignedData.contains("redacted_because"))
        return false;
    // Read before the content is replaced: m.room.encrypted has no kept keys, so m.relates_to is
    // gone after the next step.
    const bool annotation = isEncryptedAnnotation(target);
    target.content = redactedContent(target.type, target.content);
    if (annotation)
        target.content["m.relates_to"] = Json{{"rel_type", "m.annotation"}};
    // Existing unsigned data stays; a value that is no object, such as null, gives way to one that
    // can take the key.
    if (!target.unsignedData.is_object())
        target.unsignedData = Json::object();
    target.unsignedData["redacted_because"] = redactionRecord(redaction);
    return true;
}

} // namespace tessaly::platform::matrix

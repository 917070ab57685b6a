/*
 * Writes and reads the messages that change a poll or a task. Each writer starts its object with
 * target, adds its own members and hands it to relayMessage, which puts the same object behind a
 * marker in the body and into the content. The readers work from the body alone: relayObject cuts
 * out and parses the object, and an exception on the way becomes an empty result. The keys written
 * here must stay the ones the readers look up.
 */
#include "core/veska/poll_task_relays.h"

#include "core/veska/json_fields.h"

#include <initializer_list>

namespace tessaly::core {

namespace jf = json_fields;

namespace {

RelayMessage relayMessage(const QString& marker, ModelJson object)
{
    // Braced initialisers run left to right, so dump reads the object before it is moved into
    // content.
    return RelayMessage{marker + QString::fromStdString(object.dump()), std::move(object)};
}

ModelJson target(const char* type, const char* idKey, const QString& id, const char* eventIdKey,
                 const QString& eventId)
{
    ModelJson object = ModelJson::object();
    // The compact dump puts no space after the colon, so the body holds "type":"task_update"
    // exactly as relayKindOf searches for it.
    object["type"] = type;
    object[idKey] = jf::text(id);
    object[eventIdKey] = jf::text(eventId);
    return object;
}

// The object of a relay body: after the first marker found, else anywhere,
// from its first "{" to its last "}". Throws for anything else.
ModelJson relayObject(const QString& body, std::initializer_list<const char*> markers)
{
    QString payload = body;
    // Markers are tried in list order, not by their place in the body. Cutting at the marker keeps
    // a brace in the text before it from being taken for the start of the object.
    for (const char* marker : markers) {
        const qsizetype at = body.indexOf(QLatin1String(marker));
        if (at >= 0) {
            payload = body.mid(at + qsizetype(qstrlen(marker))).trimmed();
            break;
        }
    }
    const qsizetype open = payload.indexOf(u'{');
    const qsizetype close = payload.lastIndexOf(u'}');
    // Also refuses braces in the wrong order: "} {" gives close 0 and open 2.
    if (open < 0 || close <= open)
        throw ModelJsonError("relay", "an object");
    // Text around the braces is dropped: in x {"a":1} y they sit at 2 and 8, so 7 characters are
    // parsed. Bad JSON throws the library's own exception, not ModelJsonError, which is why the
    // readers catch std::exception.
    ModelJson json = ModelJson::parse(payload.mid(open, close - open + 1).toStdString());
    jf::requireObject(json, "relay");
    return json;
}

bool isText(const ModelJson& json, const char* key, const char* value)
{
    const auto it = json.find(key);
    // The type test must come before get_ref, which throws on a value that is not a string.
    return it != json.end() && it->is_string() && it->get_ref<const std::string&>() == value;
}

} // namespace

RelayMessage pollVoteMessage(const QString& pollId, const QString& pollEventId, const QString& voterId,
                             const QString& voterName, const QStringList& selectedOptions)
{
    ModelJson vote = target("poll_vote", "poll_id", pollId, "poll_event_id", pollEventId);
    vote["voter_id"] = jf::text(voterId);
    vote["voter_name"] = jf::text(voterName);
    // Written for an empty list too, because the reader takes a missing key as no selection named,
    // not as a withdrawn vote.
    vote["selected_options"] = jf::textArray(selectedOptions);
    return relayMessage(QStringLiteral("🗳️ [POLL_VOTE]: "), std::move(vote));
}

RelayMessage pollCloseMessage(const QString& pollId, const QString& pollEventId, const QString& closedBy,
                              const QDateTime& closedAt)
{
    ModelJson close = target("poll_close", "poll_id", pollId, "poll_event_id", pollEventId);
    close["closed_by"] = jf::text(closedBy);
    close["closed_at"] = jf::text(jf::isoText(closedAt));
    return relayMessage(QStringLiteral("🔒 [POLL_CLOSE]: "), std::move(close));
}

RelayMessage taskStatusMessage(const QString& taskId, const QString& taskEventId, TaskStatus status,
                               const QString& updatedBy, const QDateTime& updatedAt)
{
    ModelJson update = target("task_update", "task_id", taskId, "task_event_id", taskEventId);
    update["status"] = jf::text(taskStatusName(status));
    update["updated_by"] = jf::text(updatedBy);
    update["updated_at"] = jf::text(jf::isoText(updatedAt));
    return relayMessage(QStringLiteral("📋 [TASK_UPDATE]: "), std::move(update));
}

RelayMessage taskNoteMessage(const QString& taskId, const QString& taskEventId, const TaskNote& note,
                             const QString& updatedBy, const QDateTime& updatedAt)
{
    ModelJson update = target("task_update", "task_id", taskId, "task_event_id", taskEventId);
    update["note"] = note.toJson();
    update["updated_by"] = jf::text(updatedBy);
    update["updated_at"] = jf::text(jf::isoText(updatedAt));
    return relayMessage(QStringLiteral("📝 [TASK_UPDATE]: "), std::move(update));
}

std::optional<PollRelay> readPollRelay(const QString& body, const QString& relayEventId)
{
    try {
        const ModelJson json = relayObject(body, {"[POLL_VOTE]:", "[POLL_CLOSE]:"});
        PollRelay relay;
        relay.pollId = jf::strictText(jf::field(json, {"poll_id"}));
        relay.pollEventId = jf::strictText(jf::field(json, {"poll_event_id"})).value_or(relayEventId);
        // The object's type decides, not the marker; an object without a type is read as a vote.
        relay.isClose = isText(json, "type", "poll_close");
        if (!relay.isClose)
            if (const jf::Field selection = jf::field(json, {"selected_options"}); selection.value)
                relay.selection = jf::textFormList(selection);
        return relay;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<TaskUpdateRelay> readTaskUpdateRelay(const QString& body, const QString& relayEventId)
{
    try {
        const ModelJson json = relayObject(body, {"[TASK_UPDATE]:"});
        TaskUpdateRelay relay;
        relay.taskId = jf::strictText(jf::field(json, {"task_id"})).value_or(QString());
        relay.taskEventId = jf::strictText(jf::field(json, {"task_event_id"})).value_or(relayEventId);
        // A status that is not a string is passed over instead of failing the read, so a note
        // beside it still gets through.
        if (const auto status = json.find("status"); status != json.end() && status->is_string())
            relay.status = taskStatusFromString(QString::fromStdString(status->get_ref<const std::string&>()));
        if (const auto note = json.find("note"); note != json.end() && note->is_object()) {
            // The inner try keeps a ModelJsonError from reaching the outer catch, which would
            // discard the ids and status already read. Other exceptions still end there.
            try {
                relay.note = TaskNote::fromJson(*note);
            } catch (const ModelJsonError&) {
                // A note of the wrong shape adds nothing; the status stands.
            }
        }
        return relay;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace tessaly::core

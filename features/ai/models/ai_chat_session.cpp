/*
 * Converts assistant conversations and their messages to and from JSON, and orders them by time.
 * Reading is lenient: absent fields get defaults and an unusable messages value gives an empty
 * list, but a value that is not an object is refused and an integer time outside the date range
 * throws. Timestamps pass through one parser that yields local time. A session reads its messages
 * through the message type, so an exception from one message ends the reading of the whole
 * session.
 */
#include "features/ai/models/ai_chat_session.h"

#include "core/veska/json_fields.h"

#include <QUuid>

#include <algorithm>
#include <stdexcept>

namespace tessaly::features::ai {
namespace {

namespace jf = core::json_fields;
using core::ModelJson;

// The widest time a date-time can hold: 100,000,000 days either side of the epoch.
constexpr qint64 kTimeRangeMs = 8'640'000'000'000'000;

std::optional<QStringList> optionalTextList(const ModelJson& json, std::string_view key)
{
    const jf::Field field = jf::field(json, {key});
    // None and an empty list are different results: none means the key was absent or not an array,
    // and toJson then leaves the key out again.
    if (!field.value || !field.value->is_array())
        return std::nullopt;
    return jf::textFormList(field);
}

ModelJson timeJson(const core::MicroDateTime& time)
{
    return jf::text(jf::isoText(time));
}

} // namespace

core::MicroDateTime localNow()
{
    return core::MicroDateTime(QDateTime::currentDateTime());
}

bool isNewerThan(const core::MicroDateTime& a, const core::MicroDateTime& b)
{
    // QDateTime compares to the millisecond, so the microsecond part decides between times that
    // are equal there. Identical times give false both ways, which the sort needs from its
    // comparison.
    if (a.dateTime() != b.dateTime())
        return a.dateTime() > b.dateTime();
    return a.microsecond() > b.microsecond();
}

// Null and absent count the same. Each such call reads the clock anew, so two absent times in one
// session can differ slightly.
core::MicroDateTime parseSessionTimestamp(const ModelJson* value)
{
    if (!value || value->is_null())
        return localNow();
    if (value->is_number_integer()) {
        // Tested before the signed conversion, because a large unsigned value would wrap:
        // 18446744073709551615 would turn into -1 and pass the range test. Both limits themselves
        // are accepted.
        const bool tooLarge = value->is_number_unsigned() && value->get<quint64>() > quint64(kTimeRangeMs);
        const qint64 ms = tooLarge ? 0 : value->get<qint64>();
        if (tooLarge || ms > kTimeRangeMs || ms < -kTimeRangeMs)
            throw std::out_of_range("time value outside the date range: " + value->dump());
        return core::MicroDateTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime));
    }
    const QString text = jf::asText(jf::Field{"", value}, QString());
    if (std::optional<core::MicroDateTime> parsed = jf::parseIsoMicroTime(text)) {
        // Times in UTC or with an offset are shifted to local time. The microsecond part is passed
        // on separately because toLocalTime works on the QDateTime alone.
        if (parsed->dateTime().timeSpec() != Qt::LocalTime)
            return core::MicroDateTime(parsed->dateTime().toLocalTime(), parsed->microsecond());
        return *parsed;
    }
    return localNow();
}

ModelJson AIChatSessionMessage::toJson() const
{
    ModelJson json = ModelJson::object();
    json["role"] = jf::text(role);
    json["content"] = jf::text(content);
    json["timestamp"] = timeJson(timestamp);
    // Both lists are written only when set, so a reader can tell "no list" from an empty one.
    if (images)
        json["images"] = jf::textArray(*images);
    if (attachmentNames)
        json["attachmentNames"] = jf::textArray(*attachmentNames);
    return json;
}

AIChatSessionMessage AIChatSessionMessage::fromJson(const ModelJson& json)
{
    // Comes first so that the field lookups below can rely on an object.
    jf::requireObject(json, "message");
    return {
        .role = jf::asText(jf::field(json, {"role"}), QStringLiteral("user")),
        .content = jf::asText(jf::field(json, {"content"}), QString()),
        .timestamp = parseSessionTimestamp(jf::field(json, {"timestamp"}).value),
        .images = optionalTextList(json, "images"),
        .attachmentNames = optionalTextList(json, "attachmentNames"),
    };
}

// Title and update time are replaced in every case. Messages are kept when the argument is none,
// while an empty list clears them; id, creation time, provider and model carry over.
AIChatSession AIChatSession::copyWith(QString newTitle, core::MicroDateTime newUpdatedAt,
                                      std::optional<QList<AIChatSessionMessage>> newMessages) const
{
    AIChatSession copy = *this;
    copy.title = std::move(newTitle);
    copy.updatedAt = std::move(newUpdatedAt);
    if (newMessages)
        copy.messages = std::move(*newMessages);
    return copy;
}

ModelJson AIChatSession::toJson() const
{
    ModelJson json = ModelJson::object();
    json["id"] = jf::text(id);
    json["title"] = jf::text(title);
    json["createdAt"] = timeJson(createdAt);
    json["updatedAt"] = timeJson(updatedAt);
    ModelJson list = ModelJson::array();
    for (const AIChatSessionMessage& message : messages)
        list.push_back(message.toJson());
    json["messages"] = std::move(list);
    json["providerId"] = jf::text(providerId);
    json["model"] = jf::text(model);
    return json;
}

AIChatSession AIChatSession::fromJson(const ModelJson& json)
{
    jf::requireObject(json, "session");
    // Read without a default, so that a new id is made only when the field gives none. Such a
    // record gets a different id each time it is read.
    std::optional<QString> id = jf::asText(jf::field(json, {"id"}));
    AIChatSession session{
        .id = id ? *id : newSessionId(),
        .title = jf::asText(jf::field(json, {"title"}), kNewSessionTitle.toString()),
        .createdAt = parseSessionTimestamp(jf::field(json, {"createdAt"}).value),
        .updatedAt = parseSessionTimestamp(jf::field(json, {"updatedAt"}).value),
        .messages = {},
        .providerId = jf::asText(jf::field(json, {"providerId"}), QStringLiteral("gemini")),
        .model = jf::asText(jf::field(json, {"model"}), QStringLiteral("gemini-2.0-flash")),
    };
    const jf::Field messages = jf::field(json, {"messages"});
    if (messages.value && messages.value->is_array()) {
        for (const ModelJson& element : *messages.value) {
            // Elements that are not objects are skipped, so they do not reach requireObject and
            // end the load.
            if (element.is_object())
                session.messages.append(AIChatSessionMessage::fromJson(element));
        }
    }
    return session;
}

QString newSessionId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void sortByUpdatedAt(QList<AIChatSession>& sessions)
{
    // Swapping the arguments of isNewerThan would put the oldest first.
    std::stable_sort(sessions.begin(), sessions.end(), [](const AIChatSession& a, const AIChatSession& b) {
        return isNewerThan(a.updatedAt, b.updatedAt);
    });
}

} // namespace tessaly::features::ai

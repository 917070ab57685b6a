/*
 * Builds the ids, timestamps and JSON records of the social data and keeps its stored lists within
 * their windows. The functions share no state and return new values, leaving the stored input as
 * it was. Lists of records grow at the front and lose their tail, whereas markedLast grows at the
 * end and loses its front. Stored values may have any JSON shape, so the list functions treat
 * anything but an array as empty.
 */
#include "core/social/interpretation/matrix_social_formats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <vector>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

std::string trimmed(std::string text)
{
    // The parameter is unsigned char because std::isspace is undefined for negative values, which
    // UTF-8 bytes above 127 can be as plain char.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    return text;
}

} // namespace

// The same prefix, millisecond and text give the same id, so it is unique only as far as those
// differ.
std::string socialLocalId(const char* prefix, const QDateTime& at, const std::string& hashed)
{
    return prefix + std::to_string(at.toMSecsSinceEpoch()) + "_" + std::to_string(socialStableHash(hashed));
}

std::string socialTimestampText(const MicroDateTime& time)
{
    std::string text = time.dateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
    if (time.microsecond() != 0) {
        const std::string micro = std::to_string(time.microsecond());
        // Pads to three digits, so 7 microseconds after .123 read .123007 and not .1237. This
        // needs a value of at most 999: with four digits the unsigned subtraction would wrap.
        text += std::string(3 - micro.size(), '0') + micro;
    }
    return text;
}

long long socialEpochMillis(const QDateTime& time)
{
    return time.toMSecsSinceEpoch();
}

// A string comes without its quotes, so the number 12 and the string "12" give the same text.
std::string socialJsonText(const Json& value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

QJsonObject socialJsonToQt(const Json& content)
{
    // Invalid UTF-8 is replaced here, where a plain dump() would throw. Content that is not an
    // object ends up as an empty QJsonObject.
    const std::string text = content.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

Json socialJsonFromQt(const QJsonValue& value)
{
    // QJsonDocument takes only an object or an array at the top, so a single value travels inside
    // a one-item array and is taken out again.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return Json::parse(text.toStdString()).at(0);
}

// 32-bit FNV-1a, which relies on unsigned overflow wrapping. Bytes are read as unsigned char,
// since sign extension would change the hash of non-ASCII text. The mask clears the top bit, so
// the result also fits a signed 32-bit integer.
std::uint32_t socialStableHash(const std::string& text)
{
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text)
        hash = (hash ^ c) * 16777619u;
    return hash & 0x7fffffffu;
}

std::uint32_t socialOneAtATimeHash(const QString& text)
{
    std::uint32_t hash = 0;
    for (const QChar c : text) {
        hash += c.unicode();
        hash += hash << 10;
        hash ^= hash >> 6;
    }
    hash += hash << 3;
    hash ^= hash >> 11;
    hash += hash << 15;
    return hash & 0x3fffffffu;
}

std::string adminActionId(const std::string& action, const QDateTime& at)
{
    return "adm_" + std::to_string(at.toMSecsSinceEpoch()) + "_" +
           std::to_string(socialOneAtATimeHash(QString::fromStdString(action)));
}

// With a window of 3, [a, b, c] and a new b give [b, a, c], and a new d gives [d, a, b]. The item
// itself is kept even for a window of 0. Entries that are not objects have no id to match and
// stay; the item must be an object, or value() throws.
Json upsertWithWindow(const Json& list, const Json& item, const char* idKey, std::size_t window)
{
    Json out = Json::array({item});
    const Json id = item.value(idKey, Json());
    if (list.is_array()) {
        for (const Json& entry : list) {
            if (out.size() >= window)
                break;
            if (!(entry.is_object() && entry.value(idKey, Json()) == id))
                out.push_back(entry);
        }
    }
    return out;
}

Json markedLast(const Json& stored, const std::vector<std::string>& marked, std::size_t keep)
{
    std::vector<std::string> ids;
    if (stored.is_array()) {
        for (const Json& item : stored) {
            if (std::string id = trimmed(socialJsonText(item)); !id.empty())
                ids.push_back(std::move(id));
        }
    }
    // With [a, b, c] stored, a and d marked and 3 to keep, the list becomes [b, c, a, d] and then
    // [c, a, d]: marking an id again protects it from the cut.
    for (const std::string& raw : marked) {
        const std::string id = trimmed(raw);
        if (id.empty())
            continue;
        if (const auto it = std::find(ids.begin(), ids.end(), id); it != ids.end())
            ids.erase(it);
        ids.push_back(id);
    }
    // Without this test a short list would put the end of the range before its beginning.
    if (ids.size() > keep)
        ids.erase(ids.begin(), ids.end() - static_cast<std::ptrdiff_t>(keep));
    return ids;
}

Json moderationReportRecord(const std::string& postId, const std::string& reason, const std::string& reporterId,
                            const std::string& reporterName, const QDateTime& at)
{
    return {{"id", socialLocalId("rpt_", at, trimmed(postId))},
            {"type", "im.veska.moderation.report"},
            {"post_id", trimmed(postId)},
            {"reason", trimmed(reason)},
            {"reporter_id", reporterId},
            {"reporter_name", reporterName},
            {"status", "PENDING"},
            {"created_at", socialTimestampText(at)}};
}

Json withModerationReport(const std::optional<Json>& current, const Json& report)
{
    const Json listed = current && current->is_object() ? current->value("reports", Json::array()) : Json::array();
    Json stored = Json::array();
    bool repeated = false;
    for (const Json& entry : listed.is_array() ? listed : Json::array()) {
        if (!entry.is_object())
            continue;
        // Reporter and status are not compared. The whole list is searched before the cut, so a
        // match beyond the window counts too.
        repeated = repeated || (entry.value("post_id", Json()) == report["post_id"] &&
                                entry.value("reason", Json()) == report["reason"]);
        stored.push_back(entry);
    }
    Json reports = repeated ? Json::array() : Json::array({report});
    for (const Json& entry : stored) {
        if (reports.size() >= kReportWindow)
            break;
        reports.push_back(entry);
    }
    // updated_at moves to the new report's time even when the report was a repeat and was not
    // added.
    return {{"reports", reports}, {"updated_at", report["created_at"]}};
}

Json adminActionPayload(const std::string& action, const std::string& actorId, const std::string& actorName,
                        const std::string& summary, const Json& ownKeys, const QDateTime& at)
{
    Json payload = {{"id", adminActionId(action, at)},
                    {"action", action},
                    {"actor_id", actorId},
                    {"actor_name", actorName},
                    {"summary", summary},
                    {"timestamp", socialTimestampText(at)}};
    if (ownKeys.is_object()) {
        for (const auto& [key, value] : ownKeys.items())
            payload[key] = value;
    }
    return payload;
}

Json withAuditEntry(const Json& log, const Json& payload)
{
    // Unlike upsertWithWindow this compares no ids, so the same payload added twice is listed
    // twice. The new record takes one of the 150 places.
    Json out = Json::array({payload});
    for (const Json& entry : log.is_array() ? log : Json::array()) {
        if (out.size() >= kAuditWindow)
            break;
        if (entry.is_object())
            out.push_back(entry);
    }
    return out;
}

} // namespace tessaly::core

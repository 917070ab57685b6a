/*
 * Converts summary records to and from their stored JSON and filters lists of them. Reading is
 * strict about id, time and content, without which a record is refused, and lenient about the room
 * fields, which fall back to text or nothing.
 */
#include "core/ai/ai_summary_record.h"

#include <cmath>

namespace tessaly::core {
namespace {

// Values of other types keep their JSON spelling, so a stored number 42 becomes the text "42".
QString textForm(const StoreJson& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

QString optionalText(const StoreJson& object, const char* key)
{
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? QString() : textForm(*found);
}

} // namespace

StoreJson AISummaryRecord::toJson() const
{
    StoreJson json = StoreJson::object();
    json["id"] = id.toStdString();
    json["roomId"] = roomId.toStdString();
    json["roomName"] = roomName.toStdString();
    // Only the instant is stored, in milliseconds; tryParse brings it back in local time, whatever
    // zone it had before.
    json["at"] = at.toMSecsSinceEpoch();
    json["count"] = count;
    json["content"] = content.toStdString();
    return json;
}

std::optional<AISummaryRecord> AISummaryRecord::tryParse(const StoreJson& value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto id = value.find("id");
    const auto at = value.find("at");
    const auto content = value.find("content");
    if (id == value.end() || !id->is_string() || at == value.end() || !at->is_number_integer()
        || content == value.end() || !content->is_string())
        return std::nullopt;
    int count = 0;
    // A missing count is 0, but a null one is not a number and refuses the whole entry. Fractions
    // are cut towards zero: 3.9 becomes 3.
    if (const auto found = value.find("count"); found != value.end()) {
        if (!found->is_number())
            return std::nullopt;
        count = static_cast<int>(std::trunc(found->get<double>()));
    }
    return AISummaryRecord{
        .id = QString::fromStdString(id->get<std::string>()),
        .roomId = optionalText(value, "roomId"),
        .roomName = optionalText(value, "roomName"),
        .at = QDateTime::fromMSecsSinceEpoch(at->get<qint64>()),
        .count = count,
        .content = QString::fromStdString(content->get<std::string>()),
    };
}

QList<AISummaryRecord> filterSummaryRecords(const QList<AISummaryRecord>& records, const QString& query,
                                            const std::optional<QString>& roomId)
{
    const QString q = query.trimmed().toLower();
    QList<AISummaryRecord> matching;
    for (const AISummaryRecord& record : records) {
        // No room id means every room, whereas an empty one matches just the records stored
        // without a room.
        if (roomId && record.roomId != *roomId)
            continue;
        // An empty query, or one of spaces only, lets every record of the room through.
        if (q.isEmpty() || record.content.toLower().contains(q) || record.roomName.toLower().contains(q))
            matching.append(record);
    }
    return matching;
}

} // namespace tessaly::core

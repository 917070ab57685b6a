#include "core/veska/matrix_poll.h"

#include "core/veska/json_fields.h"

namespace tessaly::core {

namespace jf = json_fields;

namespace {

const QString pollPrefix = QStringLiteral("📊 [POLL_DATA]:");

std::optional<QString> pollJsonText(const QString& body)
{
    if (body.startsWith(pollPrefix))
        return body.mid(pollPrefix.size()).trimmed();
    if (!body.contains(QLatin1String(R"({"type":"poll")")) && !body.contains(QLatin1String(R"({"poll":{)")))
        return std::nullopt;
    const qsizetype open = body.indexOf('{');
    const qsizetype close = body.lastIndexOf('}');
    if (open < 0 || close <= open)
        return std::nullopt;
    return body.mid(open, close - open + 1);
}

// Voter lists written by other clients may hold numbers.
QStringList textsOf(const jf::Field& field)
{
    QStringList result;
    if (!field.value)
        return result;
    if (!field.value->is_array())
        throw ModelJsonError(std::string(field.key), "a list");
    for (const ModelJson& element : *field.value)
        result.append(jf::asText(jf::Field{field.key, &element}, QString()));
    return result;
}

} // namespace

PollOption PollOption::fromJson(const ModelJson& json)
{
    jf::requireObject(json, "option");
    return PollOption{jf::strictText(jf::field(json, {"id"})).value_or(QString()),
                      jf::strictText(jf::field(json, {"text"})).value_or(QString()),
                      textsOf(jf::field(json, {"voterIds"})), textsOf(jf::field(json, {"voterNames"}))};
}

PollOption PollOption::copyWith(QStringList ids, QStringList names) const
{
    return PollOption{id, text, std::move(ids), std::move(names)};
}

MatrixPoll MatrixPoll::fromJson(const ModelJson& json)
{
    jf::requireObject(json, "poll");
    MatrixPoll poll;
    poll.id = jf::strictText(jf::field(json, {"id"})).value_or(QString());
    poll.eventId = jf::strictText(jf::field(json, {"eventId"})).value_or(QString());
    poll.question = jf::strictText(jf::field(json, {"question"})).value_or(QString());
    const jf::Field options = jf::field(json, {"options"});
    if (options.value) {
        if (!options.value->is_array())
            throw ModelJsonError("options", "an array");
        for (const ModelJson& option : *options.value)
            poll.options.append(PollOption::fromJson(option));
    }
    poll.maxSelections = int(jf::strictInt(jf::field(json, {"maxSelections"})).value_or(1));
    poll.isAnonymous = jf::strictBool(jf::field(json, {"isAnonymous"})).value_or(false);
    poll.endsAt = jf::timeField(jf::field(json, {"endsAt"}));
    poll.creatorId = jf::strictText(jf::field(json, {"creatorId"})).value_or(QString());
    poll.creatorName = jf::strictText(jf::field(json, {"creatorName"})).value_or(QString());
    poll.isClosed = jf::strictBool(jf::field(json, {"isClosed"})).value_or(false);
    poll.createdAt = jf::timeField(jf::field(json, {"createdAt"})).value_or(QDateTime::currentDateTime());
    return poll;
}

std::optional<MatrixPoll> MatrixPoll::parseFromMessageBody(const QString& body, const QString& eventId,
                                                           const QString& creatorId, const QString& creatorName,
                                                           const QDateTime& time)
{
    const auto text = pollJsonText(body);
    if (!text)
        return std::nullopt;
    try {
        const ModelJson json = ModelJson::parse(text->toStdString());
        jf::requireObject(json, "poll message");
        MatrixPoll poll = fromJson(json.contains("poll") ? json.at("poll") : json);
        // The carrying event, not what the message claims, tells who made it and when.
        poll.eventId = eventId;
        poll.creatorId = creatorId;
        poll.creatorName = creatorName;
        poll.createdAt = time;
        return poll;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace tessaly::core

/*
 * Turns polls into message bodies and back, and counts their votes. On the way out the poll is
 * wrapped in a small JSON object behind a text prefix. On the way in pollJsonText cuts the JSON
 * out of the body, fromJson reads it strictly, and parseFromMessageBody replaces author, event id,
 * time and voters. The counting methods work on the voter lists in the options, so a freshly
 * parsed poll has no votes.
 */
#include "core/veska/matrix_poll.h"

#include "core/veska/json_fields.h"

#include <QSet>

#include <algorithm>

namespace tessaly::core {

namespace jf = json_fields;

namespace {

const QString pollPrefix = QStringLiteral("📊 [POLL_DATA]:");

std::optional<QString> pollJsonText(const QString& body)
{
    // The prefix counts only at the very start of the body. What follows is not checked here;
    // broken JSON fails later in the parse.
    if (body.startsWith(pollPrefix))
        return body.mid(pollPrefix.size()).trimmed();
    // Without the prefix one of these exact spellings must appear, with no spaces inside; {"type":
    // "poll"} is not found.
    if (!body.contains(QLatin1String(R"({"type":"poll")")) && !body.contains(QLatin1String(R"({"poll":{)")))
        return std::nullopt;
    // Text around the JSON is allowed: 'Hi {"type":"poll"} bye' is cut to the part from the first
    // to the last brace.
    const qsizetype open = body.indexOf('{');
    const qsizetype close = body.lastIndexOf('}');
    if (open < 0 || close <= open)
        return std::nullopt;
    return body.mid(open, close - open + 1);
}

QString pollText(const ModelJson& json, std::string_view key)
{
    // Missing and null both read as an empty string, while a number or any other type throws.
    return jf::strictText(jf::field(json, {key})).value_or(QString());
}

} // namespace

PollOption PollOption::fromJson(const ModelJson& json)
{
    // The values below are filled in by position, so they must keep the order in which PollOption
    // declares its members.
    jf::requireObject(json, "option");
    // Voter lists written by other clients may hold numbers.
    return PollOption{pollText(json, "id"), pollText(json, "text"),
                      jf::textFormList(jf::field(json, {"voterIds"})),
                      jf::textFormList(jf::field(json, {"voterNames"}))};
}

ModelJson PollOption::toJson() const
{
    ModelJson json = ModelJson::object();
    json["id"] = jf::text(id);
    json["text"] = jf::text(text);
    json["voterIds"] = jf::textArray(voterIds);
    json["voterNames"] = jf::textArray(voterNames);
    return json;
}

PollOption PollOption::copyWith(QStringList ids, QStringList names) const
{
    return PollOption{id, text, std::move(ids), std::move(names)};
}

MatrixPoll MatrixPoll::fromJson(const ModelJson& json)
{
    jf::requireObject(json, "poll");
    MatrixPoll poll;
    poll.id = pollText(json, "id");
    poll.eventId = pollText(json, "eventId");
    poll.question = pollText(json, "question");
    const jf::Field options = jf::field(json, {"options"});
    if (options.value) {
        if (!options.value->is_array())
            throw ModelJsonError("options", "an array");
        // One malformed option throws and so rejects the whole poll.
        for (const ModelJson& option : *options.value)
            poll.options.append(PollOption::fromJson(option));
    }
    poll.maxSelections = int(jf::strictInt(jf::field(json, {"maxSelections"})).value_or(1));
    poll.isAnonymous = jf::strictBool(jf::field(json, {"isAnonymous"})).value_or(false);
    // A text that is no valid time means no end, so such a poll does not expire; a value that is
    // not text throws.
    poll.endsAt = jf::strictTimeField(jf::field(json, {"endsAt"}));
    poll.creatorId = pollText(json, "creatorId");
    poll.creatorName = pollText(json, "creatorName");
    poll.isClosed = jf::strictBool(jf::field(json, {"isClosed"})).value_or(false);
    // A missing or unparseable time becomes the current one, so reading the same JSON twice can
    // give polls that compare unequal.
    poll.createdAt = jf::strictTimeField(jf::field(json, {"createdAt"})).value_or(QDateTime::currentDateTime());
    return poll;
}

ModelJson MatrixPoll::toJson() const
{
    ModelJson optionList = ModelJson::array();
    for (const PollOption& option : options)
        optionList.push_back(option.toJson());
    ModelJson json = ModelJson::object();
    json["id"] = jf::text(id);
    json["eventId"] = jf::text(eventId);
    json["question"] = jf::text(question);
    json["options"] = std::move(optionList);
    json["maxSelections"] = maxSelections;
    json["isAnonymous"] = isAnonymous;
    // With no end the key is still there, holding null, which fromJson reads as absent.
    json["endsAt"] = endsAt ? jf::text(jf::isoText(*endsAt)) : ModelJson();
    json["creatorId"] = jf::text(creatorId);
    json["creatorName"] = jf::text(creatorName);
    json["isClosed"] = isClosed;
    json["createdAt"] = jf::text(jf::isoText(createdAt));
    return json;
}

MatrixPoll MatrixPoll::copyWith(bool closed, std::optional<QList<PollOption>> newOptions) const
{
    MatrixPoll copy = *this;
    // The flag is set on each call: to change only the options, pass the current isClosed. Given
    // options replace the whole list.
    copy.isClosed = closed;
    if (newOptions)
        copy.options = std::move(*newOptions);
    return copy;
}

QString MatrixPoll::encodeToMessageBody() const
{
    ModelJson data = ModelJson::object();
    data["type"] = "poll";
    data["poll"] = toJson();
    // The space after the colon is not part of pollPrefix and is trimmed on reading, so bodies
    // with or without it are accepted.
    return QStringLiteral("📊 [POLL_DATA]: ") + QString::fromStdString(data.dump());
}

std::optional<MatrixPoll> MatrixPoll::parseFromMessageBody(const QString& body, const QString& eventId,
                                                           const QString& senderId, const QString& senderName,
                                                           const QDateTime& time)
{
    const auto text = pollJsonText(body);
    if (!text)
        return std::nullopt;
    try {
        const ModelJson json = ModelJson::parse(text->toStdString());
        jf::requireObject(json, "poll message");
        const jf::Field member = jf::field(json, {"poll"});
        // The poll may sit under "poll" or be the outer object itself. A copy is taken because
        // members are erased from it next.
        ModelJson object = member.value ? *member.value : json;
        jf::requireObject(object, "poll");
        // The carrying event, not what the message claims, tells who made it
        // and when; what the message says there is not even read.
        for (const char* key : {"eventId", "creatorId", "creatorName", "createdAt"})
            object.erase(key);
        // With those members gone, a wrong type in one of them, such as a number for createdAt,
        // cannot make the strict reader throw.
        MatrixPoll poll = fromJson(object);
        poll.eventId = eventId;
        poll.creatorId = senderId;
        poll.creatorName = senderName;
        poll.createdAt = time;
        // Voters are whoever sent vote messages, never a list the poll's
        // sender wrote into it.
        for (PollOption& option : poll.options)
            option = option.copyWith({}, {});
        return poll;
    } catch (const std::exception&) {
        // Broken JSON and members of a wrong type end here, so the body counts as carrying no
        // poll.
        return std::nullopt;
    }
}

int MatrixPoll::totalVotes() const
{
    int total = 0;
    for (const PollOption& option : options)
        total += option.votes();
    return total;
}

int MatrixPoll::totalVoters() const
{
    // The set counts a person once: with An and Bình on the first option and An on the second,
    // totalVotes is 3 and this is 2.
    QSet<QString> voters;
    for (const PollOption& option : options)
        for (const QString& voter : option.voterIds)
            voters.insert(voter);
    return int(voters.size());
}

bool MatrixPoll::hasUserVoted(const QString& userId) const
{
    return std::any_of(options.cbegin(), options.cend(),
                       [&userId](const PollOption& option) { return option.hasVoted(userId); });
}

QStringList MatrixPoll::getUserSelectedOptionIds(const QString& userId) const
{
    // Ids come in the order of the options, not of voting; the list is empty for someone who has
    // not voted.
    QStringList ids;
    for (const PollOption& option : options)
        if (option.hasVoted(userId))
            ids.append(option.id);
    return ids;
}

} // namespace tessaly::core

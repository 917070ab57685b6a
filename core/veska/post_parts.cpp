/*
 * Converts the parts of a post (author, attachment, event, poll) to and from JSON and answers
 * questions about event guests and poll votes. The readers first insist on an object, then look
 * fields up by the camelCase key and, where there are any, its aliases; the writers use the
 * camelCase key alone. The copyWith methods copy the fields, swap the given ones and wrap the
 * result in a new object, leaving the source as it was. Poll votes live in VotesByOption, whose
 * one-entry-per-option rule the counting relies on.
 */
#include "core/veska/post_parts.h"

#include "core/veska/json_fields.h"

#include <cmath>
#include <limits>

namespace tessaly::core {

using namespace json_fields;

namespace {

// Stands in for an attachment name that is missing or blank.
const QString defaultAttachmentName = QStringLiteral("Tệp đính kèm");

// Numbers are truncated, anything else is read as decimal text; values that
// do not fit a 64-bit int are treated as absent rather than overflowing.
std::optional<qint64> sizeValue(const Field& size)
{
    if (!size.value)
        return std::nullopt;
    const ModelJson& value = *size.value;
    // Tested before the signed case because is_number_integer is also true for unsigned numbers.
    // Without this, 9223372036854775808 would be taken as signed and wrap to a negative size.
    if (value.is_number_unsigned())
        return value.get<quint64>() <= quint64(std::numeric_limits<qint64>::max())
            ? std::optional<qint64>(value.get<qint64>())
            : std::nullopt;
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        const double truncated = std::trunc(value.get<double>());
        // The largest qint64 has no exact double, but 2^63 does, hence the strict upper bound and
        // the inclusive lower one. 1536.9 becomes 1536, while 9.3e18 is out of range and gives no
        // size.
        constexpr double limit = 9223372036854775808.0; // 2^63
        return std::isfinite(truncated) && truncated >= -limit && truncated < limit
            ? std::optional<qint64>(qint64(truncated))
            : std::nullopt;
    }
    return parseDecimalInt(*asText(size));
}

bool isTrue(const ModelJson& json, std::string_view key)
{
    // Lenient on purpose of type: text or a number under the key counts as false instead of
    // raising an error, unlike the strictBool used for isVerified.
    const Field f = field(json, {key});
    return f.value && f.value->is_boolean() && f.value->get<bool>();
}

} // namespace

PostAuthorDto PostAuthorDto::fromJson(const ModelJson& json)
{
    requireObject(json, "author");
    // Read ahead of the other fields because it is also the fallback for matrixId: an author with
    // only an id gets the same text for both.
    const QString id = asText(field(json, {"id"}), QString());
    return PostAuthorDto({
        .id = id,
        .matrixId = asText(field(json, {"matrixId"}), id),
        .displayName = asText(field(json, {"displayName"})),
        .avatarUrl = asText(field(json, {"avatarUrl"})),
        .isVerified = strictBool(field(json, {"isVerified"})).value_or(false),
    });
}

ModelJson PostAuthorDto::toJson() const
{
    ModelJson json = ModelJson::object();
    json["id"] = text(f_.id);
    json["matrixId"] = text(f_.matrixId);
    // A missing name or avatar is written as null, so the key is there either way; attachments and
    // events leave absent optional fields out instead.
    json["displayName"] = textOrNull(f_.displayName);
    json["avatarUrl"] = textOrNull(f_.avatarUrl);
    json["isVerified"] = f_.isVerified;
    return json;
}

SocialFileAttachment SocialFileAttachment::copyWith(const QString& url) const
{
    Fields fields = f_;
    fields.url = url;
    return SocialFileAttachment(std::move(fields));
}

SocialFileAttachment SocialFileAttachment::fromJson(const ModelJson& json)
{
    requireObject(json, "attachment");
    const Field infoField = field(json, {"info"});
    // Anything but an object becomes an empty one, so the lookups below simply find nothing. It
    // has to stay a named local: the size field may point into it until sizeValue has run.
    const ModelJson info = infoField.value && infoField.value->is_object() ? *infoField.value : ModelJson::object();

    Field size = field(json, {"sizeBytes", "size_bytes", "size"});
    // The nested info is only a fallback. With "size": 10 at the top and "size": 20 in info, the
    // result is 10.
    if (!size.value)
        size = field(info, {"size"});

    // Trimmed before the emptiness test below, so a name of spaces also gets the default name.
    const QString name = asText(field(json, {"name", "filename", "body"}), QString()).trimmed();

    std::optional<QString> mimeType = asText(field(json, {"mimeType", "mime_type", "mimetype"}));
    if (!mimeType)
        mimeType = asText(field(info, {"mimetype"}));

    return SocialFileAttachment({
        .url = asText(field(json, {"url"}), QString()),
        .name = name.isEmpty() ? defaultAttachmentName : name,
        .sizeBytes = sizeValue(size),
        .mimeType = std::move(mimeType),
    });
}

ModelJson SocialFileAttachment::toJson() const
{
    ModelJson json = ModelJson::object();
    json["url"] = text(f_.url);
    json["name"] = text(f_.name);
    if (f_.sizeBytes)
        json["sizeBytes"] = *f_.sizeBytes;
    // An empty MIME type is left out like a missing one and therefore reads back as absent.
    if (f_.mimeType && !f_.mimeType->isEmpty())
        json["mimeType"] = text(*f_.mimeType);
    return json;
}

bool SocialEventData::isGoing(const QString& userId) const
{
    // An empty id stands for no user and is never going, even if the list holds an empty entry.
    return !userId.isEmpty() && f_.goingUserIds.contains(userId);
}

bool SocialEventData::isInterested(const QString& userId) const
{
    return !userId.isEmpty() && f_.interestedUserIds.contains(userId);
}

// Both lists are replaced as given and not checked against each other. To move a user from
// interested to going, pass one list with the user added and the other with the user removed.
SocialEventData SocialEventData::copyWith(QStringList goingUserIds, QStringList interestedUserIds) const
{
    Fields fields = f_;
    fields.goingUserIds = std::move(goingUserIds);
    fields.interestedUserIds = std::move(interestedUserIds);
    return SocialEventData(std::move(fields));
}

SocialEventData SocialEventData::fromJson(const ModelJson& json)
{
    requireObject(json, "eventData");
    return SocialEventData({
        .title = asText(field(json, {"title"}), QString()),
        .dateIso = asText(field(json, {"dateIso", "date_iso"}), QString()),
        .timeText = asText(field(json, {"timeText", "time_text"}), QString()),
        .location = asText(field(json, {"location"})),
        .description = asText(field(json, {"description"})),
        .goingUserIds = textList(field(json, {"goingUserIds", "going_user_ids"})),
        .interestedUserIds = textList(field(json, {"interestedUserIds", "interested_user_ids"})),
    });
}

ModelJson SocialEventData::toJson() const
{
    ModelJson json = ModelJson::object();
    json["title"] = text(f_.title);
    json["dateIso"] = text(f_.dateIso);
    json["timeText"] = text(f_.timeText);
    if (f_.location)
        json["location"] = text(*f_.location);
    if (f_.description)
        json["description"] = text(*f_.description);
    json["goingUserIds"] = textArray(f_.goingUserIds);
    json["interestedUserIds"] = textArray(f_.interestedUserIds);
    return json;
}

VotesByOption::VotesByOption(std::initializer_list<Entry> entries)
{
    // Going through set keeps options unique: {0, {a}} followed by {0, {b}} leaves the single
    // entry {0, {b}}.
    for (const Entry& entry : entries)
        set(entry.first, entry.second);
}

// Searches linearly and keeps the position of an existing entry. Position matters because the
// default comparison sees entries in another order as different.
void VotesByOption::set(qint64 option, QStringList voterIds)
{
    for (Entry& entry : entries_) {
        if (entry.first == option) {
            entry.second = std::move(voterIds);
            return;
        }
    }
    entries_.append({option, std::move(voterIds)});
}

// The pointer leads into entries_, so use it before the next call of set and while this object
// lives.
const QStringList* VotesByOption::find(qint64 option) const
{
    for (const Entry& entry : entries_) {
        if (entry.first == option)
            return &entry.second;
    }
    return nullptr;
}

// Adds up the list sizes: voters {a, b} for option 0 and {a} for option 1 give 3. Entries are
// counted without checking their index against the options list.
qint64 SocialPollData::totalVotes() const
{
    qint64 total = 0;
    for (const auto& [option, voters] : f_.votesByOption.entries())
        total += voters.size();
    return total;
}

qint64 SocialPollData::votesFor(qint64 option) const
{
    const QStringList* voters = f_.votesByOption.find(option);
    return voters ? voters->size() : 0;
}

bool SocialPollData::hasUserVotedOption(qint64 option, const QString& userId) const
{
    const QStringList* voters = f_.votesByOption.find(option);
    return !userId.isEmpty() && voters && voters->contains(userId);
}

SocialPollData SocialPollData::copyWith(VotesByOption votesByOption) const
{
    Fields fields = f_;
    fields.votesByOption = std::move(votesByOption);
    return SocialPollData(std::move(fields));
}

SocialPollData SocialPollData::fromJson(const ModelJson& json)
{
    requireObject(json, "pollData");
    VotesByOption votes;
    const Field source = field(json, {"votesByOption", "votes_by_option"});
    if (source.value && source.value->is_object()) {
        for (const auto& [key, value] : source.value->items()) {
            // JSON object keys are text, so the option index is parsed back from it. A key that is
            // no decimal number, or a value that is no array, drops just that entry; if two keys
            // give the same index, the later one replaces the earlier.
            const std::optional<qint64> option = parseDecimalInt(QString::fromStdString(key));
            if (!option || !value.is_array())
                continue;
            QStringList voters;
            for (const ModelJson& element : value) {
                // Array elements have no key of their own, so they borrow that of the votes
                // object. Empty ids are dropped, since they would raise the counts without
                // matching a user in hasUserVotedOption.
                const QString voter = asText(Field{source.key, &element}, QString());
                if (!voter.isEmpty())
                    voters.append(voter);
            }
            votes.set(*option, std::move(voters));
        }
    }
    // For allowMultiple, true under either spelling is enough: a camelCase false next to a
    // snake_case true still gives true.
    return SocialPollData({
        .question = asText(field(json, {"question"}), QString()),
        .options = textList(field(json, {"options"})),
        .votesByOption = std::move(votes),
        .allowMultiple = isTrue(json, "allowMultiple") || isTrue(json, "allow_multiple"),
    });
}

ModelJson SocialPollData::toJson() const
{
    ModelJson votes = ModelJson::object();
    // Index 2 is stored under the key "2", which fromJson parses back. An option with no voters is
    // kept as an empty array.
    for (const auto& [option, voters] : f_.votesByOption.entries())
        votes[std::to_string(option)] = textArray(voters);

    ModelJson json = ModelJson::object();
    json["question"] = text(f_.question);
    json["options"] = textArray(f_.options);
    json["votesByOption"] = std::move(votes);
    json["allowMultiple"] = f_.allowMultiple;
    return json;
}

} // namespace tessaly::core

/*
 * Reads a post from its JSON form, writes it back and makes changed copies. Reading tries a
 * camelCase key and, for many members, a second spelling, and leaves the author, poll, event and
 * attachments to their own fromJson. Writing uses the first spelling alone, so a post read from
 * snake_case keys comes out in camelCase. Reading and copying both fill a whole Fields value
 * before building the PostDto, so an existing post is not altered.
 */
#include "core/veska/post_dto.h"

#include "core/veska/json_fields.h"

namespace tessaly::core {

using namespace json_fields;

namespace {

// An absent change keeps the current value; nothing can be cleared this way.
template <typename Value, typename Change>
void applyChange(Value& value, const std::optional<Change>& change)
{
    // Two type parameters let a plain change be assigned to a field that is itself optional.
    if (change)
        value = *change;
}

// Lenient: a missing or non-array source gives an empty list, and elements that are not objects or
// end up without a url are skipped, so the result can be shorter than the array.
QList<SocialFileAttachment> readAttachments(const Field& source)
{
    QList<SocialFileAttachment> attachments;
    if (!source.value || !source.value->is_array())
        return attachments;
    for (const ModelJson& element : *source.value) {
        if (!element.is_object())
            continue;
        SocialFileAttachment attachment = SocialFileAttachment::fromJson(element);
        if (!attachment.url().isEmpty())
            attachments.append(std::move(attachment));
    }
    return attachments;
}

// Stored posts without an author map carry flat author keys.
PostAuthorDto readAuthor(const ModelJson& json)
{
    const Field author = field(json, {"author"});
    // An author that is present but not an object, such as null, also falls through to the flat
    // keys.
    if (author.value && author.value->is_object())
        return PostAuthorDto::fromJson(*author.value);
    const QString id = asText(field(json, {"author_id"}), QString());
    return PostAuthorDto({
        .id = id,
        .matrixId = id,
        .displayName = asText(field(json, {"author_name"}), QStringLiteral("User")),
        .avatarUrl = asText(field(json, {"author_avatar"})),
        .isVerified = true,
    });
}

// A missing part and one that is not an object both count as none, so neither stops the post from
// being read. What Part::fromJson throws is not caught here.
template <typename Part>
std::optional<Part> readPart(const Field& source)
{
    if (!source.value || !source.value->is_object())
        return std::nullopt;
    return Part::fromJson(*source.value);
}

// A missing count becomes 0, and toJson then writes that 0 out.
qint64 count(const ModelJson& json, std::string_view camel, std::string_view snake)
{
    return strictInt(field(json, {camel, snake})).value_or(0);
}

bool flag(const ModelJson& json, std::string_view camel, std::string_view snake)
{
    return strictBool(field(json, {camel, snake})).value_or(false);
}

} // namespace

PostDto PostDto::copyWith(const Changes& changes) const
{
    // Starts from a full copy, so fields without a line below, such as id, visibility and
    // viewsCount, carry over. A member added to Changes has no effect until it gets its own line
    // here.
    Fields fields = f_;
    applyChange(fields.author, changes.author);
    applyChange(fields.commentsCount, changes.commentsCount);
    applyChange(fields.content, changes.content);
    applyChange(fields.editedAt, changes.editedAt);
    applyChange(fields.eventData, changes.eventData);
    applyChange(fields.fileAttachments, changes.fileAttachments);
    applyChange(fields.hashtags, changes.hashtags);
    applyChange(fields.isEdited, changes.isEdited);
    applyChange(fields.isLiked, changes.isLiked);
    applyChange(fields.likesCount, changes.likesCount);
    applyChange(fields.mediaTypes, changes.mediaTypes);
    applyChange(fields.mediaUrls, changes.mediaUrls);
    applyChange(fields.pollData, changes.pollData);
    applyChange(fields.sharesCount, changes.sharesCount);
    applyChange(fields.updatedAt, changes.updatedAt);
    applyChange(fields.userReaction, changes.userReaction);
    // Needed because an unset change means keep. It runs after the changes, so clearing wins when
    // a new reaction is given as well.
    if (changes.clearUserReaction)
        fields.userReaction.reset();
    return PostDto(std::move(fields));
}

PostDto PostDto::fromJson(const ModelJson& json)
{
    requireObject(json, "post");
    // Taken once, so a post with neither time gets the same value for both. Reading such JSON
    // again later gives different times.
    const QDateTime now = QDateTime::currentDateTime();
    // The second keys of these two are poll and event_info, not snake_case forms of the first.
    const Field pollSource = field(json, {"pollData", "poll"});
    const Field eventSource = field(json, {"eventData", "event_info"});
    QList<SocialFileAttachment> attachments = readAttachments(field(json, {"fileAttachments", "file_attachments"}));

    // Designated initialisers must follow the order in which Fields declares its members, so a new
    // one has to go in at the matching place.
    return PostDto({
        .id = strictText(field(json, {"id"})).value_or(QString()),
        .roomId = strictText(field(json, {"roomId", "room_id"})),
        .groupId = strictText(field(json, {"groupId", "group_id"})),
        .groupName = strictText(field(json, {"groupName", "group_name"})),
        .content = strictText(field(json, {"content"})).value_or(QString()),
        .mediaUrls = textList(field(json, {"mediaUrls", "media_urls"})),
        .mediaTypes = textList(field(json, {"mediaTypes", "media_types"})),
        .fileAttachments = std::move(attachments),
        .visibility = postVisibilityFromJson(
            strictText(field(json, {"visibility"})).value_or(QStringLiteral("PUBLIC"))),
        .likesCount = count(json, "likesCount", "likes_count"),
        .commentsCount = count(json, "commentsCount", "comments_count"),
        .sharesCount = count(json, "sharesCount", "shares_count"),
        .viewsCount = count(json, "viewsCount", "views_count"),
        .hashtags = textList(field(json, {"hashtags"})),
        .mentions = textList(field(json, {"mentions"})),
        .location = strictText(field(json, {"location"})),
        .isPinned = flag(json, "isPinned", "is_pinned"),
        .isEdited = flag(json, "isEdited", "is_edited"),
        .editedAt = microTimeField(field(json, {"editedAt", "edited_at"})),
        // Only an absent camelCase key falls back to snake_case, not an unparseable one.
        .createdAt = microTimeField(field(json, {"createdAt", "created_at"})).value_or(now),
        .updatedAt = microTimeField(field(json, {"updatedAt", "updated_at"})).value_or(now),
        .author = readAuthor(json),
        .isLiked = flag(json, "isLiked", "is_liked"),
        .userReaction = strictText(field(json, {"userReaction", "user_reaction"})),
        .aiSummary = strictText(field(json, {"aiSummary", "ai_summary"})),
        .pollData = readPart<SocialPollData>(pollSource),
        .eventData = readPart<SocialEventData>(eventSource),
    });
}

ModelJson PostDto::toJson() const
{
    // ModelJson keeps insertion order, so the order of the assignments below is the key order of
    // the stored text; moving one changes the output.
    ModelJson json = ModelJson::object();
    json["id"] = text(f_.id);
    json["roomId"] = textOrNull(f_.roomId);
    // An unset group leaves no key at all, while an unset roomId is written as null.
    if (f_.groupId)
        json["groupId"] = text(*f_.groupId);
    if (f_.groupName)
        json["groupName"] = text(*f_.groupName);
    json["content"] = text(f_.content);
    json["mediaUrls"] = textArray(f_.mediaUrls);
    json["mediaTypes"] = textArray(f_.mediaTypes);
    // Leaving the key out loses nothing, since readAttachments turns a missing key back into an
    // empty list.
    if (!f_.fileAttachments.isEmpty()) {
        ModelJson attachments = ModelJson::array();
        for (const SocialFileAttachment& attachment : f_.fileAttachments)
            attachments.push_back(attachment.toJson());
        json["fileAttachments"] = std::move(attachments);
    }
    json["visibility"] = text(postVisibilityName(f_.visibility));
    json["likesCount"] = f_.likesCount;
    json["commentsCount"] = f_.commentsCount;
    json["sharesCount"] = f_.sharesCount;
    json["viewsCount"] = f_.viewsCount;
    json["hashtags"] = textArray(f_.hashtags);
    json["mentions"] = textArray(f_.mentions);
    json["location"] = textOrNull(f_.location);
    json["isPinned"] = f_.isPinned;
    json["isEdited"] = f_.isEdited;
    // A default-built ModelJson is JSON null, so the key stays present for a post that has no edit
    // time.
    json["editedAt"] = f_.editedAt ? text(isoText(*f_.editedAt)) : ModelJson();
    json["createdAt"] = text(isoText(f_.createdAt));
    json["updatedAt"] = text(isoText(f_.updatedAt));
    json["author"] = f_.author.toJson();
    json["isLiked"] = f_.isLiked;
    json["userReaction"] = textOrNull(f_.userReaction);
    json["aiSummary"] = textOrNull(f_.aiSummary);
    // Left out when unset, which readPart reads back as no poll; the event below works the same
    // way.
    if (f_.pollData)
        json["pollData"] = f_.pollData->toJson();
    if (f_.eventData)
        json["eventData"] = f_.eventData->toJson();
    return json;
}

} // namespace tessaly::core

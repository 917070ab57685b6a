/*
 * Builds the content of a post event and reads posts, comments and stories back out of stored
 * events. buildPurePostContent writes each post twice: as plain message fields at the top level,
 * and as a nested object under im.veska.post. The is... methods recognise an event by its type or
 * by its nested key, and the extract... methods flatten both layers into one object through
 * layered. A field added to one layer therefore has to be considered in the other, since the
 * nested value wins on reading.
 */
#include "core/social/matrix_social_service.h"

#include "core/veska/json_fields.h"
#include "platform/matrix/sync_changes.h"

namespace tessaly::core {

using namespace json_fields;

namespace {

// The HTML layer shows the text as typed: markup in it is text, line breaks stay breaks.
QString htmlBody(const QString& text)
{
    // Escaping comes first, otherwise the break tags added below would be escaped too. The pair
    // \r\n is replaced before the single \n, or a stray carriage return would stay in front of
    // each break.
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1String("'"), QLatin1String("&#39;"));
    html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    html.replace(u'\n', QLatin1String("<br>"));
    return html;
}

// This mapping loses detail: FOLLOWERS and CLOSE_FRIENDS both become friends_only, and PRIVATE and
// ONLY_ME both become direct. The nested layer keeps the exact value through postVisibilityName,
// so readers that use layered get the distinction back.
const char* legacyVisibilityWord(PostVisibility visibility)
{
    switch (visibility) {
    case PostVisibility::PUBLIC: return "public";
    case PostVisibility::FOLLOWERS:
    case PostVisibility::CLOSE_FRIENDS: return "friends_only";
    case PostVisibility::PRIVATE:
    case PostVisibility::ONLY_ME: return "direct";
    }
    return "public";
}

ModelJson attachmentList(const PostContentInput& in)
{
    ModelJson attachments = ModelJson::array();
    for (qsizetype i = 0; i < in.mediaUrls.size(); ++i) {
        // The type list may be shorter than the address list, so the index is checked first. Two
        // addresses with the single type "video" give one m.video and one m.image.
        const bool video = i < in.mediaTypes.size() && in.mediaTypes.at(i) == QLatin1String("video");
        attachments.push_back({{"type", video ? "m.video" : "m.image"},
                               {"url", text(in.mediaUrls.at(i))},
                               {"info", {{"mimetype", video ? "video/mp4" : "image/jpeg"}}}});
    }
    for (const SocialFileAttachment& file : in.fileAttachments) {
        ModelJson info = ModelJson::object();
        if (file.mimeType() && !file.mimeType()->isEmpty())
            info["mimetype"] = text(*file.mimeType());
        // Size and mimetype are written only when known, so info can be an empty object.
        if (file.sizeBytes())
            info["size"] = *file.sizeBytes();
        attachments.push_back(
            {{"type", "m.file"}, {"url", text(file.url())}, {"name", text(file.name())}, {"filename", text(file.name())}, {"info", info}});
    }
    return attachments;
}

// Keeps the mentions shaped like a full user id, with a leading @ and a colon, in first-seen
// order. The author and repeats are left out, so posting never lists the author as mentioned by
// himself.
QStringList qualifyingMentions(const PostContentInput& in)
{
    QStringList ids;
    for (const QString& mention : in.mentions) {
        const QString id = mention.trimmed();
        if (id.startsWith(u'@') && id.contains(u':') && id != in.authorId && !ids.contains(id))
            ids << id;
    }
    return ids;
}

bool present(const std::optional<QString>& value)
{
    return value && !value->isEmpty();
}

// Copies the keys of the nested object over the top-level ones. A post with the outer visibility
// friends_only thus ends up with the exact nested name, and created_at becomes the nested ISO text
// instead of the outer milliseconds. Content that is not an object yields an empty object, so
// callers can search the result without checking.
ModelJson layered(const platform::matrix::StoredEvent& event, const char* nestedKey)
{
    ModelJson data = event.content.is_object() ? event.content : ModelJson::object();
    if (const auto nested = data.find(nestedKey); nested != data.end() && nested->is_object()) {
        // The copy is needed because adding keys to data can move its storage, and nested points
        // into that storage.
        const ModelJson inner = *nested;
        for (const auto& [key, value] : inner.items())
            data[key] = value;
    }
    return data;
}

} // namespace

ModelJson MatrixSocialService::buildPurePostContent(const PostContentInput& in)
{
    ModelJson files = ModelJson::array();
    for (const SocialFileAttachment& file : in.fileAttachments)
        files.push_back(file.toJson());
    QStringList nestedTypes = in.mediaTypes;
    // Types are filled in only when none were given at all; a list that is merely shorter is
    // written unchanged.
    if (nestedTypes.isEmpty()) {
        for (qsizetype i = 0; i < in.mediaUrls.size(); ++i)
            nestedTypes << QStringLiteral("image");
    }
    const QString createdIso = isoText(in.createdAt);
    const ModelJson poll = in.pollData ? in.pollData->toJson() : ModelJson();
    const ModelJson event = in.eventData ? in.eventData->toJson() : ModelJson();

    ModelJson nested = {{"content", text(in.content)},
                        {"media_urls", textArray(in.mediaUrls)},
                        {"media_types", textArray(nestedTypes)}};
    if (!files.empty())
        nested["file_attachments"] = files;
    // Absent location, feeling and avatar are written as null here, while the top level leaves
    // those keys out.
    nested["location"] = textOrNull(in.location);
    nested["feeling"] = textOrNull(in.feeling);
    nested["hashtags"] = textArray(in.hashtags);
    nested["mentions"] = textArray(in.mentions);
    nested["author_id"] = text(in.authorId);
    nested["author_name"] = text(in.authorName);
    nested["author_avatar"] = textOrNull(in.authorAvatar);
    if (present(in.authorBio))
        nested["author_bio"] = text(*in.authorBio);
    if (present(in.authorCoverUrl))
        nested["author_cover_url"] = text(*in.authorCoverUrl);
    nested["visibility"] = text(postVisibilityName(in.visibility));
    nested["created_at"] = text(createdIso);
    if (in.pollData)
        nested["poll"] = poll;
    if (in.eventData)
        nested["event_info"] = event;
    if (in.groupId)
        nested["group_id"] = text(*in.groupId);
    if (in.groupName)
        nested["group_name"] = text(*in.groupName);

    // This layer can be read as an ordinary text message: body holds the text as typed and
    // formatted_body its escaped HTML form.
    ModelJson outer = {{"msgtype", "m.text"},
                       {"body", text(in.content)},
                       {"formatted_body", text(htmlBody(in.content))},
                       {"format", "org.matrix.custom.html"},
                       {"attachments", attachmentList(in)},
                       {"media_urls", textArray(in.mediaUrls)}};
    if (!files.empty())
        outer["file_attachments"] = files;
    outer["visibility"] = legacyVisibilityWord(in.visibility);
    outer["tags"] = textArray(in.hashtags);
    outer["hashtags"] = textArray(in.hashtags);
    outer["mentions"] = textArray(in.mentions);
    if (in.location)
        outer["location"] = text(*in.location);
    if (in.feeling)
        outer["feeling"] = text(*in.feeling);
    outer["author_id"] = text(in.authorId);
    outer["author_name"] = text(in.authorName);
    if (in.authorAvatar)
        outer["author_avatar"] = text(*in.authorAvatar);
    if (present(in.authorBio))
        outer["author_bio"] = text(*in.authorBio);
    if (present(in.authorCoverUrl))
        outer["author_cover_url"] = text(*in.authorCoverUrl);
    // The top level carries the time as a number of milliseconds, with the ISO text beside it
    // under another key; the nested created_at is the ISO text.
    outer["created_at"] = in.createdAt.dateTime().toMSecsSinceEpoch();
    outer["created_at_iso"] = text(createdIso);
    if (in.pollData)
        outer["poll"] = poll;
    if (in.eventData)
        outer["event_info"] = event;
    if (in.groupId)
        outer["group_id"] = text(*in.groupId);
    if (in.groupName)
        outer["group_name"] = text(*in.groupName);
    // Only well-formed ids go into m.mentions, while the mentions lists keep everything the caller
    // passed. With no qualifying id the key is left out.
    if (const QStringList ids = qualifyingMentions(in); !ids.isEmpty())
        outer["m.mentions"] = {{"user_ids", textArray(ids)}};
    outer["im.veska.post"] = std::move(nested);
    return outer;
}

bool MatrixSocialService::isPostEvent(const platform::matrix::StoredEvent& event)
{
    return event.type == "app.social.post" || (event.content.is_object() && event.content.contains("im.veska.post"));
}

bool MatrixSocialService::isCommentEvent(const platform::matrix::StoredEvent& event)
{
    if (event.type == "app.social.comment")
        return true;
    if (!event.content.is_object())
        return false;
    if (event.content.contains("im.veska.comment"))
        return true;
    // An event in a thread counts as a comment even without the app's own type or key. The object
    // check has to precede value(), which throws on a JSON value of another kind.
    const auto relation = event.content.find("m.relates_to");
    return relation != event.content.end() && relation->is_object()
           && relation->value("rel_type", ModelJson()) == "m.thread";
}

ModelJson MatrixSocialService::extractPostData(const platform::matrix::StoredEvent& event)
{
    return layered(event, "im.veska.post");
}

ModelJson MatrixSocialService::extractCommentData(const platform::matrix::StoredEvent& event)
{
    return layered(event, "im.veska.comment");
}

bool MatrixSocialService::isStoryEvent(const platform::matrix::StoredEvent& event)
{
    return event.type == "app.social.story" || (event.content.is_object() && event.content.contains("im.veska.story"));
}

ModelJson MatrixSocialService::extractStoryData(const platform::matrix::StoredEvent& event)
{
    return layered(event, "im.veska.story");
}

} // namespace tessaly::core

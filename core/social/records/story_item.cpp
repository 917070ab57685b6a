/*
 * Translates a story between its JSON object and the struct, using the same keys in both
 * directions. Reading tolerates absent values and puts defaults in their place, while writing
 * keeps each key, also for a field that has no value.
 */
#include "core/social/records/story_item.h"

#include "core/veska/json_fields.h"

namespace tessaly::core {

using namespace json_fields;

StoryItem StoryItem::fromJson(const ModelJson& json)
{
    requireObject(json, "StoryItem");
    const auto text = [&json](const char* key) { return strictText(field(json, {key})); };
    const auto flag = [&json](const char* key) { return strictBool(field(json, {key})).value_or(false); };
    StoryItem story;
    story.id = text("id").value_or(QString());
    story.authorId = text("authorId").value_or(QString());
    story.authorName = text("authorName").value_or(QString());
    story.authorAvatar = text("authorAvatar");
    story.mediaUrl = text("mediaUrl");
    story.caption = text("caption");
    // Without a time in the field, the moment of reading stands in, so two reads of the same JSON
    // can give stories that differ under operator==.
    story.createdAt = microTimeField(field(json, {"createdAt"})).value_or(MicroDateTime(QDateTime::currentDateTime()));
    story.isMe = flag("isMe");
    story.isViewed = flag("isViewed");
    return story;
}

ModelJson StoryItem::toJson() const
{
    return {
        {"id", text(id)},
        {"authorId", text(authorId)},
        {"authorName", text(authorName)},
        {"authorAvatar", textOrNull(authorAvatar)},
        {"mediaUrl", textOrNull(mediaUrl)},
        {"caption", textOrNull(caption)},
        {"createdAt", text(isoText(createdAt))},
        {"isMe", isMe},
        {"isViewed", isViewed},
    };
}

} // namespace tessaly::core

/*
 * Turns a post comment into JSON and back and makes changed copies of it. Parsing fills missing
 * values with defaults; the identifying and main text fields are read strictly, while optional
 * texts of another kind count as absent. Writing uses the same keys, so a written record can be
 * read back. A change copies the fields, replaces those that were given and wraps the copy in a
 * new comment, leaving the original as it was.
 */
#include "core/social/records/post_comment.h"

#include "core/veska/json_fields.h"

namespace tessaly::core {

using namespace json_fields;

namespace {

// An empty optional means "keep", so a field cannot be cleared through this helper.
template <typename Target, typename Value>
void replace(Target& field, const std::optional<Value>& value)
{
    if (value)
        field = *value;
}

// Optional texts: another kind counts as absent, as the index was always written by this client.
std::optional<QString> looseText(const ModelJson& json, const char* key)
{
    // The kind is tested before strictText is called, so a number or object here gives nullopt and
    // does not make the whole comment fail.
    const Field value = field(json, {key});
    return value.value && value.value->is_string() ? strictText(value) : std::nullopt;
}

MicroDateTime nowMicro()
{
    return MicroDateTime(QDateTime::currentDateTime());
}

qint64 countOf(const ModelJson& value)
{
    // Goes through text, so a count stored as the text "3" is read as 3. Text that is not a
    // decimal number counts as 0.
    const QString text = asText(Field{"", &value}).value_or(QString());
    return parseDecimalInt(text).value_or(0);
}

} // namespace

PostComment PostComment::copyWith(const Changes& c) const
{
    // Fields without a counterpart in Changes, such as postId, authorId and createdAt, pass over
    // unchanged.
    Fields f = f_;
    replace(f.authorAvatar, c.authorAvatar);
    replace(f.authorName, c.authorName);
    replace(f.content, c.content);
    replace(f.editedAt, c.editedAt);
    replace(f.id, c.id);
    replace(f.isEdited, c.isEdited);
    replace(f.isLiked, c.isLiked);
    replace(f.likedByUsers, c.likedByUsers);
    replace(f.likesCount, c.likesCount);
    replace(f.reactions, c.reactions);
    replace(f.reactionsByUsers, c.reactionsByUsers);
    // Clearing needs its own flag because an empty userReaction already means "keep".
    if (c.clearUserReaction)
        f.userReaction.reset();
    else if (c.userReaction)
        f.userReaction = c.userReaction;
    return PostComment(std::move(f));
}

PostComment PostComment::fromJson(const ModelJson& json)
{
    // Must come first, as the lookups below expect an object.
    requireObject(json, "PostComment");
    Fields f;
    // A missing text becomes an empty string, so a comment without an id still parses.
    const auto text = [&json](const char* key) { return strictText(field(json, {key})).value_or(QString()); };
    f.id = text("id");
    f.postId = text("postId");
    f.authorId = text("authorId");
    f.authorName = text("authorName");
    f.authorAvatar = looseText(json, "authorAvatar");
    f.content = text("content");
    f.imageUrl = looseText(json, "imageUrl");
    f.replyToAuthorName = looseText(json, "replyToAuthorName");
    f.replyToCommentId = looseText(json, "replyToCommentId");
    // Without createdAt the comment takes the time of parsing, so parsing the same record twice
    // can give two comments that are not equal.
    f.createdAt = microTimeField(field(json, {"createdAt"})).value_or(nowMicro());
    f.likesCount = strictInt(field(json, {"likesCount"})).value_or(0);
    f.isLiked = strictBool(field(json, {"isLiked"})).value_or(false);
    f.likedByUsers = textList(field(json, {"likedByUsers"}));
    f.userReaction = tryResolveReaction(looseText(json, "userReaction"));
    // A missing value or one that is not an object leaves the list empty and raises no error.
    if (const auto it = json.find("reactions"); it != json.end() && it->is_object()) {
        for (const auto& [key, value] : it->items())
            f.reactions.append({QString::fromStdString(key), countOf(value)});
    }
    if (const auto it = json.find("reactionsByUsers"); it != json.end() && it->is_object()) {
        for (const auto& [key, value] : it->items())
            f.reactionsByUsers.append({QString::fromStdString(key), asText(Field{"", &value}).value_or(QString())});
    }
    // Only the JSON value true sets the flag; the text "true" or a number leaves it false and does
    // not throw.
    f.isEdited = json.value("isEdited", ModelJson()) == true;
    if (const auto edited = asText(field(json, {"editedAt"})))
        f.editedAt = parseIsoMicroTime(*edited);
    return PostComment(std::move(f));
}

ModelJson PostComment::toJson() const
{
    // Created as objects so that a comment without reactions writes {} and not null. If a key
    // stands twice in the list, the last entry wins.
    ModelJson reactions = ModelJson::object();
    for (const auto& [key, count] : f_.reactions)
        reactions[key.toStdString()] = count;
    ModelJson byUsers = ModelJson::object();
    for (const auto& [user, key] : f_.reactionsByUsers)
        byUsers[user.toStdString()] = key.toStdString();
    ModelJson json = {
        {"id", text(f_.id)},
        {"postId", text(f_.postId)},
        {"authorId", text(f_.authorId)},
        {"authorName", text(f_.authorName)},
        {"authorAvatar", textOrNull(f_.authorAvatar)},
        {"content", text(f_.content)},
        {"imageUrl", textOrNull(f_.imageUrl)},
        {"replyToAuthorName", textOrNull(f_.replyToAuthorName)},
        {"replyToCommentId", textOrNull(f_.replyToCommentId)},
        {"createdAt", text(isoText(f_.createdAt))},
        {"likesCount", f_.likesCount},
        {"isLiked", f_.isLiked},
        {"likedByUsers", textArray(f_.likedByUsers)},
        {"userReaction", f_.userReaction ? text(reactionName(*f_.userReaction)) : ModelJson()},
        {"reactions", reactions},
        {"reactionsByUsers", byUsers},
        {"isEdited", f_.isEdited},
    };
    // Unlike the other optional fields, which are written as null, this key is left out when the
    // comment has no edit time.
    if (f_.editedAt)
        json["editedAt"] = text(isoText(*f_.editedAt));
    return json;
}

} // namespace tessaly::core

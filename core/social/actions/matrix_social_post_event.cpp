/*
 * Turns a stored Matrix event into the PostDto shown in a feed. postFromEvent flattens the content
 * with extractPostData, gathers the files first, then collects the pictures and videos that are
 * not already among those files. The room, the sender and the server timestamp come from the event
 * and its room rather than from the content, which can be written freely by its sender. Content
 * fields of an unexpected kind are mostly skipped or converted instead of failing the whole post.
 */
#include "core/social/matrix_social_service.h"

#include "core/social/rooms/matrix_social_account_json.h"
#include "core/utils/display_name_sanitizer.h"
#include "core/veska/json_fields.h"
#include "platform/matrix/room.h"

namespace tessaly::core {

using namespace json_fields;

namespace {

QList<SocialFileAttachment> fileAttachmentsIn(const ModelJson& data)
{
    // The snake_case key wins whenever it is present, even if its value is not an array; the
    // camelCase key is consulted only in its absence.
    const auto it = data.contains("file_attachments") ? data.find("file_attachments") : data.find("fileAttachments");
    QList<SocialFileAttachment> files;
    if (it == data.end() || !it->is_array())
        return files;
    for (const ModelJson& item : *it) {
        if (item.is_object())
            files << SocialFileAttachment::fromJson(item);
    }
    return MatrixSocialService::collectAttachments(files);
}

// Appends to urls and types in step, so both lists stay the same length and an index means the
// same item in each. Media already listed as a file, or recognised as a document, is left out so
// that it isn't shown twice.
void collectMedia(const ModelJson& data, const QList<SocialFileAttachment>& files, QStringList& urls, QStringList& types)
{
    QStringList given;
    if (const auto it = data.find("media_types"); it != data.end() && it->is_array()) {
        // A type that is not a string is kept as its dumped text instead of being skipped, which
        // would shift the later types onto the wrong addresses.
        for (const ModelJson& type : *it)
            given << (type.is_string() ? QString::fromStdString(type.get<std::string>()) : QString::fromStdString(type.dump()));
    }
    const auto media = data.find("media_urls");
    if (media == data.end() || !media->is_array())
        return;
    QStringList attached;
    for (const SocialFileAttachment& file : files)
        attached << file.url();
    for (size_t i = 0; i < media->size(); ++i) {
        const ModelJson& item = (*media)[i];
        const QString raw = item.is_null() ? QString() : item.is_string() ? QString::fromStdString(item.get<std::string>())
                                                                          : QString::fromStdString(item.dump());
        if (raw.isEmpty())
            continue;
        // The index is the position in the raw list, so skipped entries don't disturb the pairing.
        // With a null followed by a clip, and the types "image" and "video", the single result is
        // typed "video".
        const std::optional<QString> type = qsizetype(i) < given.size() ? std::optional<QString>(given.at(i)) : std::nullopt;
        const auto url = MatrixSocialService::socialMediaUrl(raw);
        // The comparison uses the resolved address, the form collectAttachments gives the files.
        // The document and video checks use the raw text, because resolving can drop markers such
        // as #file.
        if (!url || attached.contains(*url) || MatrixSocialService::isDocumentMediaUrl(raw, type))
            continue;
        urls << *url;
        types << (MatrixSocialService::isVideoMediaUrl(raw, type) ? QStringLiteral("video") : QStringLiteral("image"));
    }
}

template <typename Part>
std::optional<Part> partIn(const ModelJson& data, std::initializer_list<std::string_view> keys)
{
    // A value that is not an object counts as absent, so fromJson receives objects only.
    const Field value = field(data, keys);
    return value.value && value.value->is_object() ? std::optional<Part>(Part::fromJson(*value.value)) : std::nullopt;
}

bool isLegacyFeed(const platform::matrix::Room& room)
{
    const QString legacy = MatrixSocialService::settings().legacyFeedRoomId;
    // An empty setting means there is no legacy feed, so it matches no room.
    return !legacy.isEmpty() && QString::fromStdString(room.id()) == legacy;
}

} // namespace

PostDto MatrixSocialService::postFromEvent(const platform::matrix::StoredEvent& event, const platform::matrix::Room& room,
                                           const SocialPostOrigin& origin)
{
    const ModelJson data = extractPostData(event);
    const QString roomId = QString::fromStdString(room.id());
    const QString sender = QString::fromStdString(event.sender);
    const QList<SocialFileAttachment> files = fileAttachmentsIn(data);
    QStringList mediaUrls, mediaTypes;
    collectMedia(data, files, mediaUrls, mediaTypes);

    PostDto::Fields f{.author = PostAuthorDto({})};
    // An origin can override the post's id and room id, but the group decision below still uses
    // the id of the room passed in.
    f.id = origin.postId.value_or(QString::fromStdString(event.eventId));
    f.roomId = origin.roomId.value_or(roomId);
    f.content = stringText(field(data, {"content", "body"})).value_or(QString());

    const auto partition = roomPartition(room);
    const bool friendsRoom = partition && partition->content.value("partition", ModelJson()) == "friends";
    const auto visibility = trimmedJsonText(data, {"visibility"});
    // A post without a stated visibility takes CLOSE_FRIENDS in a friends partition; in other
    // cases the stated or missing value goes through postVisibilityFromPureMatrix.
    f.visibility = friendsRoom && !visibility ? PostVisibility::CLOSE_FRIENDS : postVisibilityFromPureMatrix(visibility);
    f.pollData = partIn<SocialPollData>(data, {"poll", "pollData"});
    f.eventData = partIn<SocialEventData>(data, {"event_info", "eventData"});

    // The room decides the group: a group id naming any other room is not the post's.
    if (trimmedJsonText(data, {"group_id", "groupId"}) == roomId && !isLegacyFeed(room))
        f.groupId = roomId;
    else if (isSocialRoom(room) || isLegacyFeed(room))
        f.groupId = isSocialPageRoom(room) ? std::optional<QString>(roomId) : std::nullopt;
    else
        f.groupId = roomId;
    f.groupName = trimmedJsonString(data, {"group_name", "groupName"});
    // The room's name stands in only when the post belongs to a group, so a post on a personal
    // feed gets no group name from its room.
    if (!f.groupName && f.groupId)
        f.groupName = QString::fromStdString(room.displayName());

    f.mediaUrls = mediaUrls;
    f.mediaTypes = mediaTypes;
    f.fileAttachments = files;
    f.viewsCount = 1;
    f.hashtags = textList(field(data, {"hashtags", "tags"}));
    f.mentions = textList(field(data, {"mentions"}));
    f.location = stringText(field(data, {"location"}));
    // The time is the server's timestamp, not the created_at in the content.
    f.createdAt = MicroDateTime(QDateTime::fromMSecsSinceEpoch(event.originServerTs));
    f.updatedAt = f.createdAt;

    // Another member's content names whom it likes; only the user's own posts carry the name and picture he chose.
    const bool own = MatrixService::instance().userId() == sender;
    std::optional<QString> name = own ? trimmedJsonString(data, {"author_name"}) : std::nullopt;
    if (!name || DisplayNameSanitizer::isRawOrInvalid(name))
        name = resolveUserDisplayName(sender);
    std::optional<QString> avatar;
    // The chosen picture has to resolve as Matrix media; otherwise the cached avatar of the sender
    // is used.
    if (const auto given = own ? trimmedJsonString(data, {"author_avatar"}) : std::nullopt)
        avatar = socialMediaUrl(*given);
    if (!avatar)
        avatar = getCachedAvatarUrl(sender);
    f.author = PostAuthorDto({.id = sender, .matrixId = sender, .displayName = name, .avatarUrl = avatar, .isVerified = true});
    return PostDto(std::move(f));
}

} // namespace tessaly::core

/*
 * Gathers what a room says about a sender, then routes each event to the rule for its kind. The
 * decision runs from cheap refusals (no viewer, own event, silent type, edit) to the rules for
 * profile likes, comments, reactions and posts, in that order. The comment and reaction rules may
 * suspend to look up other events; the other two answer at once.
 */
#include "core/rooms/social_alerts/social_event_rules.h"

#include "core/social/matrix_social_service.h"
#include "core/rooms/sender_identity.h"
#include "core/rooms/social_alerts/social_payload.h"
#include "platform/matrix/room.h"

namespace tessaly::core {

using social::Json;

SocialRoomFacts socialRoomFacts(const platform::matrix::Room& room, const QString& senderId,
                                platform::matrix::MatrixClient* client, bool feedRoom)
{
    SocialRoomFacts facts;
    facts.roomId = QString::fromStdString(room.id());
    facts.feedRoom = feedRoom;
    const SenderIdentity identity = resolveSenderIdentity(senderId, {.room = &room, .client = client});
    facts.senderName = identity.displayName;
    facts.knownSenderAvatar = identity.avatarUrl;
    // The label stays empty in a feed room unless it is a social page room; titles then fall back
    // to the sender's name.
    if (!feedRoom || MatrixSocialService::isSocialPageRoom(room))
        facts.groupLabel = QString::fromStdString(room.displayName()).trimmed();
    return facts;
}

namespace {

bool isEditOrSilent(const QString& type, const Json& content)
{
    // An event still typed m.room.encrypted has no readable copy, so it ends here without an
    // alert.
    static const QStringList silentTypes = {QStringLiteral("m.room.encrypted"), QStringLiteral("m.room.member"),
                                            QStringLiteral("m.room.redaction"), QStringLiteral("app.social.story")};
    return silentTypes.contains(type) || social::hasKey(content, "im.veska.story") ||
           social::trimmedText(social::relation(content), "rel_type") == QLatin1String("m.replace");
}

} // namespace

QCoro::Task<std::optional<SocialAlert>> decideSocialAlert(platform::matrix::StoredEvent event,
                                                          std::optional<platform::matrix::StoredEvent> decrypted,
                                                          SocialRoomFacts facts, SocialViewer viewer,
                                                          SocialAccount& account)
{
    const QString sender = QString::fromStdString(event.sender);
    if (viewer.userId.isEmpty() || sender == viewer.userId)
        co_return std::nullopt;
    // Type and content come from the decrypted copy when there is one; the sender and event id are
    // still taken from the outer event.
    const platform::matrix::StoredEvent& readable = decrypted ? *decrypted : event;
    const QString type = QString::fromStdString(readable.type);
    const Json& content = readable.content;
    if (isEditOrSilent(type, content))
        co_return std::nullopt;
    // The input holds only references to this coroutine's parameters and locals, so each rule must
    // finish before this frame does; awaiting it in place ensures that.
    const social::SocialInput in{event, content, facts, viewer, account};
    if (type == QLatin1String("app.social.profile.like") || social::hasKey(content, "app.social.profile.like"))
        co_return social::profileLikeAlert(in);
    // This test precedes the one for posts, so an event with both a thread relation and an
    // im.veska.post entry is handled as a comment.
    if (type == QLatin1String("app.social.comment") || social::hasKey(content, "im.veska.comment") ||
        social::trimmedText(social::relation(content), "rel_type") == QLatin1String("m.thread"))
        co_return co_await social::commentAlert(in);
    if (type == QLatin1String("m.reaction"))
        co_return co_await social::reactionAlert(in);
    if (type == QLatin1String("app.social.post") || social::hasKey(content, "im.veska.post"))
        co_return social::postAlert(in);
    co_return std::nullopt;
}

} // namespace tessaly::core

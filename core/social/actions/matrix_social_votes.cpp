/*
 * Turns poll votes and event answers into control reactions on the post. votePollOption and
 * rsvpEvent each build a ControlAnswer with the key, the prefix of the answers it displaces, the
 * redaction reasons and the error texts. answerWithControlReaction then compares it with the
 * user's live reactions, redacts what must go and sends the new one if needed. The stored timeline
 * is what decides between choosing and withdrawing, not a flag from the caller.
 */
#include "core/social/matrix_social_service.h"

#include "core/social/actions/matrix_social_reaction_events.h"
#include "core/social/rooms/matrix_social_room_send.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// Each prefix both builds keys and finds the user's earlier answers, so changing it would leave
// reactions already sent unmatched.
const QString kPollVotePrefix = QStringLiteral("📊_opt_");
const QString kRsvpPrefix = QStringLiteral("📅_rsvp_");

// One answer among a post's control reactions: choosing it again withdraws it, and the
// user's other answers under movedPrefix (none when empty) give way to it.
struct ControlAnswer {
    QString key;
    QString movedPrefix;
    // The plain pointers are kept across suspensions, so they must point at string literals or
    // other text that outlives the task.
    const char* withdrawReason;
    const char* moveReason;
    const char* noRoomText;
    const char* notSentText;
};

// The feed shows the answer before this ends, so every way it can fail reaches the caller.
QCoro::Task<void> answerWithControlReaction(MatrixSocialService& service, QString postId,
                                            std::optional<QString> roomHint, ControlAnswer answer)
{
    auto* client = MatrixService::instance().clientOrNull();
    if (!client || !client->userId())
        throw notSignedInError();
    // A post kept only on this device has no event to answer on.
    if (!postId.startsWith(u'$'))
        co_return;
    const std::optional<QString> roomId = co_await service.resolveSocialActionRoom(roomHint, postId);
    const std::optional<platform::matrix::Room> room =
        roomId ? client->getRoomById(roomId->toStdString()) : std::nullopt;
    if (!room)
        throw SocialDeletionException(SocialDeletionErrorCode::roomNotFound, QString::fromUtf8(answer.noRoomText));
    // Done outside the try block, so an error here reaches the caller as it is, without the "not
    // sent" text.
    co_await service._ensureRoomEncryption(*room);
    const std::string target = postId.toStdString();
    try {
        bool withdrawn = false;
        const std::vector<OwnReaction> reactions = ownLiveReactions(*client, room->id(), target);
        // The loop has no early exit, so duplicates of one answer are all redacted. With option 0
        // stored, choosing option 2 redacts 0 and sends 2; choosing 2 again redacts it and sends
        // nothing.
        for (const OwnReaction& reaction : reactions) {
            if (reaction.key == answer.key) {
                co_await redactSocialEvent(client, room->id(), reaction.eventId, answer.withdrawReason);
                withdrawn = true;
            } else if (!answer.movedPrefix.isEmpty() && reaction.key.startsWith(answer.movedPrefix)) {
                // Other reactions, such as an emoji on the post, match neither branch and stay.
                co_await redactSocialEvent(client, room->id(), reaction.eventId, answer.moveReason);
            }
        }
        // Sent only after the old answers are redacted, so the new one does not stand beside them
        // for a single-choice poll.
        if (!withdrawn) {
            const Json content = {{"m.relates_to",
                                   {{"rel_type", "m.annotation"}, {"event_id", target}, {"key", answer.key.toStdString()}}}};
            co_await sendSocialRoomEvent(client, room->id(), "m.reaction", content);
        }
    } catch (const std::exception&) {
        // Whatever failed, the user reads the one text for this kind of answer; the cause travels
        // along as the nested exception.
        throw SocialDeletionException(SocialDeletionErrorCode::networkError, QString::fromUtf8(answer.notSentText),
                                      std::current_exception());
    }
}

} // namespace

// Option 3 gives "📊_opt_3". The index is not checked against the poll's options.
QString MatrixSocialService::buildPollVoteKey(int optionIndex)
{
    return kPollVotePrefix + QString::number(optionIndex);
}

QString MatrixSocialService::buildEventRsvpKey(const QString& answer)
{
    return kRsvpPrefix + answer;
}

QCoro::Task<void> MatrixSocialService::votePollOption(bool allowsMultipleAnswers, int optionIndex, QString postId,
                                                      std::optional<QString> roomHint)
{
    // An empty prefix leaves the user's other votes in place, as a poll with several answers
    // needs. Otherwise the shared prefix makes each earlier vote give way.
    ControlAnswer answer{buildPollVoteKey(optionIndex), allowsMultipleAnswers ? QString() : kPollVotePrefix,
                         "poll_unvote", "poll_change_vote",
                         "Không tìm thấy phòng Matrix của bài viết. Bình chọn chưa được ghi nhận.",
                         "Máy chủ Matrix chưa ghi nhận bình chọn. Vui lòng thử lại."};
    // The strings are moved into the task, which owns them from then on, but the service is held
    // by reference and must outlive it.
    return answerWithControlReaction(*this, std::move(postId), std::move(roomHint), std::move(answer));
}

QCoro::Task<void> MatrixSocialService::rsvpEvent(QString postId, std::optional<QString> roomHint, QString answer)
{
    // The prefix is passed unconditionally, so an event has one answer per user: a new one
    // replaces the old.
    ControlAnswer control{buildEventRsvpKey(answer), kRsvpPrefix, "rsvp_cancel", "rsvp_change",
                          "Không tìm thấy phòng Matrix của sự kiện. Phản hồi chưa được ghi nhận.",
                          "Máy chủ Matrix chưa ghi nhận phản hồi sự kiện. Vui lòng thử lại."};
    return answerWithControlReaction(*this, std::move(postId), std::move(roomHint), std::move(control));
}

} // namespace tessaly::core

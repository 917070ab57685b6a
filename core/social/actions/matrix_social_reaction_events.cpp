/*
 * Finds the user's own reactions in the stored timeline, sends redactions, and turns a failed
 * redaction into a social error with Vietnamese text. The remove and toggle flows call
 * ownLiveReactions first, then pass each chosen event ID to redactSocialEvent. A caller that
 * catches a failure there can hand the exception to throwRedactionRefusal. Nothing is kept between
 * calls: the timeline is read afresh from the client's database each time.
 */
#include "core/social/actions/matrix_social_reaction_events.h"

#include "core/social/rooms/matrix_social_room_events.h"
#include "core/social/records/social_errors.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_store.h"

#include <QUuid>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// A fresh ID per call matters because a homeserver treats a repeated transaction ID as a resend of
// the same request.
std::string newTransactionId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// The relation an event shows without decrypting: our clients leave m.relates_to readable.
bool annotates(const Json& content, const std::string& targetId)
{
    const auto relation = content.is_object() ? content.find("m.relates_to") : content.end();
    if (!content.is_object() || relation == content.end() || !relation->is_object())
        return false;
    const auto eventId = relation->find("event_id");
    return eventId != relation->end() && eventId->is_string() && eventId->get<std::string>() == targetId;
}

// Needs content that annotates() has accepted, since at() throws when m.relates_to is absent. A
// missing or non-text key gives an empty string.
QString reactionKey(const Json& content)
{
    const Json& relation = content.at("m.relates_to");
    const auto key = relation.find("key");
    return key != relation.end() && key->is_string() ? QString::fromStdString(key->get<std::string>()) : QString();
}

} // namespace

QCoro::Task<std::string> redactSocialEvent(platform::matrix::MatrixClient* client, std::string roomId,
                                           std::string eventId, std::string reason)
{
    // The shared pointer keeps the API object alive while the coroutine is suspended. The string
    // parameters are taken by value for the same reason.
    const std::shared_ptr<platform::matrix::MatrixApi> api = client->api();
    co_return co_await api->redact(roomId, eventId, newTransactionId(), reason);
}

void throwRedactionRefusal(const std::exception_ptr& error, const QString& item)
{
    using Code = SocialDeletionErrorCode;
    const QString unsent = QStringLiteral("Không thể xóa ") + item + QStringLiteral(" trên Matrix: ");
    try {
        // Rethrowing lets the catch clauses sort the error by type, so the pointer must not be
        // null. The original exception is attached to the new one.
        std::rethrow_exception(error);
    } catch (const platform::matrix::MatrixError& matrix) {
        if (matrix.kind() != platform::matrix::MatrixError::Kind::Server)
            throw SocialDeletionException(Code::networkError, unsent + QString::fromUtf8(matrix.what()), error);
        // A server answer with any other code also counts as networkError: M_LIMIT_EXCEEDED, for
        // instance, ends there but keeps the server's message in the text.
        const Code code = matrix.errcode() == "M_FORBIDDEN"   ? Code::forbidden
                          : matrix.errcode() == "M_NOT_FOUND" ? Code::eventNotFound
                                                              : Code::networkError;
        throw SocialDeletionException(code,
                                      QStringLiteral("Máy chủ Matrix từ chối xóa ") + item + QStringLiteral(": ") +
                                          QString::fromStdString(matrix.message()),
                                      error);
    } catch (const std::exception& other) {
        throw SocialDeletionException(Code::networkError, unsent + QString::fromUtf8(other.what()), error);
    }
}

std::vector<OwnReaction> ownLiveReactions(platform::matrix::MatrixClient& client, const std::string& roomId,
                                          const std::string& targetId)
{
    constexpr int kPage = 200;
    const std::string own = client.userId().value_or(std::string());
    std::vector<OwnReaction> found;
    // A page shorter than kPage ends the scan. With 450 stored events the pages hold 200, 200 and
    // 50; with exactly 400, a third, empty page ends it.
    for (int skip = 0;; skip += kPage) {
        const std::vector<platform::matrix::StoredEvent> page = client.database().timelineNewestFirst(roomId, skip, kPage);
        for (const platform::matrix::StoredEvent& stored : page) {
            // These checks need no keys, so only the user's own events that point at the target
            // are decrypted.
            if (stored.sender != own || isRedactedEvent(stored) || !annotates(stored.content, targetId))
                continue;
            platform::matrix::StoredEvent event = stored;
            // Without an encryption object the event keeps its encrypted type and is left out by
            // the type check below.
            if (event.type == "m.room.encrypted" && client.encryption())
                event = platform::matrix::StoredEvent(client.encryption()->decrypt(roomId, stored));
            // The relation is checked again because decryption may have replaced the content, and
            // reactionKey relies on it. The ID comes from the stored event, which is the one to
            // redact.
            if (event.type == "m.reaction" && annotates(event.content, targetId))
                found.push_back({stored.eventId, reactionKey(event.content)});
        }
        if (static_cast<int>(page.size()) < kPage)
            return found;
    }
}

} // namespace tessaly::core

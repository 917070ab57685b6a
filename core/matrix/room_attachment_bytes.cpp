/*
 * Loads a room event, takes the media address from its content and downloads it, with both
 * requests going through one api object. The encryption check comes before the address is read, so
 * an encrypted event ends there. Standard exceptions raised inside the try become a console line
 * and an empty result.
 */
#include "core/matrix/room_attachment_bytes.h"

#include "core/matrix/matrix_service.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_client.h"

#include <exception>
#include <memory>
#include <string>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

bool isEncryptedAttachment(const Json& event)
{
    // Two forms count as encrypted: an event whose type is still m.room.encrypted, and one whose
    // content has a "file" key.
    const auto content = event.find("content");
    return event.value("type", std::string()) == "m.room.encrypted"
        || (content != event.end() && content->is_object() && content->contains("file"));
}

std::optional<std::string> plainAttachmentUrl(const Json& event)
{
    const auto content = event.find("content");
    if (content == event.end() || !content->is_object())
        return std::nullopt;
    const auto url = content->find("url");
    // A url of another JSON type counts as no attachment; get<std::string>() would throw on it.
    if (url == content->end() || !url->is_string())
        return std::nullopt;
    return url->get<std::string>();
}

} // namespace

QCoro::Task<std::optional<QByteArray>> downloadAttachmentBytes(MatrixService& session, QString roomId,
                                                               QString eventId)
{
    // Stays outside the try, so an error for a missing client reaches the caller instead of being
    // logged.
    platform::matrix::MatrixClient& client = session.client();
    try {
        // The shared pointer lives in the coroutine frame and keeps the api alive across both
        // awaits.
        const std::shared_ptr<platform::matrix::MatrixApi> api = client.api();
        const std::string room = roomId.toStdString();
        const std::string event = eventId.toStdString();
        const Json fetched = co_await api->event(room, event);
        if (!fetched.is_object())
            throw std::runtime_error("the event is not an object");
        if (isEncryptedAttachment(fetched)) {
            debugConsole(QStringLiteral("⚠️ downloadAttachmentBytes: encrypted attachments cannot be decrypted yet"));
            co_return std::nullopt;
        }
        const std::optional<std::string> url = plainAttachmentUrl(fetched);
        if (!url) {
            debugConsole(QStringLiteral("⚠️ downloadAttachmentBytes: the event has no attachment"));
            co_return std::nullopt;
        }
        QByteArray bytes = co_await api->downloadMedia(*url);
        co_return bytes;
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ downloadAttachmentBytes failed: ") + QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

} // namespace tessaly::core

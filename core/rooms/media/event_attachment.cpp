/*
 * Reads from a message's content where its media file lies and how to decrypt it, then fetches the
 * plain bytes. Parsing is all or nothing: a bad URI, a missing part or broken base64 gives none,
 * so a fetch starts only from a complete description. The ciphertext stays empty until the
 * download fills it in.
 */
#include "core/rooms/media/event_attachment.h"

#include "core/matrix/mxc_uri.h"
#include "core/utils/json_fields.h"
#include "platform/matrix/matrix_api.h"

#include <string>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

std::optional<QString> strictMxc(const std::optional<QString>& uri)
{
    if (!uri || !MxcUri::parse(*uri))
        return std::nullopt;
    return uri;
}

std::optional<QByteArray> decoded(const std::optional<QString>& text, QByteArray::Base64Options alphabet)
{
    if (!text)
        return std::nullopt;
    // Without the abort option Qt skips invalid characters and returns altered bytes instead of an
    // error.
    QByteArray::FromBase64Result result =
        QByteArray::fromBase64Encoding(text->toLatin1(), alphabet | QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return std::move(result.decoded);
}

std::optional<EventAttachment> encryptedFile(const Json& file)
{
    const std::optional<QString> uri = strictMxc(json_fields::stringMember(file, "url"));
    const auto key = file.find("key");
    const auto hashes = file.find("hashes");
    if (!uri || key == file.end() || !key->is_object() || hashes == file.end() || !hashes->is_object())
        return std::nullopt;
    // The key is in the URL-safe base64 alphabet, while the iv and the hash below use the standard
    // one. The bytes FB FF are "-_8" in the first and "+/8" in the second, so mixing them up makes
    // valid parts fail.
    const std::optional<QByteArray> k =
        decoded(json_fields::stringMember(*key, "k"), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const std::optional<QByteArray> iv = decoded(json_fields::stringMember(file, "iv"), QByteArray::OmitTrailingEquals);
    const std::optional<QByteArray> sha256 =
        decoded(json_fields::stringMember(*hashes, "sha256"), QByteArray::OmitTrailingEquals);
    if (!k || !iv || !sha256)
        return std::nullopt;
    return EventAttachment{*uri, platform::crypto::EncryptedAttachment{{}, *k, *iv, *sha256}};
}

} // namespace

std::optional<EventAttachment> EventAttachment::of(const Json& content)
{
    if (!content.is_object())
        return std::nullopt;
    const auto file = content.find("file");
    // Once "file" is present it decides alone. Falling back to "url" after a broken "file" would
    // treat an encrypted attachment as a plain one.
    if (file != content.end())
        return file->is_object() ? encryptedFile(*file) : std::nullopt;
    const std::optional<QString> uri = strictMxc(json_fields::stringMember(content, "url"));
    if (!uri)
        return std::nullopt;
    return EventAttachment{*uri, std::nullopt};
}

// The attachment is taken by value because the coroutine still needs it after suspending; the api
// is only referenced and must outlive the task.
QCoro::Task<std::optional<QByteArray>> fetchAttachment(platform::matrix::MatrixApi& api, EventAttachment attachment)
{
    QByteArray bytes = co_await api.downloadMedia(attachment.mxcUri.toStdString());
    if (!attachment.encryption)
        co_return bytes;
    attachment.encryption->ciphertext = std::move(bytes);
    co_return platform::crypto::decryptAttachment(*attachment.encryption);
}

} // namespace tessaly::core

/*
 * Builds the JSON content of the Matrix message event that announces an uploaded attachment. The
 * media URI goes in as a plain url, or inside an encrypted-file object together with the key, IV
 * and hash when an attachment is passed. No state is kept between calls. The ordered JSON type
 * keeps insertion order, so the order of the assignments is the order of the keys in the output.
 */
#include "core/media/media_upload_transport.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// The file case leaves the switch, so it shares its result with a value outside the enum.
const char* msgtypeOf(MediaUploadKind kind)
{
    switch (kind) {
    case MediaUploadKind::image:
        return "m.image";
    case MediaUploadKind::video:
        return "m.video";
    case MediaUploadKind::audio:
        return "m.audio";
    case MediaUploadKind::file:
        break;
    }
    return "m.file";
}

std::string text(const QString& value)
{
    return value.toStdString();
}

// The encodings of the Matrix encrypted-file format: the key as a JWK
// (unpadded base64url), IV and hash as unpadded base64.
std::string unpaddedBase64(const QByteArray& bytes, QByteArray::Base64Options alphabet = QByteArray::Base64Encoding)
{
    // 32 bytes give 43 characters here, where padded base64 would give 44 with its closing "=".
    return bytes.toBase64(alphabet | QByteArray::OmitTrailingEquals).toStdString();
}

Json fileOf(const platform::crypto::EncryptedAttachment& attachment, const MediaUploadJob& job, const QString& uri)
{
    Json key = Json::object();
    key["alg"] = "A256CTR";
    key["ext"] = true;
    // The key takes the URL alphabet, with - and _ in place of + and /; the IV and hash below keep
    // the standard one.
    key["k"] = unpaddedBase64(attachment.key, QByteArray::Base64UrlEncoding);
    key["key_ops"] = Json::array({"encrypt", "decrypt"});
    key["kty"] = "oct";
    Json file = Json::object();
    file["url"] = text(uri);
    file["mimetype"] = text(job.mimeType());
    file["v"] = "v2";
    file["key"] = std::move(key);
    file["iv"] = unpaddedBase64(attachment.iv);
    file["hashes"] = Json{{"sha256", unpaddedBase64(attachment.sha256)}};
    return file;
}

Json infoOf(const MediaUploadJob& job, const std::optional<MediaPreflightMetadata>& metadata)
{
    Json info = Json::object();
    info["mimetype"] = text(metadata ? metadata->mimetype : job.mimeType());
    info["size"] = metadata ? metadata->size : job.sizeBytes();
    // Each side falls back to the job's value on its own. A side unknown to both is left out
    // rather than written as null or 0.
    const std::optional<int> w = metadata && metadata->w ? metadata->w : job.width();
    const std::optional<int> h = metadata && metadata->h ? metadata->h : job.height();
    if (w)
        info["w"] = *w;
    if (h)
        info["h"] = *h;
    return info;
}

} // namespace

Json MediaUploadTransport::buildContent(const platform::crypto::EncryptedAttachment* attachment,
                                        const MediaUploadJob& job,
                                        const std::optional<MediaPreflightMetadata>& metadata, const QString& mediaUri)
{
    Json content = Json::object();
    content["msgtype"] = msgtypeOf(job.kind());
    // An empty caption counts as none, and the body then repeats the file name.
    const bool hasCaption = job.caption() && !job.caption()->isEmpty();
    content["body"] = text(hasCaption ? *job.caption() : job.fileName());
    content["filename"] = text(job.fileName());
    if (attachment)
        content["file"] = fileOf(*attachment, job, mediaUri);
    else
        content["url"] = text(mediaUri);
    content["info"] = infoOf(job, metadata);
    if (job.threadRootId() && !job.threadRootId()->isEmpty()) {
        const std::string root = text(*job.threadRootId());
        Json relation = Json::object();
        relation["rel_type"] = "m.thread";
        relation["event_id"] = root;
        // Marks the reply below as a fallback for clients without thread support; both ids name
        // the thread root.
        relation["is_falling_back"] = true;
        relation["m.in_reply_to"] = Json{{"event_id", root}};
        content["m.relates_to"] = std::move(relation);
    }
    return content;
}

} // namespace tessaly::core

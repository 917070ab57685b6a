/*
 * Uploads one picture after checking the login and the homeserver's size limit, and reports what
 * fails on the way as a CommentImageUploadError with a text to show. Progress is two reports, 0
 * before the transfer and 1 after it.
 */
#include "features/social/widgets/comment_image_upload.h"

#include "core/matrix/matrix_service.h"
#include "core/media/media_upload_transport.h"
#include "core/media/pending_media_message.h"
#include "core/rooms/media/media_direct_download.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::features::social {
namespace {

using core::MediaUploadFailure;
using core::MediaUploadFailureReason;

// "m.upload.size" of the homeserver's media configuration; the fallback when
// it names none or cannot be read.
QCoro::Task<qint64> homeserverUploadLimit()
{
    std::optional<nlohmann::ordered_json> config;
    try {
        nlohmann::ordered_json answer = co_await core::MatrixService::instance().client().api()->mediaConfig();
        config = std::move(answer);
    } catch (const std::exception&) {
        // Unknown: the fallback applies.
    }
    // config is still empty when the request threw, which leaves the choice of limit to
    // limitFrom().
    co_return core::media_direct_download::limitFrom(config);
}

} // namespace

QCoro::Task<QString> uploadCommentImage(QByteArray bytes, QString fileName, std::function<void(double)> progress)
{
    core::MatrixService& session = core::MatrixService::instance();
    std::exception_ptr failure;
    QString uri;
    try {
        if (!session.isLoggedIn())
            throw core::MatrixServiceError(QStringLiteral("Not logged in"));
        const qint64 limit = co_await homeserverUploadLimit();
        // A picture of exactly the limit passes: with a limit of 1000, 1000 bytes go and 1001
        // throw. A refused picture reports no progress.
        if (bytes.size() > limit)
            throw core::MediaUploadRejection(MediaUploadFailureReason::tooLarge);
        if (progress)
            progress(0);
        uri = co_await session.uploadFile(std::move(bytes), std::move(fileName));
    } catch (...) {
        // Login, limit and transfer errors all land here, so they share one translation into text
        // below.
        failure = std::current_exception();
    }
    if (failure)
        throw CommentImageUploadError(core::mediaUploadFailureText(core::MediaUploadTransport::classify(failure)));
    if (progress)
        progress(1);
    co_return uri;
}

} // namespace tessaly::features::social

/*
 * Sends a file to the signed-in homeserver and turns what goes wrong into text for the user. An
 * upload first learns the server's size limit, kept in one shared record for the session that
 * asked, checks the file against it and then hands the bytes to the Matrix session. Failures up to
 * the end of the transfer are caught in one place and leave as SocialUploadError, whose text
 * socialFailureText gives back unchanged.
 */
#include "features/social/utils/social_attachment_upload.h"

#include "core/matrix/matrix_service.h"
#include "core/media/media_upload_transport.h"
#include "core/media/pending_media_message.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "shared/widgets/feedback/shown_error.h"

namespace tessaly::features::social {
namespace {

using core::MediaUploadFailure;
using core::MediaUploadFailureReason;

// The limit of one session: its generation and account.
struct KnownLimit {
    int generation = -1;
    QString userId;
    // Empty also when the server answered without naming a limit; that answer is kept like a
    // number, so the session does not ask again.
    std::optional<qint64> bytes;
};

KnownLimit& knownLimit()
{
    static KnownLimit limit;
    return limit;
}

std::optional<qint64> limitIn(const nlohmann::ordered_json& config)
{
    if (!config.is_object())
        return std::nullopt;
    const auto size = config.find("m.upload.size");
    // A fraction, a number in quotes, zero or a negative value counts as no limit named.
    if (size == config.end() || !size->is_number_integer() || size->get<qint64>() <= 0)
        return std::nullopt;
    return size->get<qint64>();
}

} // namespace

bool socialFileTooLarge(qint64 sizeBytes, qint64 limitBytes)
{
    // A file of exactly the limit passes: with 1000, a size of 1000 is taken and 1001 refused. A
    // limit of 0 is a real limit here, not an unknown one.
    return sizeBytes > (limitBytes >= 0 ? limitBytes : kSocialAttachmentCapBytes);
}

QString socialUploadRefusalText(const QString& name)
{
    return name + QStringLiteral(": ")
           + core::mediaUploadFailureText(MediaUploadFailure{MediaUploadFailureReason::tooLarge, std::nullopt});
}

QCoro::Task<std::optional<qint64>> socialUploadLimitBytes()
{
    core::MatrixService& session = core::MatrixService::instance();
    if (!session.isLoggedIn())
        co_return std::nullopt;
    // Noted before the wait below, because the user may sign out or switch accounts while the
    // request runs. A changed session still gets its caller an answer, but the answer is not
    // stored.
    const int generation = session.sessionGeneration();
    const QString userId = session.userId().value_or(QString());
    if (knownLimit().generation == generation && knownLimit().userId == userId)
        co_return knownLimit().bytes;
    std::optional<nlohmann::ordered_json> config;
    try {
        nlohmann::ordered_json answer = co_await session.client().api()->mediaConfig();
        config = std::move(answer);
    } catch (const std::exception&) {
        // Unknown this time: the server itself decides, and the next call asks again.
    }
    if (!config)
        co_return std::nullopt;
    const std::optional<qint64> bytes = limitIn(*config);
    // Kept only for the session that asked.
    if (session.sessionGeneration() == generation && session.userId().value_or(QString()) == userId)
        knownLimit() = KnownLimit{generation, userId, bytes};
    co_return bytes;
}

QCoro::Task<QString> uploadSocialFile(QByteArray bytes, QString fileName, std::function<void(double)> progress)
{
    core::MatrixService& session = core::MatrixService::instance();
    std::exception_ptr failure;
    QString uri;
    try {
        if (!session.isLoggedIn())
            throw core::MatrixServiceError(QStringLiteral("Not logged in"));
        const std::optional<qint64> limit = co_await socialUploadLimitBytes();
        // The size is read here, before the bytes are moved into the upload. An unknown limit
        // becomes -1, which selects the cap.
        if (socialFileTooLarge(bytes.size(), limit.value_or(-1)))
            throw core::MediaUploadRejection(MediaUploadFailureReason::tooLarge);
        if (progress)
            progress(0);
        uri = co_await session.uploadFile(std::move(bytes), std::move(fileName));
    } catch (...) {
        failure = std::current_exception();
    }
    // Thrown outside the handler, so a missing login, a refused size and a transport error all
    // pass through the same classification.
    if (failure)
        throw SocialUploadError(core::mediaUploadFailureText(core::MediaUploadTransport::classify(failure)));
    if (progress)
        progress(1);
    co_return uri;
}

QString socialMediaLink(const QString& mxcUri)
{
    return core::MatrixService::instance().mxcToHttpUrl(mxcUri);
}

QString socialFailureText(const std::exception_ptr& error)
{
    // Rethrowing is how the stored error's type is found again. The pointer must hold an
    // exception, as rethrowing a null one is undefined.
    try {
        std::rethrow_exception(error);
    } catch (const SocialUploadError& upload) {
        return upload.text();
    } catch (...) {
        return widgets::shownError(error);
    }
}

} // namespace tessaly::features::social

/*
 * Streams a media URL straight into a new file in the Downloads folder, so the body is not
 * gathered in memory first. The outcome is settled only after the request has ended: the file is
 * either complete, closed and named to the caller, or removed before none is returned or the
 * stored failure is raised.
 */
#include "core/rooms/media/media_direct_download.h"

#include "core/rooms/media/media_save_folders.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"

namespace tessaly::core::media_direct_download {
namespace {

using namespace std::chrono_literals;
using platform::http::HttpError;

// Waiting for the answer and then for each part of its body.
constexpr auto kTimeout = 30s;

} // namespace

qint64 limitFrom(const std::optional<nlohmann::ordered_json>& mediaConfig)
{
    if (!mediaConfig || !mediaConfig->is_object())
        return kFallbackLimitBytes;
    const auto size = mediaConfig->find("m.upload.size");
    // A limit written as text or as a fraction, such as "5000" or 5000.0, is no integer in JSON
    // terms and gives the fallback.
    if (size == mediaConfig->end() || !size->is_number_integer() || size->get<qint64>() <= 0)
        return kFallbackLimitBytes;
    return size->get<qint64>();
}

QCoro::Task<std::optional<QString>> saveToDownloads(QUrl url, QString fileName, qint64 limitBytes)
{
    // Made before the request, so a folder that cannot be written to raises before any traffic.
    const std::unique_ptr<QFile> file = media_save_folders::createNewFile(fileName);
    platform::http::HttpRequest request;
    request.url = url;
    request.timeout = kTimeout;
    request.bodySink = file.get();
    request.maxBodyBytes = limitBytes;
    const platform::http::OwnHttpClient client = platform::http::makeOwnHttpClient();
    bool answered = false;
    std::exception_ptr failure;
    try {
        const platform::http::HttpResponse response = co_await client->send(request);
        // Flushing here brings out write errors still hidden in the buffer, before the file's
        // error state is checked below.
        answered = response.status == 200 && file->flush();
    } catch (const HttpError& error) {
        if (error.kind() == HttpError::Kind::TooLarge)
            failure = std::make_exception_ptr(TooLarge(limitBytes));
    }
    // Checked whatever the request did, and it replaces a TooLarge already stored. Other HTTP
    // errors store no failure, so they end as none.
    if (file->error() != QFileDevice::NoError)
        failure = std::make_exception_ptr(
            MediaSaveError(QString::fromLatin1(MediaSaveError::kWriteFailed), file->errorString()));
    if (answered && !failure && file->size() > 0) {
        file->close();
        co_return file->fileName();
    }
    file->remove();
    if (failure)
        std::rethrow_exception(failure);
    co_return std::nullopt;
}

} // namespace tessaly::core::media_direct_download

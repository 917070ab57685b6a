// One account's upload queue in a process of its own, for the crash test.
//
//   media_upload_queue_runner enqueue <data folder> <keychain service> <homeserver> <user id> <room id> <file>
//     queues the file as one photo and prints "uploading" once its upload is
//     on its way; the upload never completes, so the process stays until killed.
//   media_upload_queue_runner resume <data folder> <keychain service> <homeserver> <user id> <room id>
//     restores the journal's jobs, runs them, prints "sent <id> <event id>" or
//     "failed <id> <reason>" for each and exits 0 once none is left to run.
//
// The access token comes in TESSALY_RUNNER_ACCESS_TOKEN, never on the command line.
#include "core/media/media_upload_journal.h"
#include "core/media/media_upload_queue.h"
#include "core/media/media_upload_transport.h"
#include "platform/http/http_client.h"
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/secure_storage_plugin.h"
#include "tests/core/media/media_upload_queue_waits.h"
#include "tests/core/media/media_upload_room_port.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QFile>

#include <iostream>

namespace {

using namespace tessaly;
using core::MediaUploadJob;
using core::MediaUploadQueue;

void say(const QString& line)
{
    std::cout << line.toStdString() << std::endl;
}

// Stands for an upload still on its way when the process dies: the bytes go
// to the server, the answer never comes back to the queue.
core::MediaUploadRoomPort neverAnswering(core::MediaUploadRoomPort port)
{
    const auto upload = port.uploadBytes;
    port.uploadBytes = [upload](QByteArray bytes, QString fileName, QString contentType) -> QCoro::Task<QString> {
        say(QStringLiteral("uploading"));
        co_await upload(std::move(bytes), std::move(fileName), std::move(contentType));
        co_await qCoro(QCoreApplication::instance(), &QCoreApplication::aboutToQuit);
        co_return QString();
    };
    return port;
}

QCoro::Task<int> enqueueFile(MediaUploadQueue& queue, QString path, QString roomId)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        co_return 2;
    const QByteArray bytes = file.readAll();
    const MediaUploadJob job = MediaUploadJob::queued({.id = QStringLiteral("crash-photo"),
                                                       .roomId = roomId,
                                                       .kind = core::MediaUploadKind::image,
                                                       .fileName = QStringLiteral("ảnh trước sự cố.png"),
                                                       .mimeType = QStringLiteral("image/png"),
                                                       .sizeBytes = bytes.size(),
                                                       .width = 64,
                                                       .height = 48,
                                                       .createdAt = QDateTime::currentDateTimeUtc(),
                                                       .caption = QStringLiteral("Ảnh không được mất")});
    const core::MediaUploadJournalRejection outcome = co_await queue.enqueue(job, bytes);
    if (outcome != core::MediaUploadJournalRejection::none) {
        say(QStringLiteral("refused ") + core::nameOf(outcome));
        co_return 1;
    }
    co_return 0;
}

QCoro::Task<int> resumeAll(MediaUploadQueue& queue)
{
    co_await queue.restore();
    const std::function<bool(const testing::MediaUploadSnapshot&)> settled = [](const auto& jobs) {
        return std::none_of(jobs.cbegin(), jobs.cend(), [](const MediaUploadJob& job) {
            return job.stage() == core::MediaUploadStage::queued || job.stage() == core::MediaUploadStage::uploading
                || job.stage() == core::MediaUploadStage::sending;
        });
    };
    const bool done = co_await testing::queueReaches(&queue, settled);
    for (const MediaUploadJob& job : queue.snapshot()) {
        if (job.stage() == core::MediaUploadStage::sent)
            say(QStringLiteral("sent ") + job.id() + u' ' + job.eventId().value_or(QString()));
        else if (job.failure())
            say(QStringLiteral("failed ") + job.id() + u' ' + core::nameOf(job.failure()->reason));
    }
    co_await queue.dispose();
    co_return done ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool enqueue = args.value(1) == QLatin1String("enqueue");
    if (args.size() != (enqueue ? 8 : 7))
        return 2;
    const QString folder = args.at(2);
    const QString roomId = args.at(6);
    const auto keychain = plugins::createKeychainSecureStorage(args.at(3));
    core::MediaUploadJournal journal([folder] { return folder; }, *keychain);

    platform::http::HttpClient http;
    platform::matrix::MatrixApi api(http, QUrl(args.at(4)));
    api.setAccessToken(qEnvironmentVariable("TESSALY_RUNNER_ACCESS_TOKEN").toStdString());
    core::MediaUploadTransport transport([&](const QString& id) -> std::optional<core::MediaUploadRoomPort> {
        if (id != roomId)
            return std::nullopt;
        core::MediaUploadRoomPort port = testing::roomPortOver(api, roomId.toStdString(), false);
        return enqueue ? neverAnswering(std::move(port)) : port;
    });
    MediaUploadQueue queue(
        journal,
        [&transport](MediaUploadJob job, QByteArray bytes, core::MediaUploadProgressCallback progress) {
            return transport.upload(std::move(job), std::move(bytes), std::move(progress));
        },
        [&transport](MediaUploadJob job, QString uri) { return transport.send(std::move(job), std::move(uri)); },
        args.at(5));

    if (!enqueue)
        return QCoro::waitFor(resumeAll(queue));
    const int refused = QCoro::waitFor(enqueueFile(queue, args.at(7), roomId));
    return refused ? refused : app.exec();
}

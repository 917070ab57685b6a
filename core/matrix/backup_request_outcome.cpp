/*
 * Collects what HTTP answers say about one session key's lookup. run() makes a record and starts
 * the lookup with it current; status() and failed() reach it through the zone, and the caller gets
 * it once the lookup ends. Flags are set and never cleared, so after several requests a record can
 * be both found and failed.
 */
#include "core/matrix/backup_request_outcome.h"

#include "platform/http/http_request.h"

#include <QStringList>
#include <QUrlQuery>

namespace tessaly::core {
namespace {

QCoro::Task<void> startInside(const std::shared_ptr<BackupRequestOutcome>& record,
                              const std::function<QCoro::Task<void>()>& lookup)
{
    // QCoro tasks start at once, so the lookup runs to its first suspension inside this scope.
    // This is a plain function, not a coroutine, so the scope closes on return, before run()
    // awaits, and later unrelated work does not see the record.
    const BackupRequestOutcome::Zone::Scope scope(record);
    return lookup();
}

} // namespace

BackupRequestOutcome::BackupRequestOutcome(QString roomId, QString sessionId, QString version)
    : roomId_(std::move(roomId)), sessionId_(std::move(sessionId)), version_(std::move(version))
{
}

QCoro::Task<std::shared_ptr<BackupRequestOutcome>> BackupRequestOutcome::run(
    QString roomId, QString sessionId, QString version, std::function<QCoro::Task<void>()> lookup)
{
    auto record = std::make_shared<BackupRequestOutcome>(std::move(roomId), std::move(sessionId), std::move(version));
    co_await startInside(record, lookup);
    co_return record;
}

void BackupRequestOutcome::status(const platform::http::HttpRequest& request, int status)
{
    const std::shared_ptr<BackupRequestOutcome>& record = Zone::current();
    if (!record)
        return;
    // Comes before the lookup check, so a 500 or 429 on any request carrying the record counts as
    // a failure. A 404 is an answer, not a failure.
    if (status >= 400 && status != 404)
        record->failed_ = true;
    if (!record->isLookupOf(request))
        return;
    if (status == 404)
        record->notFound_ = true;
    else if (status == 200)
        record->found_ = true;
}

void BackupRequestOutcome::failed()
{
    if (const std::shared_ptr<BackupRequestOutcome>& record = Zone::current())
        record->failed_ = true;
}

bool BackupRequestOutcome::isLookupOf(const platform::http::HttpRequest& request) const
{
    if (request.method != "GET")
        return false;
    // Split while still encoded: a session ID may contain "/", sent as "%2F". Decoding first would
    // turn "a%2Fb" into two segments and break the count of seven.
    QStringList segments = request.url.path(QUrl::FullyEncoded).split(u'/');
    if (!segments.isEmpty() && segments.first().isEmpty())
        segments.removeFirst();
    if (segments.size() != 7)
        return false;
    for (QString& segment : segments)
        segment = QUrl::fromPercentEncoding(segment.toUtf8());
    static const QStringList versions{QStringLiteral("v3"), QStringLiteral("r0"), QStringLiteral("unstable")};
    return segments[0] == QStringLiteral("_matrix") && segments[1] == QStringLiteral("client")
        && versions.contains(segments[2]) && segments[3] == QStringLiteral("room_keys")
        && segments[4] == QStringLiteral("keys") && segments[5] == roomId_ && segments[6] == sessionId_
        && QUrlQuery(request.url).queryItemValue(QStringLiteral("version"), QUrl::FullyDecoded) == version_;
}

} // namespace tessaly::core

#pragma once

#include "core/matrix/zone_value.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>

namespace tessaly::platform::http {
struct HttpRequest;
}

namespace tessaly::core {

// What became of the key-backup download of one session key: the lookup
// runs with its record current, and the HTTP layer fills in the answer.
class BackupRequestOutcome {
public:
    using Zone = ZoneValue<BackupRequestOutcome>;

    BackupRequestOutcome(QString roomId, QString sessionId, QString version);

    const QString& roomId() const { return roomId_; }
    const QString& sessionId() const { return sessionId_; }
    const QString& version() const { return version_; }
    bool isNotFound() const { return notFound_; }
    bool isFound() const { return found_; }
    bool hasFailed() const { return failed_; }

    // Runs the lookup with a new record current. Requests the lookup starts
    // before its first suspension carry the record.
    static QCoro::Task<std::shared_ptr<BackupRequestOutcome>> run(QString roomId, QString sessionId, QString version,
                                                                  std::function<QCoro::Task<void>()> lookup);

    // Both do nothing while no record is current.
    static void status(const platform::http::HttpRequest& request, int status);
    static void failed();

private:
    bool isLookupOf(const platform::http::HttpRequest& request) const;

    QString roomId_;
    QString sessionId_;
    QString version_;
    bool notFound_ = false;
    bool found_ = false;
    bool failed_ = false;
};

} // namespace tessaly::core

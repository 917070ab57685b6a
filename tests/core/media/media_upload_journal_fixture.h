/*
 * Gives each test a journal in a temporary folder, with the key store and the clock under the
 * test's control, and direct SQL access to the same database. Journals from makeJournal share all
 * three, so building a second one acts like a restart.
 */
#pragma once

#include "core/media/media_upload_journal.h"
#include "platform/storage/sqlite_database.h"
#include "tests/support/in_memory_secure_storage.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <memory>

namespace tessaly::core {

// A journal in a folder of its own, over an in-memory credential store and
// a clock the test moves.
class MediaUploadJournalFixture : public ::testing::Test {
protected:
    QString folder() const { return dir_.path(); }
    // Must be the name the journal itself uses, or the checks would look at a different database.
    QString databasePath() const { return folder() + QStringLiteral("/veska_media_upload_journal.db"); }

    std::unique_ptr<MediaUploadJournal> makeJournal()
    {
        // Both lambdas read the fixture when called, so setting now_ moves the clock of journals
        // already built. The journal must not outlive the fixture.
        return std::make_unique<MediaUploadJournal>([this] { return folder(); }, keys_, [this] { return now_; });
    }

    // Without a creation time the job is as old as now_, hence fresh. The distinctive texts are
    // what the encryption test searches the files for.
    MediaUploadJob job(const QString& id, qint64 size = 5, std::optional<QDateTime> createdAt = std::nullopt) const
    {
        return MediaUploadJob::queued({.id = id,
                                       .roomId = QStringLiteral("!secret-room:example.org"),
                                       .kind = MediaUploadKind::image,
                                       .fileName = QStringLiteral("holiday-photo.jpg"),
                                       .mimeType = QStringLiteral("image/jpeg"),
                                       .sizeBytes = size,
                                       .width = 800,
                                       .height = 600,
                                       .createdAt = createdAt.value_or(now_),
                                       .caption = QStringLiteral("a private caption"),
                                       .threadRootId = QStringLiteral("$thread-root")});
    }

    // A second connection to the journal's database, for checks and damage.
    platform::SqliteDatabase database() const { return platform::SqliteDatabase(databasePath().toStdString()); }

    void execute(const std::string& sql) const { database().exec(sql); }

    // Meant for queries that yield one integer, such as a COUNT or a comparison giving 0 or 1.
    qint64 count(const std::string& sql) const
    {
        platform::SqliteDatabase db = database();
        platform::SqliteStatement statement = db.prepare(sql);
        statement.step();
        return statement.int64(0);
    }

    QTemporaryDir dir_;
    testing::InMemorySecureStorage keys_;
    QDateTime now_ = QDateTime(QDate(2024, 6, 1), QTime(12, 0), QTimeZone::utc());
    const QString user_ = QStringLiteral("@an:example.org");
};

} // namespace tessaly::core

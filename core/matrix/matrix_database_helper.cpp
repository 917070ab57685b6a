#include "core/matrix/matrix_database_helper.h"

#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/storage/private_files.h"
#include "platform/storage/sqlite_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessaly::core {
namespace {

bool factoryReady = false;

} // namespace

void MatrixDatabaseHelper::initializeDatabaseFactory()
{
    if (factoryReady)
        return;
    // Opening a throw-away database loads the SQLite library once.
    { platform::SqliteDatabase probe(":memory:"); }
    factoryReady = true;
    debugConsole(QStringLiteral("✅ SQLite FFI initialized for desktop"));
}

QString MatrixDatabaseHelper::databaseFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/veska_matrix");
}

QString MatrixDatabaseHelper::databasePath(const QString& name)
{
    return databaseFolder() + QLatin1Char('/') + name + QStringLiteral(".db");
}

std::shared_ptr<platform::matrix::MatrixStore> MatrixDatabaseHelper::createDatabase(const QString& name)
{
    initializeDatabaseFactory();
    const QString folder = databaseFolder();
    platform::ensurePrivateFolder(QFileInfo(folder).absolutePath());
    platform::ensurePrivateFolder(folder);
    debugConsole(QStringLiteral("📂 Database path: ") + folder);
    debugConsole(QStringLiteral("🗄️ Opening Matrix database explicitly through the desktop SQLite binding"));
    try {
        auto store = std::make_shared<platform::matrix::MatrixStore>(databasePath(name).toStdString());
        debugConsole(QStringLiteral("✅ Matrix database opened: ") + name);
        return store;
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("❌ Failed to open Matrix database: ") + QString::fromUtf8(error.what()));
        throw;
    }
}

void MatrixDatabaseHelper::deleteDatabaseFile(const QString& name)
{
    initializeDatabaseFactory();
    const QString store = databasePath(name);
    // The crypto database goes with its store, or its keys would outlive the account's data.
    const QString crypto = QString::fromStdString(platform::matrix::cryptoDatabasePath(store.toStdString()));
    for (const QString& path : {store, crypto}) {
        if (QFile::exists(path) && !QFile::remove(path))
            debugConsole(QStringLiteral("⚠️ Failed to delete Matrix database ") + name + QStringLiteral(": ")
                         + QFile(path).errorString());
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            QFile::remove(path + QLatin1String(suffix));
    }
}

} // namespace tessaly::core

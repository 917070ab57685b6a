#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace tessaly::platform::matrix {
class MatrixStore;
}

namespace tessaly::core {

// One SQLite file per account under <documents>/veska_matrix/.
class MatrixDatabaseHelper {
public:
    MatrixDatabaseHelper() = delete;

    static void initializeDatabaseFactory();
    static std::shared_ptr<platform::matrix::MatrixStore> createDatabase(const QString& name);
    // Never fails; missing files are skipped.
    static void deleteDatabaseFile(const QString& name);

    static QString databaseFolder();
    static QString databasePath(const QString& name);
};

} // namespace tessaly::core

#pragma once

#include <QString>
#include <QStringList>

namespace tessaly::host {

// Where the app's files lie and what its entry point receives.
struct ProjectDescription {
    QString dataFolder;     // "data" beside the executable
    QString appLibraryPath; // app.so in the data folder
    QStringList arguments;  // command line without the program path

    static ProjectDescription forDataFolder(const QString& dataFolder, QStringList arguments);
};

} // namespace tessaly::host

/*
 * Builds the description by joining the library's fixed file name to the data folder;
 * ViewController::create later checks that the file exists.
 */
#include "host/project_description.h"

#include "platform/plugins/app_embedding.h"

#include <QDir>

namespace tessaly::host {

ProjectDescription ProjectDescription::forDataFolder(const QString& dataFolder, QStringList arguments)
{
    return {
        .dataFolder = dataFolder,
        .appLibraryPath = QDir(dataFolder).filePath(QString::fromLatin1(plugins::kAppLibraryFileName)),
        .arguments = std::move(arguments),
    };
}

} // namespace tessaly::host

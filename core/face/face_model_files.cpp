/*
 * Picks the folder of the face models afresh on each call; a variable set to an empty text counts
 * as unset.
 */
#include "core/face/face_model_files.h"

#include <QCoreApplication>
#include <QDir>

namespace tessaly::core {

QString faceModelsFolder()
{
    const QString chosen = qEnvironmentVariable("TESSALY_FACE_MODELS_DIR");
    if (!chosen.isEmpty())
        return chosen;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/assets/models/face"));
}

} // namespace tessaly::core

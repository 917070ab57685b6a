/*
 * Reads text assets from Qt's resource system and keeps each text for the life of the process. A
 * failed open throws before anything is counted or stored, so a later call tries again.
 */
#include "platform/ui/asset_bundle.h"

#include <QFile>
#include <QHash>
#include <stdexcept>

namespace tessaly::platform {
namespace {

QHash<QString, QString>& cache()
{
    static QHash<QString, QString> texts;
    return texts;
}

QHash<QString, int>& reads()
{
    static QHash<QString, int> counts;
    return counts;
}

} // namespace

QString AssetBundle::loadString(const QString& path)
{
    if (auto it = cache().constFind(path); it != cache().constEnd())
        return *it;
    QFile file(QStringLiteral(":/") + path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing asset: " + path.toStdString());
    ++reads()[path];
    const QString text = QString::fromUtf8(file.readAll());
    cache().insert(path, text);
    return text;
}

// value() gives 0 for a path never read and, unlike operator[], adds no entry.
int AssetBundle::readCount(const QString& path) { return reads().value(path); }

} // namespace tessaly::platform

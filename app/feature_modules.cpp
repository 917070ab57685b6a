/*
 * Finds and loads QML modules on demand, keyed by the first two segments of a view's path. lists()
 * tells whether a module still to be loaded names a view in its qmldir on disk, and load() then
 * imports the module through the engine. Whether a module is loaded is read from the Qt resource
 * system, not from a flag, so one that came in by another way is recognised too.
 */
#include "app/feature_modules.h"

#include "app/view_failure.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>

namespace tessaly::app {
namespace {

FeatureModules*& installedModules()
{
    static FeatureModules* modules = nullptr;
    return modules;
}

bool isLoaded(const QString& module)
{
    return QFile::exists(QStringLiteral(":/qt/qml/") + module + QStringLiteral("/qmldir"));
}

// The QML files a qmldir names, relative to its module ("screens/FeedScreen.qml").
QSet<QString> qmlFilesOf(QFile& qmldir)
{
    QSet<QString> files;
    while (!qmldir.atEnd()) {
        const QStringList words =
            QString::fromUtf8(qmldir.readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // "FeedScreen 1.0 screens/FeedScreen.qml" yields its last word, while "module
        // Tessaly.Social" has too few words. readLine() keeps the line end, hence the trimming.
        if (words.size() >= 3 && words.last().trimmed().endsWith(QLatin1String(".qml")))
            files.insert(words.last().trimmed());
    }
    return files;
}

} // namespace

QString moduleOfView(const QString& view)
{
    return view.section(u'/', 0, 1);
}

FeatureModules::FeatureModules(QQmlEngine& engine) : engine_(engine) {}

FeatureModules::~FeatureModules()
{
    // Only its own registration is cleared, so an instance installed later stays in force when an
    // earlier one is destroyed.
    if (installedModules() == this)
        installedModules() = nullptr;
}

FeatureModules* FeatureModules::installed()
{
    return installedModules();
}

void FeatureModules::install(FeatureModules* modules)
{
    installedModules() = modules;
}

const QSet<QString>& FeatureModules::listedFiles(const QString& module)
{
    if (const auto known = listed_.constFind(module); known != listed_.cend())
        return *known;
    QSet<QString> files;
    for (const QString& folder : engine_.importPathList()) {
        if (folder.startsWith(QLatin1String("qrc:")) || folder.startsWith(u':'))
            continue;
        QFile qmldir(QDir(folder).filePath(module + QStringLiteral("/qmldir")));
        if (qmldir.open(QIODevice::ReadOnly | QIODevice::Text)) {
            files = qmlFilesOf(qmldir);
            break;
        }
    }
    // An empty set is stored too, so a module without a qmldir on disk is searched for once. The
    // reference points into the hash and holds only until the next insertion.
    return *listed_.insert(module, files);
}

bool FeatureModules::lists(const QString& view)
{
    const QString module = moduleOfView(view);
    if (isLoaded(module))
        return false;
    // For "Tessaly/Social/screens/FeedScreen" this looks up "screens/FeedScreen.qml".
    return listedFiles(module).contains(view.section(u'/', 2) + QStringLiteral(".qml"));
}

std::optional<QString> FeatureModules::load(const QString& view)
{
    const QString module = moduleOfView(view);
    if (const auto failed = failures_.constFind(module); failed != failures_.cend())
        return *failed;
    if (isLoaded(module))
        return std::nullopt;
    // Importing the module has the engine load its plug-in, and with it the
    // library that registers the module's types and resources.
    QQmlComponent importer(&engine_);
    const QString uri = QString(module).replace(u'/', u'.');
    importer.setData(QStringLiteral("import %1\nimport QtQml\nQtObject {}\n").arg(uri).toUtf8(), QUrl());
    QString failure;
    // An import without errors is not enough: the module's qmldir must also have appeared among
    // the resources.
    if (importer.isError())
        failure = importer.errorString().trimmed();
    else if (!isLoaded(module))
        failure = QStringLiteral("the module %1 was imported but its resources are missing").arg(uri);
    if (failure.isEmpty())
        return std::nullopt;
    logViewFailure(view, failure);
    failures_.insert(module, failure);
    return failure;
}

} // namespace tessaly::app

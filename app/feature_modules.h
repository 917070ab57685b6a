#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

class QQmlEngine;

namespace tessaly::app {

// The feature modules the room list does not need are QML plug-ins in an
// import folder of the engine, so that their code is mapped only once one of
// their screens is asked for. Views are named with their module's path
// ("Tessaly/Social/screens/FeedScreen").
class FeatureModules {
public:
    explicit FeatureModules(QQmlEngine& engine);
    ~FeatureModules();
    FeatureModules(const FeatureModules&) = delete;
    FeatureModules& operator=(const FeatureModules&) = delete;

    // The app's, while its context lives; none where the features are linked.
    static FeatureModules* installed();
    static void install(FeatureModules* modules);

    // Whether a module that is not loaded yet lists the view in its qmldir.
    bool lists(const QString& view);
    // Loads the view's module through the engine's import; the reason when
    // that failed, logged once and kept, since a retry fails alike.
    std::optional<QString> load(const QString& view);

private:
    const QSet<QString>& listedFiles(const QString& module);

    QQmlEngine& engine_;
    QHash<QString, QSet<QString>> listed_;
    QHash<QString, QString> failures_;
};

// "Tessaly/Social" for "Tessaly/Social/screens/FeedScreen".
QString moduleOfView(const QString& view);

} // namespace tessaly::app

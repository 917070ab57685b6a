// Links the app without the features it loads as QML plug-ins, as the app runs.
#include "app/feature_modules.h"
#include "app/routes/route_pages.h"
#include "app/screen_load_failures.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::app {
namespace {

using namespace Qt::StringLiterals;

// A loaded library is listed with its file name in the process's memory map, so a search for the
// name tells whether it is loaded. If the map cannot be read the answer is false, which makes the
// tests' positive checks matter as much as the negative ones.
bool mapped(const char* library)
{
    QFile maps(u"/proc/self/maps"_s);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// An engine whose feature modules the route lookup loads.
struct InstalledModules {
    // The order of the two calls counts: `addImportPath` puts the new path in front, so the one
    // added last, the resources, is searched first.
    explicit InstalledModules(const QString& importFolder)
    {
        // As in the app: the linked modules' resources come first.
        engine.addImportPath(importFolder);
        engine.addImportPath(u"qrc:/qt/qml"_s);
        FeatureModules::install(&modules);
    }
    // Takes the pointer back before the members are destroyed, so no lookup can reach modules that
    // are gone.
    ~InstalledModules() { FeatureModules::install(nullptr); }

    // Declared before `modules`, which refers to it, and so destroyed after it.
    QQmlEngine engine;
    FeatureModules modules{engine};
};

TEST(PluginFeatureModules, AScreenLoadsTheLibraryOfItsModuleAndNoOther)
{
    // Has to come before any lookup in this process, since the later checks only mean something if
    // the libraries start out unloaded.
    for (const char* library :
         {"libtessaly_features_social.so", "libtessaly_features_contacts.so", "libtessaly_features_settings.so",
          "libtessaly_features_profile.so", "libtessaly_features_qr.so"})
        EXPECT_FALSE(mapped(library)) << library << " is mapped before any of its screens was asked for";
    InstalledModules installed(QStringLiteral(TESSALY_QML_PLUGIN_DIR));

    // An unknown name gives no view.
    EXPECT_FALSE(routes::lookUpScreen(u"NoSuchScreen"_s).view.has_value());
    const routes::ScreenLookup feed = routes::lookUpScreen(u"FeedScreen"_s);
    // Stops here without a view, as the URL below dereferences it. The failed module's message, if
    // there is one, tells why.
    ASSERT_EQ(feed.view, u"Tessaly/Social/screens/FeedScreen"_s) << feed.failedModule.value_or(QString()).toStdString();
    EXPECT_TRUE(mapped("libtessaly_features_social.so"));
    EXPECT_FALSE(mapped("libtessaly_features_contacts.so"));
    EXPECT_FALSE(mapped("libtessaly_features_settings.so"));
    EXPECT_FALSE(mapped("libtessaly_features_qr.so"));

    // The module's types resolve for the screen's component.
    QQmlComponent screen(&installed.engine, QUrl(u"qrc:/qt/qml/"_s + *feed.view + u".qml"_s));
    // An import that cannot be resolved would show here as an error. The component is only
    // compiled; no screen is created.
    EXPECT_FALSE(screen.isError()) << screen.errorString().toStdString();

    // Still unloaded after the feed's lookup, so the next lookup is what brings it in.
    EXPECT_FALSE(mapped("libtessaly_features_profile.so"));
    EXPECT_EQ(routes::lookUpScreen(u"ActivityStatusScreen"_s).view, u"Tessaly/Profile/screens/ActivityStatusScreen"_s);
    EXPECT_TRUE(mapped("libtessaly_features_profile.so"));
    EXPECT_EQ(routes::lookUpScreen(u"QrScannerScreen"_s).view, u"Tessaly/Qr/screens/QrScannerScreen"_s);
    EXPECT_TRUE(mapped("libtessaly_features_qr.so"));
}

// A settings module written to a temporary folder: the text of its qmldir, and whether the
// screen's QML file lies beside it.
struct BrokenModule {
    const char* what;
    const char* qmldir;
    bool fileOnDisk;
};

TEST(PluginFeatureModules, AModuleThatCannotLoadShowsTheRouteErrorPage)
{
    // The first case names a plug-in library that does not exist. The second names none and has
    // its screen only as a file on disk, not in the resources, which has to count as a failure
    // too.
    const BrokenModule cases[] = {
        {"its plug-in is missing",
         "module Tessaly.Settings\nplugin tessaly_missing_plugin\nSettingsScreen 1.0 screens/SettingsScreen.qml\n",
         false},
        {"it holds no resources", "module Tessaly.Settings\nSettingsScreen 1.0 screens/SettingsScreen.qml\n", true},
    };
    for (const BrokenModule& broken : cases) {
        SCOPED_TRACE(broken.what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QDir module(folder.filePath(u"Tessaly/Settings"_s));
        ASSERT_TRUE(QDir().mkpath(module.filePath(u"screens"_s)));
        QFile qmldir(module.filePath(u"qmldir"_s));
        ASSERT_TRUE(qmldir.open(QIODevice::WriteOnly));
        qmldir.write(broken.qmldir);
        // Closing writes out the buffered text before an engine reads the file.
        qmldir.close();
        if (broken.fileOnDisk) {
            QFile screen(module.filePath(u"screens/SettingsScreen.qml"_s));
            ASSERT_TRUE(screen.open(QIODevice::WriteOnly));
            screen.write("import QtQuick\nItem {}\n");
        }
        // A new engine for each case, so nothing it remembers of the first qmldir reaches the
        // second. Declared after `folder`, it is gone before the folder is removed.
        InstalledModules installed(folder.path());

        const platform::router::Page page = routes::screenPage({}, u"SettingsScreen"_s);
        EXPECT_EQ(page.view, routes::kRouteErrorView);
        // The message names the module in its dotted form, which tells the reader what failed to
        // load.
        EXPECT_TRUE(page.properties.value(u"message"_s).toString().contains(u"Tessaly.Settings"_s))
            << page.properties.value(u"message"_s).toString().toStdString();
        // The frames that show the screen in place say the same.
        EXPECT_EQ(ScreenLoadFailures().textFor(u"SettingsScreen"_s), page.properties.value(u"message"_s).toString());
        // A name that belongs to no screen is not a load failure and has no text.
        EXPECT_EQ(ScreenLoadFailures().textFor(u"NoSuchScreen"_s), QString());
        // The module was already tried for the page above; asking again still gives a failure with
        // a reason.
        const auto failure = installed.modules.load(u"Tessaly/Settings/screens/SettingsScreen"_s);
        ASSERT_TRUE(failure.has_value());
        EXPECT_FALSE(failure->isEmpty());
        // The module's real library was not loaded in place of the broken one.
        EXPECT_FALSE(mapped("libtessaly_features_settings.so"));
    }
}

} // namespace
} // namespace tessaly::app

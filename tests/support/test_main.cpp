// Runs GoogleTest inside a Qt application object so that tests can use the
// event loop, timers, signals and coroutines.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#ifdef TESSALY_TEST_GUI
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The app data folder (databases, preferences) of every test is one of
    // this run's own unless the test sets its own, so nothing a test stores
    // lands in the user's folder or carries over to the next run.
    QTemporaryDir data;
    if (data.isValid())
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
    // Played sound goes to the null sink: test machines have no sound server.
    // The media framework reads the ranking once per process, at its first
    // use, so a test cannot set it for itself once an earlier one played.
    // Added to what the run ranks already (the test script keeps JACK out).
    QByteArray ranks = qgetenv("GST_PLUGIN_FEATURE_RANK");
    ranks += QByteArray(ranks.isEmpty() ? "" : ",")
             + "fakeaudiosink:MAX,pulsesink:NONE,alsasink:NONE,openalsink:NONE,jackaudiosink:NONE";
    qputenv("GST_PLUGIN_FEATURE_RANK", ranks);
#ifdef TESSALY_TEST_GUI
    // Views render offscreen unless a test run asks for a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    TestApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    // The session singletons and their clients live until the process ends,
    // with requests still in Qt's network threads: leaving without tearing
    // down the application under them keeps a passed run from crashing at exit.
    std::fflush(nullptr);
    data.remove();
    std::_Exit(result);
}

// Runs the real executable from a folder laid out like an installation, with
// a fake, a broken or the real app library in data/.
#include "tests/support/process_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace tessaly::host {
namespace {

using ::testing::HasSubstr;
using tessaly::testing::ProcessResult;

// A missing key or a value that is no array gives an empty list, so the comparison in the test
// fails with both lists printed.
std::vector<std::string> texts(const QJsonValue& array)
{
    std::vector<std::string> out;
    for (const QJsonValue& value : array.toArray())
        out.push_back(value.toString().toStdString());
    return out;
}

// Added to the checks because the child's own output is usually the only hint at why it failed.
std::string describe(const ProcessResult& result)
{
    return "exit " + std::to_string(result.exitCode) + (result.timedOut ? " (timed out)" : "")
           + "\nstdout:\n" + result.standardOutput.toStdString()
           + "\nstderr:\n" + result.standardError.toStdString();
}

// Each test gets its own installation in a temporary folder and runs the host there as a child
// process. Call layOut() first, then runHost().
class HostProcessTest : public ::testing::Test {
protected:
    // <tmp>/tessaly, its plug-ins library beside it and, unless appLibrary
    // is empty, a copy of appLibrary as <tmp>/data/app.so.
    void layOut(const QString& appLibrary)
    {
        // A failed ASSERT only returns from this function, so tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("data")));
        // Must exist before runHost(), which uses it as the working directory.
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("home")));
        copyInto(QStringLiteral(TESSALY_HOST_EXECUTABLE), root_.path());
        copyInto(QStringLiteral(TESSALY_PLUGINS_LIBRARY), root_.path());
        if (!appLibrary.isEmpty()) {
            // Copied under the fixed name app.so, whatever the library was called where it was
            // built.
            ASSERT_TRUE(QFile::copy(appLibrary, appLibraryPath())) << appLibrary.toStdString();
        }
    }

    QString appLibraryPath() const { return root_.filePath(QStringLiteral("data/app.so")); }

    // Started from another folder than its own, so that "data" must be found
    // beside the executable; home and settings stay inside the temp folder.
    ProcessResult runHost(const QStringList& arguments, QMap<QString, QString> environment = {},
                          const QByteArray& stopText = {}) const
    {
        // The inserts below come after the caller's entries and replace any with the same key, so
        // a test cannot send the host to the real home folder by accident.
        const QString home = root_.filePath(QStringLiteral("home"));
        // Lets the host open its window on a machine without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        // With the default empty stopText the tests expect the host to end on its own.
        return tessaly::testing::runProcess({
            .program = root_.filePath(QStringLiteral("tessaly")),
            .arguments = arguments,
            .environment = environment,
            .workingDirectory = home,
            .stopWhenOutputContains = stopText,
        });
    }

private:
    // Keeps the file's own name, as the host expects its plug-ins library beside it under that
    // name.
    static void copyInto(const QString& file, const QString& folder)
    {
        ASSERT_TRUE(QFile::copy(file, QDir(folder).filePath(QFileInfo(file).fileName())))
            << file.toStdString();
    }

    // Removes the whole installation, home folder included, when the test ends.
    QTemporaryDir root_;
};

struct StartFailure {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    QString appLibrary; // empty: data/app.so is missing
    // Only a part of the message on stderr, not all of it.
    const char* reason;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of StartFailure.
// Without it a failing test would print the raw bytes of the struct.
void PrintTo(const StartFailure& failure, std::ostream* out)
{
    *out << failure.name;
}

class HostStartFailureTest : public HostProcessTest,
                             public ::testing::WithParamInterface<StartFailure> {};

TEST_P(HostStartFailureTest, ExitsWithOneAndSaysWhyOnStderr)
{
    ASSERT_NO_FATAL_FAILURE(layOut(GetParam().appLibrary));
    const ProcessResult result = runHost({});

    // Asserted before the exit code, which says nothing about a process that never started or was
    // stopped for taking too long.
    ASSERT_TRUE(result.started) << result.startError.toStdString();
    ASSERT_FALSE(result.timedOut) << describe(result);
    EXPECT_FALSE(result.crashed) << describe(result);
    EXPECT_EQ(result.exitCode, 1) << describe(result);
    const std::string error = result.standardError.toStdString();
    EXPECT_THAT(error, HasSubstr("Tessaly cannot start: "));
    EXPECT_THAT(error, HasSubstr(GetParam().reason));
    // The host was started from the home folder, so the full path in the message shows that it
    // looked beside its executable.
    EXPECT_THAT(error, HasSubstr(appLibraryPath().toStdString()));
    EXPECT_TRUE(result.standardOutput.isEmpty()) << describe(result);
}

// The empty first argument leaves out the prefix, and the function names each case after its field
// instead of by number.
INSTANTIATE_TEST_SUITE_P(
    , HostStartFailureTest,
    ::testing::Values(
        StartFailure{"NoAppLibrary", QString(), "app.so is missing"},
        StartFailure{"NoEntryPoint", QStringLiteral(TESSALY_FAKE_APP_WITHOUT_ENTRY),
                     "has no entry point tessaly_app_main"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostProcessTest, FakeAppGetsPluginsTitleAndArgumentsAndHostExitsWhenItsWindowCloses)
{
    ASSERT_NO_FATAL_FAILURE(layOut(QStringLiteral(TESSALY_FAKE_APP)));
    // A space and a letter outside ASCII in one argument: it must arrive as a single entry and as
    // intact UTF-8, where the last "à" is the bytes c3 a0.
    const ProcessResult result = runHost({QStringLiteral("xin chào"), QStringLiteral("--flag")});

    ASSERT_TRUE(result.started) << result.startError.toStdString();
    ASSERT_FALSE(result.timedOut) << describe(result);
    EXPECT_FALSE(result.crashed) << describe(result);
    // The fake app closes the window itself once it is shown, so a clean exit shows that the host
    // ends with its window.
    EXPECT_EQ(result.exitCode, 0) << describe(result);

    QJsonParseError parse;
    // The whole of stdout must be one JSON object. Any other line the host printed there would
    // make the parse fail.
    const QJsonObject seen = QJsonDocument::fromJson(result.standardOutput.trimmed(), &parse).object();
    ASSERT_EQ(parse.error, QJsonParseError::NoError) << describe(result);
    // Compared as a list, so a change in the order fails as well as a missing or additional
    // plug-in.
    const std::vector<std::string> pluginsInOrder{
        "file_selector", "firebase_core", "onnx_runtime", "secure_storage", "text_to_speech",
        "webrtc", "geolocation", "audio_recorder", "share", "url_launcher"};
    EXPECT_EQ(texts(seen[QStringLiteral("plugins")]), pluginsInOrder);
    EXPECT_EQ(texts(seen[QStringLiteral("arguments")]),
              (std::vector<std::string>{"xin ch\xc3\xa0o", "--flag"}));
    // The fake app sets no title, so the one it reports was there before its entry point ran.
    EXPECT_EQ(seen[QStringLiteral("title")].toString().toStdString(), "Tessaly@Orvex");
}

TEST_F(HostProcessTest, RealAppReportsItsFirstFrameWhenAsked)
{
    ASSERT_NO_FATAL_FAILURE(layOut(QStringLiteral(TESSALY_REAL_APP)));
    // Taken before the start and again after the end, so the time the app reports must lie between
    // the two.
    const qint64 startedAt = QDateTime::currentMSecsSinceEpoch();
    const ProcessResult result = runHost({}, {{QStringLiteral("TESSALY_FIRST_FRAME_REPORT"), QStringLiteral("1")}},
                                         "first-frame epoch-ms=");
    const qint64 endedAt = QDateTime::currentMSecsSinceEpoch();

    // Holds only if the report came. The runner ends the app at that point, so the exit code is
    // not checked here.
    ASSERT_TRUE(result.stoppedOnOutput) << describe(result);
    // With the multiline option ^ and $ match at each line, so other output around the report does
    // no harm.
    static const QRegularExpression report(QStringLiteral("^first-frame epoch-ms=(\\d+) rss-kib=(\\d+)$"),
                                           QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = report.match(QString::fromUtf8(result.standardOutput));
    ASSERT_TRUE(match.hasMatch()) << describe(result);
    const qint64 drawnAt = match.captured(1).toLongLong();
    EXPECT_GE(drawnAt, startedAt);
    EXPECT_LE(drawnAt, endedAt);
    // Asks only for a number above zero, as the memory in use differs between machines.
    EXPECT_GT(match.captured(2).toLongLong(), 0);
}

// As the host loads it: the QML of the features the start shows comes with
// the app library alone, that of the features loaded as plug-ins does not.
TEST(RealAppLibraryTest, LoadingItBringsTheViewsOfTheFeaturesTheStartShows)
{
    // Loaded into the test's own process without calling the entry point, so what appears under
    // the resource paths below was registered by loading alone.
    QLibrary app(QStringLiteral(TESSALY_REAL_APP));
    ASSERT_TRUE(app.load()) << app.errorString().toStdString();
    for (const char* folder : {"Tessaly/Auth/screens", "Tessaly/Home/frame", "Tessaly/Home/room_tools",
                               "Tessaly/Security/screens", "Tessaly/Chat/room_shell", "Tessaly/Chat/room_tools",
                               "Tessaly/Chat/polls_tasks", "Tessaly/Chat/voice"}) {
        const QDir views(QStringLiteral(":/qt/qml/") + QLatin1String(folder));
        // One QML file in the folder is enough. An unknown folder gives an empty list and fails
        // here with its name.
        EXPECT_FALSE(views.entryList({QStringLiteral("*.qml")}, QDir::Files).isEmpty()) << folder;
    }
    // Whole modules are checked here, so a single resource of these features linked into the app
    // library is enough to fail.
    for (const char* module : {"Tessaly/Settings", "Tessaly/Contacts", "Tessaly/Social"})
        EXPECT_FALSE(QDir(QStringLiteral(":/qt/qml/") + QLatin1String(module)).exists()) << module;
}

} // namespace
} // namespace tessaly::host

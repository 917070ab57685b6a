/*
 * Starts the runner as a child process whose session bus address names a socket path inside a
 * fresh temporary directory, so the credential store cannot be reached. The result is then judged
 * by exit code, by printed text and by the preferences file. The changed environment goes to the
 * child alone.
 */
#include "tests/support/await_ceiling.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// The real credential store with no session bus to reach it.
TEST(AIConfigNoKeyringTest, ASaveFailsClearlyAndNoKeyReachesThePreferences)
{
    const QTemporaryDir dir;
    const QString preferences = dir.filePath(QStringLiteral("preferences.ini"));
    const QString key = QStringLiteral("sk-live-unreachable-5e21");
    QProcess runner;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus")));
    runner.setProcessEnvironment(environment);
    runner.start(QStringLiteral(TESSALY_NO_KEYRING_RUNNER_PATH), {preferences, key});
    ASSERT_TRUE(runner.waitForFinished(testing::kAwaitCeilingMs));

    const QString output = QString::fromUtf8(runner.readAllStandardOutput() + runner.readAllStandardError());
    EXPECT_EQ(runner.exitCode(), 3) << output.toStdString();
    EXPECT_TRUE(output.startsWith(QStringLiteral("refused: Credential store error"))) << output.toStdString();
    EXPECT_FALSE(output.contains(key));
    // A refused save may leave no file at all. If there is one it has to open and lack the key, so
    // an unreadable file fails the check as well.
    QFile file(preferences);
    EXPECT_TRUE(!file.exists() || (file.open(QIODevice::ReadOnly) && !file.readAll().contains(key.toUtf8())));
}

} // namespace
} // namespace tessaly::core

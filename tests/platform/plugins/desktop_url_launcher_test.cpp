#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/url_launcher_plugin.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/await_task.h"
#include "tests/support/environment_scope.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tessaly::plugins {
namespace {

using testing::EnvironmentScope;

// A desktop of its own: empty data and configuration folders, a graphical
// session (the system's opener only looks for handlers inside one) and a
// browser that opens nothing, so the machine's own programs stay out.
class DesktopUrlLauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        for (const char* folder : {"data/applications", "data-dirs", "config", "config-dirs", "home", "bin"})
            ASSERT_TRUE(QDir(root_.path()).mkpath(QString::fromLatin1(folder)));
        const std::vector<std::pair<const char*, QString>> environment{
            {"XDG_DATA_HOME", path("data")},
            {"XDG_DATA_DIRS", path("data-dirs")},
            {"XDG_CONFIG_HOME", path("config")},
            {"XDG_CONFIG_DIRS", path("config-dirs")},
            {"HOME", path("home")},
            {"XDG_CURRENT_DESKTOP", QString()},
            {"DESKTOP_SESSION", QString()},
            {"KDE_FULL_SESSION", QString()},
            {"GNOME_DESKTOP_SESSION_ID", QString()},
            {"MATE_DESKTOP_SESSION_ID", QString()},
            {"DISPLAY", QString()},
            {"WAYLAND_DISPLAY", QStringLiteral("tessaly-test")},
            {"BROWSER", QStringLiteral("false")},
        };
        for (const auto& [name, value] : environment)
            scopes_.push_back(std::make_unique<EnvironmentScope>(name, value.toUtf8()));
    }

    QString path(const char* name) const { return QDir(root_.path()).filePath(QString::fromLatin1(name)); }

    static void write(const QString& file, const QByteArray& content)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

    // A mail program that notes the address it was given, registered as the
    // default for mailto: addresses.
    void registerMailProgram()
    {
        const QString program = path("bin/mail-program");
        write(program, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + path("received").toUtf8() + "\"\n");
        ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        write(path("data/applications/tessaly-test-mail.desktop"),
              "[Desktop Entry]\nType=Application\nName=Test mail\nExec=" + program.toUtf8()
                  + " %u\nMimeType=x-scheme-handler/mailto;\n");
        write(path("config/mimeapps.list"),
              "[Default Applications]\nx-scheme-handler/mailto=tessaly-test-mail.desktop\n");
    }

    QByteArray received() const
    {
        QFile in(path("received"));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    QTemporaryDir root_;
    std::vector<std::unique_ptr<EnvironmentScope>> scopes_;
    std::unique_ptr<UrlLauncherPlugin> launcher_ = createDesktopUrlLauncher();
};

TEST_F(DesktopUrlLauncherTest, WithoutAProgramForTheSchemeNothingOpens)
{
    for (const char* address : {"mailto:hotro@orvex.vn?subject=G%C3%B3p%20%C3%BD", "https://orvex.vn/help",
                                "tel:+84901234567", "ms-screenclip:"}) {
        const QUrl url(QString::fromLatin1(address));
        EXPECT_TRUE(launcher_->canLaunch(url)) << address;
        EXPECT_FALSE(testing::awaitTask(launcher_->launch(url))) << address;
    }
}

TEST_F(DesktopUrlLauncherTest, TheRegisteredProgramGetsTheAddressAsOneArgument)
{
    registerMailProgram();
    // Words a shell would split or run stay inside the one address.
    const QUrl mail = QUrl::fromEncoded("mailto:hotro@orvex.vn?subject=a%20b&body=%24(touch%20x)%3B%20%60id%60",
                                        QUrl::StrictMode);
    ASSERT_TRUE(mail.isValid());
    EXPECT_TRUE(testing::awaitTask(launcher_->launch(mail)));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !received().isEmpty(); }, testing::kAwaitCeilingMs));
    EXPECT_EQ(received(), mail.toString(QUrl::FullyEncoded).toUtf8());
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("x"))));

    // Another scheme still has no program.
    EXPECT_FALSE(testing::awaitTask(launcher_->launch(QUrl(QStringLiteral("https://orvex.vn/help")))));
}

TEST_F(DesktopUrlLauncherTest, RefusesWhatIsNoLaunchAddress)
{
    registerMailProgram();
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "not an address"}) {
        const QUrl url(QString::fromLatin1(address));
        EXPECT_FALSE(launcher_->canLaunch(url)) << address;
        EXPECT_FALSE(testing::awaitTask(launcher_->launch(url))) << address;
    }
}

TEST_F(DesktopUrlLauncherTest, AFallbackBrowserStillOpenIsAnOpenedAddress)
{
    // A browser the opener falls back to keeps running until the user closes it.
    const QString browser = path("bin/browser");
    // It also ends once the test's folder is gone: left running, it would
    // keep what it inherited open, a lock of the test's runner among them.
    write(browser, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + path("received").toUtf8() + "\"\nwhile [ ! -e \""
                       + path("closed").toUtf8() + "\" ] && [ -d \"" + root_.path().toUtf8()
                       + "\" ]; do sleep 0.2; done\n");
    ASSERT_TRUE(QFile::setPermissions(browser, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EnvironmentScope fallback("BROWSER", browser.toUtf8());

    const QUrl help(QStringLiteral("https://orvex.vn/help"));
    EXPECT_TRUE(testing::awaitTask(launcher_->launch(help)));
    EXPECT_EQ(received(), help.toString(QUrl::FullyEncoded).toUtf8());
    write(path("closed"), "");
}

} // namespace
} // namespace tessaly::plugins

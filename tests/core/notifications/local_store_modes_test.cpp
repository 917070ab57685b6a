/*
 * Checks that the local data folder and the files its stores create are open to their owner only.
 * Both tests run under umask 022, where ordinary creation gives folders 0755 and files at most
 * 0644, so tighter modes must come from the storage code. One test starts from nothing and opens
 * three stores; the other starts from a readable folder and file and needs them tightened with
 * their content kept.
 */
#include "core/notifications/notification_context_store.h"
#include "core/notifications/push_request_store.h"
#include "platform/storage/preferences_store.h"
#include "platform/storage/private_files.h"
#include "tests/support/await_task.h"
#include "tests/support/file_mode.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tessaly::core {
namespace {

using testing::fileMode;

// The most permissive umask in common use, as on a first start of most desktops.
class UsualUmask {
public:
    // umask sets the new mask and returns the old one in a single call. The mask belongs to the
    // whole process, so the destructor puts it back even when a failed ASSERT leaves the test
    // early.
    UsualUmask() : previous_(::umask(022)) {}
    ~UsualUmask() { ::umask(previous_); }

private:
    mode_t previous_;
};

TEST(LocalStoreModesTest, AFirstStartCreatesTheDataFolderAndEveryStoreInItForTheUserOnly)
{
    UsualUmask umask;
    QTemporaryDir root;
    const QString folder = QDir(root.path()).filePath(QStringLiteral("tessaly"));
    ASSERT_TRUE(platform::ensurePrivateFolder(folder));

    {
        platform::PreferencesStore prefs(QDir(folder).filePath(QStringLiteral("preferences.ini")));
        prefs.setInt(QStringLiteral("first"), 1);
        ASSERT_TRUE(prefs.sync());
        // A rewrite replaces the file; the new one stays private too.
        prefs.setInt(QStringLiteral("second"), 2);
        ASSERT_TRUE(prefs.sync());
    }
    // The store gets its folder through a callback that captures the local by reference, so folder
    // has to outlive both stores.
    NotificationContextStore contexts([&] { return folder; });
    contexts.upsertAll({{QStringLiteral("!room:hs"), QStringLiteral("Phòng riêng"), std::nullopt, true, 1}});
    PushRequestStore pushes([&] { return folder; }, [] { return qint64(1000); });
    // The enqueue is a task, and waiting for it makes sure the write is over before the file modes
    // are read.
    ASSERT_TRUE(testing::awaitTask(pushes.enqueue(QStringLiteral("$e"), QStringLiteral("!room:hs"),
                                                 QStringLiteral("@an:hs"))));

    EXPECT_EQ(fileMode(folder), 0700);
    const QStringList stores{QStringLiteral("preferences.ini"), QStringLiteral("veska_notification_context.db"),
                             QStringLiteral("veska_push_queue.db")};
    for (const QString& name : stores)
        EXPECT_EQ(fileMode(QDir(folder).filePath(name)), 0600) << name.toStdString();
    // Whatever else was written beside them (journals, write-ahead logs) is private as well.
    const QStringList written = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // The mask keeps only the group and other bits: 0600 leaves 0, while 0644 would leave 044.
    for (const QString& name : written)
        EXPECT_EQ(fileMode(QDir(folder).filePath(name)) & 077, 0) << name.toStdString();
    // Guards the loop above, which would pass without checking anything if the listing came back
    // empty.
    EXPECT_GE(written.size(), stores.size());
}

TEST(LocalStoreModesTest, AFolderOrStoreLeftReadableByAnEarlierVersionIsMadePrivate)
{
    UsualUmask umask;
    QTemporaryDir root;
    const QString folder = QDir(root.path()).filePath(QStringLiteral("tessaly"));
    // Made without the storage code, so the umask alone sets the mode: 0777 without 022 is 0755,
    // as asserted below.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("preferences.ini"));
    {
        platform::PreferencesStore old(file);
        old.setInt(QStringLiteral("kept"), 7);
        ASSERT_TRUE(old.sync());
    }
    // Widened to 0644 by hand, because the store itself writes its file as private.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                               | QFileDevice::ReadOther));
    ASSERT_EQ(fileMode(folder), 0755);

    ASSERT_TRUE(platform::ensurePrivateFolder(folder));
    // Nothing is saved between this and the mode check, so the file must be tightened by now and
    // not at the next write.
    platform::PreferencesStore reopened(file);

    EXPECT_EQ(fileMode(folder), 0700);
    EXPECT_EQ(fileMode(file), 0600);
    // The value must survive, so making the file private may not discard what it held.
    EXPECT_EQ(reopened.getInt(QStringLiteral("kept")), 7);
}

} // namespace
} // namespace tessaly::core

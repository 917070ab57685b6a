/*
 * Checks the preference key under which a user's media upload mode is kept, and that a saved mode
 * survives a restart. The key test compares finished strings without touching storage. The save
 * test writes through the singleton store while temporary preferences are in place, inspects the
 * same file with a second preferences object, then loads the modes back through the store.
 */
#include "core/media/media_upload_mode_store.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;

TEST(MediaUploadModeKeyTest, IsThePrefixAndThePaddedUrlSafeBase64OfTheTrimmedId)
{
    struct Case {
        const char* userId;
        const char* key;
    };
    // The ids cover each padding length: 4 bytes end in two signs, 5 in one, 6 in none. In the
    // 7-byte id the low six bits of '>' are 62, written as a minus instead of a plus. The last id
    // has 8 characters but 9 UTF-8 bytes, which give 12 characters without padding.
    for (const Case& c : {Case{"@a:b", "veska_media_upload_mode_QGE6Yg=="},
                          Case{"  @a:b\t", "veska_media_upload_mode_QGE6Yg=="},
                          Case{"@ab:h", "veska_media_upload_mode_QGFiOmg="},
                          Case{"@an:hs", "veska_media_upload_mode_QGFuOmhz"},
                          Case{"@a>?:hs", "veska_media_upload_mode_QGE-Pzpocw=="},
                          Case{"@bình:hs", "veska_media_upload_mode_QGLDrG5oOmhz"}}) {
        SCOPED_TRACE(c.userId);
        EXPECT_EQ(MediaUploadModeStore::storageKeyForUser(QString::fromUtf8(c.userId)), QString::fromUtf8(c.key));
    }
}

TEST(MediaUploadModeSaveTest, StoresTheBareNamePerUserAndReadsItBackAfterARestart)
{
    testing::TemporaryPreferences prefs;
    const MediaUploadModeStore& store = MediaUploadModeStore::instance();
    // Saved with spaces around the id and loaded below without them, so both calls must arrive at
    // the same key.
    awaitTask(store.saveForUser(QStringLiteral(" @a>?:hs "), MediaUploadMode::alwaysOptimize));
    awaitTask(store.saveForUser(QStringLiteral("@an:hs"), MediaUploadMode::original));
    awaitTask(store.saveForUser(QStringLiteral("   "), MediaUploadMode::original));

    // A fresh store over the same file: what the next start reads.
    platform::PreferencesStore reread(prefs.path());
    EXPECT_EQ(reread.keys().size(), 2) << "an empty id stores nothing";
    EXPECT_EQ(reread.getString(QStringLiteral("veska_media_upload_mode_QGE-Pzpocw==")),
              QStringLiteral("alwaysOptimize"));
    EXPECT_EQ(awaitTask(store.loadForUser(QStringLiteral("@a>?:hs"))), MediaUploadMode::alwaysOptimize);
    EXPECT_EQ(awaitTask(store.loadForUser(QStringLiteral("@an:hs"))), MediaUploadMode::original);

    // Names are read exactly: another case is unknown and gives the default.
    prefs.store().setString(MediaUploadModeStore::storageKeyForUser(QStringLiteral("@an:hs")),
                            QStringLiteral("Original"));
    EXPECT_EQ(awaitTask(store.loadForUser(QStringLiteral("@an:hs"))), MediaUploadMode::autoOptimize);
}

} // namespace
} // namespace tessaly::core

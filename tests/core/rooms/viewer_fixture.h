/*
 * Gives each test a preferences file in a temporary directory and a signed-in viewer, then clears
 * both process-wide instances. The preferences are replaced before the sign-in, so the load
 * already runs against the test's own file.
 */
#pragma once

#include "core/rooms/people/viewer_peer_identity_store.h"
#include "platform/storage/preferences_store.h"
#include "tests/support/await_task.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::testing {

// A viewer signed in with preferences of the test's own, remembering nobody yet.
class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::PreferencesStore::setInstanceForTesting(
            std::make_unique<platform::PreferencesStore>(dir_.filePath(QStringLiteral("prefs.ini"))));
        signIn(QStringLiteral("@me:x"));
    }
    void TearDown() override
    {
        // The store is a singleton that outlives the fixture, so remembered identities would
        // otherwise reach the next test.
        core::ViewerPeerIdentityStore::instance().resetMemory();
        platform::PreferencesStore::setInstanceForTesting(nullptr);
    }

    void signIn(const QString& viewer)
    {
        awaitTask(core::ViewerPeerIdentityStore::instance().loadForViewer(viewer));
    }

    static core::ViewerPeerIdentityStore& identities() { return core::ViewerPeerIdentityStore::instance(); }

    // Destroyed after TearDown, so the directory is still there while the preferences store is
    // being replaced.
    QTemporaryDir dir_;
};

} // namespace tessaly::testing

/*
 * Checks how the store of peer names and avatars keeps each viewer's entries apart, in memory and
 * in the preferences. remember() changes memory at once and leaves the write to a queued call, so
 * tests call runQueuedCalls() before they look at the stored text. signIn() switches the viewer
 * and with it the entries that get() can see, while resetMemory() forces the next sign-in to load
 * from the preferences. The fixture starts out signed in as "@me:x".
 */
#include "tests/core/rooms/viewer_fixture.h"
#include "tests/support/next_turn.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tessaly::core {
namespace {

using platform::PreferencesStore;

class ViewerPeerIdentityStoreTest : public testing::ViewerTest {
protected:
    // Reads the preferences directly, past the store's memory, to see what was really written. A
    // missing key or text that is not a JSON object gives an empty object.
    static QJsonObject stored(const QString& viewer)
    {
        const auto text = PreferencesStore::instance().getString(ViewerPeerIdentityStore::preferenceKeyFor(viewer));
        return QJsonDocument::fromJson(text.value_or(QString()).toUtf8()).object();
    }
    // An unknown user gives nullopt, so a missing entry shows up as a failed comparison instead of
    // a dereferenced empty optional.
    static std::optional<QString> nameOf(const QString& userId)
    {
        const auto identity = identities().get(userId);
        return identity ? std::optional(identity->displayName) : std::nullopt;
    }
};

// If "." were replaced by "_", both viewer ids would give the same text. Each must still find its
// own name for the same peer.
TEST_F(ViewerPeerIdentityStoreTest, ViewersWhoseIdsReadAlikeAfterReplacingKeepTheirOwnEntries)
{
    signIn(QStringLiteral("@a.b:x"));
    identities().remember(std::nullopt, QStringLiteral("Bình"), QStringLiteral("@peer:x"));
    // Runs the pending write before the switch, so "Bình" is in the preferences when the first
    // viewer comes back.
    testing::runQueuedCalls();
    signIn(QStringLiteral("@a_b:x"));
    EXPECT_FALSE(identities().get(QStringLiteral("@peer:x"))) << "another viewer's name leaked in";
    identities().remember(std::nullopt, QStringLiteral("Bảo"), QStringLiteral("@peer:x"));
    testing::runQueuedCalls();

    signIn(QStringLiteral("@a.b:x"));
    EXPECT_EQ(nameOf(QStringLiteral("@peer:x")), QStringLiteral("Bình"));
    signIn(QStringLiteral("@a_b:x"));
    EXPECT_EQ(nameOf(QStringLiteral("@peer:x")), QStringLiteral("Bảo"));
}

TEST_F(ViewerPeerIdentityStoreTest, WritesTheStoredFormAndSkipsWhatChangesNothing)
{
    // The spaces around both values are dropped before storing, as the expectations below show.
    identities().remember(QStringLiteral(" mxc://x/a "), QStringLiteral(" Bình "), QStringLiteral("@peer:x"));
    testing::runQueuedCalls();
    const QJsonObject entry = stored(QStringLiteral("@me:x")).value(QStringLiteral("@peer:x")).toObject();
    EXPECT_EQ(entry.value(QStringLiteral("user_id")).toString(), QStringLiteral("@peer:x"));
    EXPECT_EQ(entry.value(QStringLiteral("display_name")).toString(), QStringLiteral("Bình"));
    EXPECT_EQ(entry.value(QStringLiteral("avatar_url")).toString(), QStringLiteral("mxc://x/a"));
    EXPECT_GT(entry.value(QStringLiteral("last_seen_ms")).toDouble(), 0);

    // Nothing new: nothing is written, so a value put there meanwhile stays.
    PreferencesStore::instance().setString(ViewerPeerIdentityStore::preferenceKeyFor(QStringLiteral("@me:x")), "{}");
    identities().remember(QStringLiteral("mxc://x/a"), QStringLiteral("Bình"), QStringLiteral("@peer:x"));
    testing::runQueuedCalls();
    EXPECT_TRUE(stored(QStringLiteral("@me:x")).isEmpty());

    // The name changes here while the avatar is blank, so one call can update one field and keep
    // the other.
    identities().remember(QStringLiteral(" "), QStringLiteral("Bình Minh"), QStringLiteral("@peer:x"));
    EXPECT_EQ(identities().get(QStringLiteral("@peer:x"))->avatarUrl, QStringLiteral("mxc://x/a")) << "a blank avatar keeps the old";
    identities().remember(QStringLiteral("mxc://x/b"), QStringLiteral("Bình Minh"), QStringLiteral("@peer:x"));
    EXPECT_EQ(identities().get(QStringLiteral("@peer:x"))->avatarUrl, QStringLiteral("mxc://x/b"));
    // A loading placeholder, the user's own id and plain spaces are not names, and none of them
    // may replace "Bình Minh".
    for (const char* unusable : {"loading...", "@peer:x", "  "})
        identities().remember(std::nullopt, QString::fromUtf8(unusable), QStringLiteral("@peer:x"));
    EXPECT_EQ(nameOf(QStringLiteral("@peer:x")), QStringLiteral("Bình Minh"));
}

TEST_F(ViewerPeerIdentityStoreTest, LoadsUsableEntriesAndForgetsWhatNoViewerOwns)
{
    // One usable entry, one whose name is just its own id, and one that is not an object. The bad
    // ones must be skipped without losing the good one.
    const QJsonObject entries{
        {QStringLiteral("@ok:x"),
         QJsonObject{{QStringLiteral("user_id"), QStringLiteral("@ok:x")}, {QStringLiteral("display_name"), QStringLiteral("Ổn")}}},
        {QStringLiteral("@raw:x"),
         QJsonObject{{QStringLiteral("user_id"), QStringLiteral("@raw:x")}, {QStringLiteral("display_name"), QStringLiteral("@raw:x")}}},
        {QStringLiteral("@bad:x"), QStringLiteral("not an object")},
    };
    PreferencesStore::instance().setString(ViewerPeerIdentityStore::preferenceKeyFor(QStringLiteral("@other:x")),
                                           QString::fromUtf8(QJsonDocument(entries).toJson()));
    // Leaves the store with no viewer, so the guest remembered next belongs to nobody and has to
    // be gone after the sign-in.
    identities().resetMemory();
    identities().remember(std::nullopt, QStringLiteral("Khách"), QStringLiteral("@guest:x"));
    EXPECT_EQ(nameOf(QStringLiteral("@guest:x")), QStringLiteral("Khách")) << "kept in memory without a viewer";
    signIn(QStringLiteral("@other:x"));
    EXPECT_EQ(nameOf(QStringLiteral("@ok:x")), QStringLiteral("Ổn"));
    EXPECT_FALSE(identities().get(QStringLiteral("@raw:x")));
    EXPECT_FALSE(identities().get(QStringLiteral("@guest:x")));
}

TEST_F(ViewerPeerIdentityStoreTest, AWriteScheduledForOneViewerNeverLandsInAnother)
{
    // The queue is deliberately not run before the switch: the write for "@me:x" is still pending
    // when "@next:x" signs in. Both writes then run together, and each must go by the viewer it
    // was scheduled for.
    identities().remember(std::nullopt, QStringLiteral("Bình"), QStringLiteral("@peer:x"));
    signIn(QStringLiteral("@next:x"));
    identities().remember(std::nullopt, QStringLiteral("Nam"), QStringLiteral("@other:x"));
    testing::runQueuedCalls();
    EXPECT_FALSE(stored(QStringLiteral("@next:x")).contains(QStringLiteral("@peer:x")));
    EXPECT_TRUE(stored(QStringLiteral("@next:x")).contains(QStringLiteral("@other:x")));
}

// One viewer with the old key his id leads to, and whether the entry under it may be taken over.
struct LegacyCase {
    const char* viewer;
    const char* legacyKey;
    bool adopted;
};

TEST_F(ViewerPeerIdentityStoreTest, AnOldEntryIsReadOnceAndOnlyByTheOneViewerItCanBelongTo)
{
    // The old form has camel case field names and no user_id inside the entry, unlike the stored
    // form checked above.
    const QString old = QStringLiteral(R"({"@peer:x":{"displayName":"Bình","avatarUrl":"mxc://x/a"}})");
    // Old keys have "_" in place of "@", ":" and ".". Thus "@me:x" ends in "_me_x" and is adopted.
    // "_me_example_com" could also come from "@me:example_com", so its owner is unclear and it is
    // refused.
    const std::vector<LegacyCase> cases{
        {"@me:x", "veska_viewer_peer_identities__me_x", true},
        // "@a.b:x" and "@a_b:x" wrote the same old key.
        {"@a_b:x", "veska_viewer_peer_identities__a_b_x", false},
        {"@me:example.com", "veska_viewer_peer_identities__me_example_com", false},
    };
    for (const LegacyCase& c : cases) {
        const QString viewer = QString::fromUtf8(c.viewer);
        PreferencesStore::instance().setString(QString::fromUtf8(c.legacyKey), old);
        identities().resetMemory();
        signIn(viewer);
        EXPECT_EQ(nameOf(QStringLiteral("@peer:x")).has_value(), c.adopted) << c.viewer;
        // An adopted entry is removed from its old key, so it cannot be read twice. A refused one
        // stays where it is.
        EXPECT_EQ(PreferencesStore::instance().contains(QString::fromUtf8(c.legacyKey)), !c.adopted) << c.viewer;
        if (!c.adopted)
            continue;
        EXPECT_EQ(identities().get(QStringLiteral("@peer:x"))->avatarUrl, QStringLiteral("mxc://x/a"));
        // With memory emptied and the old key gone, the second sign-in can find the name only
        // under the new key.
        identities().resetMemory();
        signIn(viewer);
        EXPECT_EQ(nameOf(QStringLiteral("@peer:x")), QStringLiteral("Bình")) << "now under the viewer's own key";
    }
}

} // namespace
} // namespace tessaly::core

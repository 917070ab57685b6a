/*
 * Checks a store of decrypted message bodies and room snapshots that is split by user and bounded
 * in size, and that also deletes plaintext found in preferences under legacy keys. The fixture
 * feeds the store its current user through two callbacks, so a test switches accounts by assigning
 * user or clientUser, and the next save or read already works for the new account. Preferences are
 * used here for planting legacy keys and looking at what a purge left.
 */
#include "core/security/local_decrypted_message_store.h"

#include "tests/core/temporary_preferences.h"
#include "tests/support/next_turn.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using platform::matrix::StoredEvent;

StoredEvent message(const QString& eventId, const QString& body, const std::string& type = "m.room.message")
{
    StoredEvent event;
    event.eventId = eventId.toStdString();
    event.type = type;
    event.content = {{"msgtype", "m.text"}, {"body", body.toStdString()}};
    return event;
}

QString id(int n)
{
    return QStringLiteral("$e") + QString::number(n);
}

std::vector<ModelJson> messages(int count)
{
    std::vector<ModelJson> list;
    for (int n = 0; n < count; ++n)
        list.push_back({{"eventId", id(n).toStdString()}});
    return list;
}

// A store over empty preferences whose legacy purge on creation has run;
// `user` is who the session says is signed in, `clientUser` its client's user.
class DecryptedMessageStoreTest : public ::testing::Test {
protected:
    DecryptedMessageStoreTest()
    {
        store.setUserIdSource([this] { return user; });
        // The purge started by the constructor is queued, so it has to run now; left pending, it
        // could delete the legacy keys a test plants later.
        testing::runQueuedCalls();
    }

    void fill(int count)
    {
        // Saves $e0 up to $e(count - 1) in that order, which makes $e0 the oldest.
        for (int n = 0; n < count; ++n)
            store.saveDecryptedBody(message(id(n), QStringLiteral("body")));
    }

    bool holds(const QString& eventId) const { return store.getDecryptedBody(eventId).has_value(); }

    platform::PreferencesStore& prefs() { return preferences.store(); }

    // Members are built in this order and destroyed in reverse, so the preferences and both user
    // strings exist for as long as the store that reads them.
    testing::TemporaryPreferences preferences;
    QString user = QStringLiteral("@a:hs.example");
    QString clientUser;
    LocalDecryptedMessageStore store{[this] { return clientUser; }};
};

TEST_F(DecryptedMessageStoreTest, ASaveAtTheBoundDropsTheOldestBody)
{
    struct Case {
        const char* name;
        std::optional<int> resaved; // saved again at the bound, before $e500
        QString gone;
        QStringList kept;
    };
    // With a bound of 500, fill leaves $e0 to $e499, and $e500 then pushes out $e0. Saving $e250
    // again at the bound already drops $e0 although it adds no entry, so 499 remain and $e500 fits
    // without another loss. Saving $e0 again drops it and appends it, so $e1 is the oldest when
    // $e500 arrives.
    const Case cases[] = {
        {"501st distinct", std::nullopt, id(0), {id(1), id(500)}},
        // The re-save dropped $e0, leaving room for $e500.
        {"re-save in the middle", 250, id(0), {id(1), id(250), id(500)}},
        // The oldest itself went and came back at the end.
        {"re-save of the oldest", 0, id(1), {id(0), id(2), id(500)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so the bodies of the previous case have to go first or the
        // bound would be reached too early.
        store.clearMemoryCache();
        fill(LocalDecryptedMessageStore::maxBodies);
        if (c.resaved)
            store.saveDecryptedBody(message(id(*c.resaved), QStringLiteral("again")));
        store.saveDecryptedBody(message(id(500), QStringLiteral("last")));

        EXPECT_FALSE(holds(c.gone));
        for (const QString& kept : c.kept)
            EXPECT_TRUE(holds(kept)) << kept.toStdString();
        if (c.resaved) {
            EXPECT_EQ(store.getDecryptedBody(id(*c.resaved)), QStringLiteral("again"));
        }
    }
}

TEST_F(DecryptedMessageStoreTest, ASnapshotKeepsTheFirst80MessagesAndThe21stRoomDropsTheOldest)
{
    store.saveRoomMessagesSnapshot(QStringLiteral("!r0:hs"), messages(120));
    const std::vector<ModelJson> kept = store.getRoomMessagesSnapshot(QStringLiteral("!r0:hs"));
    // ASSERT ends the test here on a wrong size, because front() and back() on an empty vector are
    // undefined.
    ASSERT_EQ(kept.size(), 80u);
    EXPECT_EQ(kept.front()["eventId"], "$e0");
    EXPECT_EQ(kept.back()["eventId"], "$e79");

    // Together with !r0 these 20 rooms make 21, one over the bound, so !r0 goes and !r1 stays. A
    // room without a snapshot reads as an empty list.
    for (int n = 1; n <= LocalDecryptedMessageStore::maxRooms; ++n)
        store.saveRoomMessagesSnapshot(QStringLiteral("!r%1:hs").arg(n), messages(1));
    EXPECT_TRUE(store.getRoomMessagesSnapshot(QStringLiteral("!r0:hs")).empty());
    EXPECT_EQ(store.getRoomMessagesSnapshot(QStringLiteral("!r1:hs")).size(), 1u);
    EXPECT_EQ(store.getRoomMessagesSnapshot(QStringLiteral("!r20:hs")).size(), 1u);
}

TEST_F(DecryptedMessageStoreTest, ASwitchOfUserHidesTheEntriesUntilTheUserIsBack)
{
    store.saveDecryptedBody(message(id(1), QStringLiteral("for a")));
    store.saveRoomMessagesSnapshot(QStringLiteral("!r:hs"), messages(2));

    user = QStringLiteral("@b:hs.example");
    EXPECT_FALSE(holds(id(1)));
    EXPECT_TRUE(store.getRoomMessagesSnapshot(QStringLiteral("!r:hs")).empty());

    // Without the session's answer, its client's user counts.
    user = QStringLiteral("  ");
    clientUser = QStringLiteral("@a:hs.example");
    EXPECT_EQ(store.getDecryptedBody(id(1)), QStringLiteral("for a"));
    EXPECT_EQ(store.getRoomMessagesSnapshot(QStringLiteral("!r:hs")).size(), 2u);
}

TEST_F(DecryptedMessageStoreTest, WithoutAUserTheEntriesAreGlobal)
{
    // Both user strings are empty now, and the body lands in a scope that clearUserStore knows as
    // "global". A signed-in user does not see that scope.
    user.clear();
    store.saveDecryptedBody(message(id(1), QStringLiteral("nobody's")));
    EXPECT_TRUE(holds(id(1)));

    user = QStringLiteral("@a:hs.example");
    EXPECT_FALSE(holds(id(1)));
    user.clear();
    store.clearUserStore(QStringLiteral("global"));
    EXPECT_FALSE(holds(id(1)));
}

TEST_F(DecryptedMessageStoreTest, UsersWhoseIdsSanitiseAlikeNeverShareEntries)
{
    // Both ids of each pair turn into _a_b_c once their punctuation becomes "_", the spelling used
    // in the legacy keys below. Entries keyed by that spelling would be shared.
    const std::pair<QString, QString> pairs[] = {
        {QStringLiteral("@a:b.c"), QStringLiteral("@a_b:c")},
        {QStringLiteral("@a/b:c"), QStringLiteral("@a.b:c")},
    };
    for (const auto& [first, second] : pairs) {
        SCOPED_TRACE(first.toStdString());
        store.clearMemoryCache();
        user = first;
        store.saveDecryptedBody(message(id(1), QStringLiteral("first's")));
        user = second;
        EXPECT_FALSE(holds(id(1)));
        // Clearing the second user must leave the first one's body in place, although both saved
        // under the same event id scheme.
        store.clearUserStore(second);
        user = first;
        EXPECT_EQ(store.getDecryptedBody(id(1)), QStringLiteral("first's"));
    }
}

TEST_F(DecryptedMessageStoreTest, OnlyAStillEncryptedEventIsTestedForAFailureText)
{
    struct Case {
        std::string type;
        QString body;
        bool kept;
    };
    // The first two rows quote failure texts in ordinary messages, and the type alone keeps them.
    // For "m.room.encrypted" the match ignores case and knows the Vietnamese text as well. The
    // last row is an ordinary message with an empty body, which is not stored.
    const Case cases[] = {
        {"m.room.message", QStringLiteral("Why does it say Unable to decrypt?"), true},
        {"m.room.message", QStringLiteral("the m.megolm session rotated"), true},
        {"m.room.encrypted", QStringLiteral("** Unable to decrypt: unknown session **"), false},
        {"m.room.encrypted", QStringLiteral("UNABLE TO DECRYPT"), false},
        {"m.room.encrypted", QStringLiteral("m.megolm.v1.aes-sha2"), false},
        {"m.room.encrypted", QStringLiteral("OlmError: bad message"), false},
        {"m.room.encrypted", QStringLiteral("Tin nhắn chưa thể giải mã"), false},
        {"m.room.message", QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        // All rows use $e1, so a body kept from an earlier row would be found in a row that
        // expects none.
        store.clearMemoryCache();
        store.saveDecryptedBody(message(id(1), c.body, c.type));
        EXPECT_EQ(store.getDecryptedBody(id(1)), c.kept ? std::optional<QString>(c.body) : std::nullopt);
    }
}

// The first three keys belong to @a:hs.example and the last three to @o:hs.example.
// ClearUserStoreKeepsTheOtherUsersEntriesAndLegacyKeys splits the list at index 3, so the order
// matters.
const QStringList kLegacyKeys = {
    QStringLiteral("veska_dec_body__a_hs_example_$e1"),  QStringLiteral("veska_dec_index__a_hs_example"),
    QStringLiteral("veska_room_snapshot__a_hs_example_!r"), QStringLiteral("veska_dec_body__o_hs_example_$e1"),
    QStringLiteral("veska_dec_index__o_hs_example"),     QStringLiteral("veska_room_snapshot__o_hs_example_!r"),
};
// Near misses that a purge must leave alone: veska_room_snapshots has an "s" where the legacy keys
// have "_", and x_veska_dec_body has the legacy name but not at its start.
const QStringList kOtherKeys = {QStringLiteral("app_locale"), QStringLiteral("veska_decoy"),
                                QStringLiteral("veska_room_snapshots"), QStringLiteral("x_veska_dec_body")};

TEST_F(DecryptedMessageStoreTest, CreationAndClearAllDeleteOnlyTheLegacyPlaintext)
{
    // The purge on creation needs the queued calls to run while the new store still exists, hence
    // the call inside the lambda. clearAll has done its work when it returns.
    const std::function<void()> purges[] = {
        [] { LocalDecryptedMessageStore created([] { return QString(); }); testing::runQueuedCalls(); },
        [this] { store.clearAll(); },
    };
    for (const auto& purge : purges) {
        for (const QString& key : kLegacyKeys + kOtherKeys)
            prefs().setString(key, QStringLiteral("plain"));
        prefs().sync();
        purge();
        // A second store on the same path reads what was written to disk, so a deletion that only
        // reached the open store would show up here.
        platform::PreferencesStore reopened(preferences.path());
        for (const QString& key : kLegacyKeys)
            EXPECT_FALSE(reopened.contains(key)) << key.toStdString();
        for (const QString& key : kOtherKeys)
            EXPECT_TRUE(reopened.contains(key)) << key.toStdString();
    }
}

TEST_F(DecryptedMessageStoreTest, ClearUserStoreKeepsTheOtherUsersEntriesAndLegacyKeys)
{
    for (const QString& key : kLegacyKeys)
        prefs().setString(key, QStringLiteral("plain"));
    store.saveDecryptedBody(message(id(1), QStringLiteral("a's")));
    user = QStringLiteral("@o:hs.example");
    // Both users save the same event id, so a clear that went by id alone would lose this body
    // too.
    store.saveDecryptedBody(message(id(1), QStringLiteral("o's")));
    store.saveRoomMessagesSnapshot(QStringLiteral("!r:hs"), messages(1));

    store.clearUserStore(QStringLiteral("@a:hs.example"));

    EXPECT_EQ(store.getDecryptedBody(id(1)), QStringLiteral("o's"));
    EXPECT_EQ(store.getRoomMessagesSnapshot(QStringLiteral("!r:hs")).size(), 1u);
    user = QStringLiteral("@a:hs.example");
    EXPECT_FALSE(holds(id(1)));
    platform::PreferencesStore reopened(preferences.path());
    // Index 3 and up are the keys of @o:hs.example, which have to survive; 0 to 2 must be gone
    // from the file.
    for (int n = 0; n < kLegacyKeys.size(); ++n)
        EXPECT_EQ(reopened.contains(kLegacyKeys[n]), n >= 3) << kLegacyKeys[n].toStdString();
}

} // namespace
} // namespace tessaly::core

/*
 * Drives the draft prefill and the room picker against a live session, with a second client as the
 * peer. The first test saves a draft, prefills over it, compares the stored and the session copy,
 * then opens the room for the composer and asks the peer what really arrived. The second makes the
 * prefill end in false: by a purge while it is suspended, by a text over the limit and after a
 * logout. The last holds the picker's task open until a row is tapped. Drafts are addressed by
 * homeserver, user and room.
 */
#include "core/stores/encrypted_draft_store.h"
#include "features/ai/services/room_draft_prefill.h"
#include "features/ai/widgets/ai_room_picker.h"
#include "features/ai/widgets/ai_third_party_notice.h"
#include "tests/features/chat/room_screen_fixture.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/quick_items.h"

namespace tessaly::features::ai {
namespace {

using core::DraftOwner;
using core::DraftScope;
using core::EncryptedDraftStore;
using core::TextDraft;
using tessaly::testing::awaitTask;
using tessaly::testing::kAwaitCeilingMs;

// The prefill and the picker over the signed-in session on the devserver,
// beside a matrix-nio peer, with the room screen in a window.
class RoomDraftPrefillDevserverTest : public chat::RoomScreenDevserverTest {
protected:
    // Without a user id this is an empty string rather than an exception.
    QString ownId() const { return QString::fromStdString(client().userId().value_or("")); }
    DraftScope scope(const QString& roomId) const
    {
        // The owner part is the account, which purge and epoch work on; the room id narrows it to
        // the one draft that save and load address.
        return DraftScope(DraftOwner(client().homeserver().toString(), ownId()), roomId);
    }
    // Our text messages the peer received in the room, once it received the last one sent.
    QStringList ourMessagesAtThePeer(const QString& roomId, const QString& last)
    {
        const std::string us = ownId().toStdString();
        // Without this wait the list could be read before anything had reached the peer, and a
        // missing message would prove nothing.
        EXPECT_TRUE(tessaly::testing::ok(peer_.run({{"command", "expect"}, {"room_id", roomId.toStdString()},
                                                    {"sender", us}, {"body", last.toStdString()},
                                                    {"timeout", tessaly::testing::kAwaitCeilingSeconds}})));
        const nlohmann::json answer =
            peer_.run({{"command", "messages_from"}, {"room_id", roomId.toStdString()}, {"sender", us}});
        QStringList bodies;
        // An answer without "bodies" becomes an empty list, so the caller's comparison fails
        // instead of an exception being thrown.
        for (const auto& body : answer.value("bodies", nlohmann::json::array()))
            bodies.append(QString::fromStdString(body.get<std::string>()));
        return bodies;
    }
    // A clear room of ours that the peer of the first room joined too.
    QString clearRoomWithThePeer(const char* name)
    {
        const QString roomId = QString::fromStdString(
            awaitTask(client().api()->createRoom({{"name", name}, {"invite", {peerId_}}})));
        EXPECT_TRUE(tessaly::testing::ok(peer_.run({{"command", "join"}, {"room_id", roomId.toStdString()}})));
        // The peer having joined says nothing about our own sync, so the room must also show up in
        // the local list before a test uses it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return rooms().getRoomById(roomId).has_value(); }, kAwaitCeilingMs));
        return roomId;
    }
    QQuickItem* item(const QString& name) { return tessaly::testing::findItem(view_.window().contentItem(), name); }
};

TEST_F(RoomDraftPrefillDevserverTest, TheTextWaitsInTheRoomsComposerWithItsReplyAndNothingIsSent)
{
    const QString encrypted = encryptedRoomWithPeer("nio-draft", "Nháp mã hoá");
    const QString clear = clearRoomWithThePeer("Nháp");
    for (const QString& roomId : {encrypted, clear}) {
        SCOPED_TRACE(roomId == encrypted ? "encrypted" : "clear");
        ASSERT_FALSE(roomId.isEmpty());
        EncryptedDraftStore& drafts = EncryptedDraftStore::instance();
        const DraftScope room = scope(roomId);
        // The save carries the owner's current epoch. The spaces and line breaks around both texts
        // are there to be trimmed at the seam.
        awaitTask(drafts.save(room, TextDraft{QStringLiteral("Bản nháp  \n"), QStringLiteral("$reply")},
                              drafts.epoch(room.owner())));

        EXPECT_TRUE(awaitTask(prefillRoomDraft(roomId, QStringLiteral("  Văn bản AI\n"))));
        // The end of "Bản nháp  \n" and both ends of "  Văn bản AI\n" are trimmed, then joined by
        // one blank line; the reply id survives the merge.
        const TextDraft merged{QStringLiteral("Bản nháp\n\nVăn bản AI"), QStringLiteral("$reply")};
        EXPECT_EQ(awaitTask(drafts.load(room)), merged);
        EXPECT_EQ(awaitTask(drafts.loadSession(room)), merged);

        // The room is opened only after the prefill, so the composer can have the text only from
        // the draft.
        chat::ChatDetailController* chat = showRoom(roomId);
        ASSERT_NE(chat, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return chat->composer()->text() == merged.text; }, kAwaitCeilingMs))
            << chat->composer()->text().toStdString();

        // A message sent afterwards is all the peer has of us.
        awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("mốc")));
        // The marker is sent last. Had the prefill sent its text as well, the list would hold two
        // bodies instead of one.
        EXPECT_EQ(ourMessagesAtThePeer(roomId, QStringLiteral("mốc")), QStringList{QStringLiteral("mốc")});
        // The next pass opens its room on a new screen; the pointer is cleared so that nothing
        // reaches the deleted one.
        delete screen_;
        screen_ = nullptr;
    }
}

TEST_F(RoomDraftPrefillDevserverTest, APurgeMeanwhileATooLongTextOrNoSessionGivesFalse)
{
    // A credential store that answers on a later turn of the event loop, as the system's may.
    tessaly::testing::InMemorySecureStorage keys;
    // The delayed key is what suspends the prefill and leaves room for the purge in the middle of
    // it.
    keys.asynchronous = true;
    core::setCredentialStoreForTesting(&keys);
    // A shared_ptr runs its deleter even for a null pointer, so the store is reset on a failed
    // ASSERT too. Declared after keys, it runs before keys is destroyed.
    const std::shared_ptr<void> restore(nullptr, [](void*) { core::setCredentialStoreForTesting(nullptr); });
    const QString roomId = createRoom("Xoá nháp");
    EncryptedDraftStore& drafts = EncryptedDraftStore::instance();
    const DraftScope room = scope(roomId);
    // A stored draft, so that the prefill reads it with the key from the credential store.
    awaitTask(drafts.save(room, TextDraft{QStringLiteral("Có sẵn"), std::nullopt}, drafts.epoch(room.owner())));
    // The task starts running at the call and stops at its first wait, so not being ready here
    // shows that it is under way.
    QCoro::Task<bool> prefilled = prefillRoomDraft(roomId, QStringLiteral("Văn bản AI"));
    ASSERT_FALSE(prefilled.isReady()) << "the draft is read from the store first";
    // The purge completes while the prefill is still waiting. The prefill must then give up, or it
    // would bring back a draft that was just erased.
    awaitTask(drafts.purge(room.owner()));
    EXPECT_FALSE(awaitTask(std::move(prefilled)));
    EXPECT_EQ(awaitTask(drafts.load(room)), std::nullopt);
    EXPECT_EQ(awaitTask(drafts.loadSession(room)), std::nullopt);

    EXPECT_TRUE(awaitTask(prefillRoomDraft(roomId, QStringLiteral("Lần sau")))) << "a new epoch writes again";
    // Over the store's limit: refused, and the draft as it was.
    EXPECT_FALSE(awaitTask(prefillRoomDraft(roomId, QString(EncryptedDraftStore::kMaxTextBytes, u'a'))));
    // The refused text alone has kMaxTextBytes letters, so together with the seven characters
    // already in the draft it cannot fit.
    EXPECT_EQ(awaitTask(drafts.loadSession(room)), (TextDraft{QStringLiteral("Lần sau"), std::nullopt}));
    awaitTask(session().logout());
    EXPECT_FALSE(awaitTask(prefillRoomDraft(roomId, QStringLiteral("Không phiên"))));
}

TEST_F(RoomDraftPrefillDevserverTest, ThePickerListsJoinedRoomsOnlyAndReturnsTheTappedOne)
{
    const QString joined = roomWithPeer("nio-picker", "Phòng Kỹ Thuật", false);
    // We are joined to this one as its creator, so only its room type can keep it out of the
    // picker.
    const QString space = QString::fromStdString(
        awaitTask(client().api()->createRoom({{"name", "Không gian"}, {"creation_content", {{"type", "m.space"}}}})));
    // The peer creates the room and we never accept, so it stays an invitation on our side.
    const nlohmann::json invited =
        peer_.run({{"command", "create_room"}, {"name", "Lời mời"}, {"invite", {ownId().toStdString()}}});
    ASSERT_TRUE(tessaly::testing::ok(invited));
    const QString invite = QString::fromStdString(invited.value("room_id", ""));
    // Both must be known locally before the picker opens; otherwise their absence from it could be
    // mere sync delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms().getRoomById(invite) && rooms().getRoomById(space); },
                                kAwaitCeilingMs));
    EXPECT_EQ(AiThirdPartyNotice::userKey(), ownId()) << "the raw user id, at sign and colon kept";

    // The caller: a view of the engine in the window.
    QQmlComponent component(&view_.engine());
    component.setData("import QtQuick\nItem {}\n", QUrl(QStringLiteral("qrc:/tests/Caller.qml")));
    screen_ = qobject_cast<QQuickItem*>(component.create());
    ASSERT_NE(screen_, nullptr);
    screen_->setParentItem(view_.window().contentItem());
    QCoro::Task<std::optional<core::RoomInfo>> picked =
        showAIRoomPicker(screen_, QStringLiteral("Đưa văn bản vào cuộc trò chuyện"));
    const QString row = QStringLiteral("aiRoomPickerRow_") + joined;
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(row) != nullptr; }, kAwaitCeilingMs));
    // Checked only once the joined room's row exists, since on a list not yet filled these two
    // would pass for nothing.
    EXPECT_EQ(item(QStringLiteral("aiRoomPickerRow_") + space), nullptr);
    EXPECT_EQ(item(QStringLiteral("aiRoomPickerRow_") + invite), nullptr);
    tessaly::testing::clickQuickItem(view_.window(), item(row));
    const std::optional<core::RoomInfo> chosen = awaitTask(std::move(picked));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->roomId, joined);
}

} // namespace
} // namespace tessaly::features::ai

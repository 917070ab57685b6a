/*
 * These tests drive our client's room screen against a scripted matrix-nio peer on a dev server
 * and check how each message's origin is marked. A test has the peer send events from its real
 * device, from a stray one, or in the clear, and then opens the room. The same event is read from
 * several places: the timeline model, the room service's cached messages, the room list's preview
 * and the drawn QML items. Most negative checks need an earlier wait, because an event that has
 * not arrived yet also carries no mark. Stray devices must be made right before the message meant
 * for them, as the sending command names no device. The last fixture adds a js-sdk member and
 * compares its shields with our marks.
 */
#include "features/chat/room_shell/timeline_list_model.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/crypto/backup_cipher.h"
#include "platform/matrix/matrix_store.h"
#include "tests/features/chat/room_screen_fixture.h"
#include "tests/support/next_signal.h"
#include "tests/support/quick_items.h"
#include "tests/support/view_shots.h"

#include <QTest>

#include <iostream>

namespace tessaly::features::chat {
namespace {

using core::Json;
using core::MessageAuthenticity;

// Two tests share this text with opposite expectations: under another member's keys it must
// surface nowhere, while sent in the clear it must be shown as written, with a mark.
const char* const kForgedText = "Chuyển khoản gấp vào tài khoản này";

// The room screen beside a matrix-nio peer whose messages come from its own
// device, from a device the server made up, or under another member's key.
class AuthenticityDevserverTest : public RoomScreenDevserverTest {
protected:
    // The row of the event once it holds what `ready` wants.
    bool awaitRow(TimelineListModel& model, const QString& eventId,
                  const std::function<bool(const QVariantMap&)>& ready)
    {
        // The row is looked up again on every check, since rows can move as events arrive. The
        // negative index of an absent event stops the check before `ready`, which would otherwise
        // be handed an empty map; that map would satisfy a test for an empty authenticity.
        const auto done = [&] {
            const int row = model.indexOfKey(eventId);
            return row >= 0 && ready(model.data(model.index(row), TimelineListModel::BubbleRole).toMap());
        };
        return testing::rowsHold(&model, done);
    }

    // Reads the room service's copy of the event rather than the model's row, so a test can hold
    // the two against each other. The result is empty when no cached message has this id.
    std::optional<core::TimelineMessage> projected(const QString& roomId, const QString& eventId)
    {
        for (const core::TimelineMessage& message : rooms().getCachedMessages(roomId))
            if (message.eventId == eventId)
                return message;
        return std::nullopt;
    }

    // Turns a peer's answer into the event id. It uses EXPECT because googletest's ASSERT macros
    // need a function returning void; after a refused send the test therefore goes on, with an
    // empty id if the answer has none, and fails at a later wait.
    QString sent(const Json& answer)
    {
        EXPECT_TRUE(testing::ok(answer)) << answer.dump();
        return QString::fromStdString(answer.value("event_id", ""));
    }

    // The peer's cross-signing identity, signing its real device, as our
    // client has read it from the server.
    ::testing::AssertionResult publishPeerIdentity()
    {
        const Json identity = peer_.run({{"command", "publish_cross_signing"}});
        if (!testing::ok(identity))
            return ::testing::AssertionFailure() << identity.dump();
        // The identity was published on the server; our machine's own list has to be refreshed
        // before its master key can be compared.
        testing::awaitTask(client().encryption()->refreshDeviceKeys({peerId_}));
        const auto master = client().encryption()->machine().masterKey(peerId_);
        // A missing key and a differing key both fail here, and the first test guards the
        // dereference in the second. Without this match a later "unsignedDevice" could rest on
        // some other identity than the one the peer published.
        if (!master || master->publicKey != identity.value("master_key", ""))
            return ::testing::AssertionFailure() << "our client lists another master key than the peer published";
        return ::testing::AssertionSuccess();
    }

    // `also`: more [user, device id] pairs that get the room key.
    Json strayMessage(const QString& roomId, const char* body, const Json& also = Json::array())
    {
        // The room key is addressed to our own user and device, so that our client can decrypt the
        // text and the test concerns only who sent it. The answer goes through sent() to get the
        // event id.
        return peer_.run({{"command", "send_from_stray_device"}, {"room_id", roomId.toStdString()}, {"body", body},
                          {"user", client().userId().value_or("")}, {"device_id", client().deviceId().value_or("")},
                          {"also", also}});
    }
};

// Three messages, three outcomes: the real device's is unflagged, the one under a made-up device's
// id is readable but marked, and the one under another member's keys is withheld as undecryptable.
TEST_F(AuthenticityDevserverTest, OnlyMessagesFromDevicesTheSenderDoesNotOwnAreMarked)
{
    const QString roomId = encryptedRoomWithPeer("nio-trust", "Phòng xác thực");
    ASSERT_FALSE(roomId.isEmpty());
    const QString real =
        sent(peer_.run({{"command", "send"}, {"room_id", roomId.toStdString()}, {"body", "Từ thiết bị thật"}}));

    // The server lists a device it made up for the peer; a sender that holds
    // keys of its own speaks under that device's id.
    ASSERT_TRUE(testing::inventDevserverDevice(server_.url(), peerId_, "SERVERMADE"));
    testing::awaitTask(client().encryption()->refreshDeviceKeys({peerId_}));
    const auto peerDevices = client().encryption()->machine().devices(peerId_);
    // The device must be in our list under this id. Otherwise the mark below could come from an
    // unknown id instead of from keys that differ from the listed ones.
    ASSERT_TRUE(std::any_of(peerDevices.begin(), peerDevices.end(),
                            [](const auto& device) { return device.deviceId == "SERVERMADE"; }));
    // The stray takes the listed id but has its own keys, so looking the device up by id succeeds
    // while its keys do not match.
    ASSERT_TRUE(testing::ok(peer_.run({{"command", "make_stray_device"}, {"device_id", "SERVERMADE"}})));
    const QString stray = sent(strayMessage(roomId, "Từ thiết bị máy chủ bịa ra"));

    // Keys that another member's device owns.
    const std::string owner = testing::uniqueLocalpart("nio-key-owner");
    const std::optional<std::string> ownerId = testing::registerDevserverAccount(server_.url(), owner, kPeerPassword);
    ASSERT_TRUE(ownerId);
    // This stray replaces the former one as the speaker, so it must be made after the SERVERMADE
    // message has gone out.
    ASSERT_TRUE(testing::ok(peer_.run(
        {{"command", "make_stray_device"}, {"key_owner", *ownerId}, {"password", kPeerPassword}})));
    // Our client has to know the owner's devices to recognise that the sending keys belong to
    // somebody other than the claimed sender.
    testing::awaitTask(client().encryption()->refreshDeviceKeys({*ownerId}));
    const QString forged = sent(strayMessage(roomId, kForgedText));

    ChatDetailController* chat = showRoom(roomId);
    ASSERT_NE(chat, nullptr);
    TimelineListModel& model = *chat->timeline();
    const auto kind = [](const char* wanted) {
        return [wanted](const QVariantMap& bubble) { return bubble.value("kind").toString() == QLatin1String(wanted); };
    };
    // Kind "text" shows that the event has been decrypted; only then does reading its authenticity
    // tell anything.
    ASSERT_TRUE(awaitRow(model, real, kind("text")));
    ASSERT_TRUE(awaitRow(model, stray, kind("text")));
    // The forged event is awaited by its authenticity, since its content stays undecryptable and
    // there is no text to wait for.
    ASSERT_TRUE(awaitRow(model, forged, [](const QVariantMap& bubble) {
        return bubble.value("authenticity").toString() == QLatin1String("senderMismatch");
    }));

    EXPECT_EQ(projected(roomId, real)->authenticity, MessageAuthenticity::unflagged);
    // This verdict marks the message without hiding it: the body is still the one sent.
    EXPECT_EQ(projected(roomId, stray)->authenticity, MessageAuthenticity::notGuaranteed);
    EXPECT_EQ(projected(roomId, stray)->body, QStringLiteral("Từ thiết bị máy chủ bịa ra"));
    const core::TimelineMessage forgery = *projected(roomId, forged);
    // A sender mismatch goes further than a mark: the message keeps the encrypted type and its
    // body does not give away the text.
    EXPECT_EQ(forgery.authenticity, MessageAuthenticity::senderMismatch);
    EXPECT_EQ(forgery.type, core::MessageType::encrypted);
    EXPECT_FALSE(forgery.body.contains(QString::fromUtf8(kForgedText)));
    EXPECT_EQ(model.data(model.index(model.indexOfKey(forged)), TimelineListModel::ContentKindRole).toString(),
              QStringLiteral("undecryptable"));
    // The room list builds a text of its own, so the forged body has to be kept out of the preview
    // as well as the timeline.
    const std::optional<core::RoomInfo> info = rooms().getRoomInfoById(roomId);
    ASSERT_TRUE(info);
    const QString preview = info->lastMessage.value_or(QString());
    EXPECT_FALSE(preview.contains(QString::fromUtf8(kForgedText))) << preview.toStdString();

    QQuickItem* const content = view_.window().contentItem();
    // Each poll grabs the window to have a frame rendered, so that the items counted reflect the
    // model's present state.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            view_.window().grabWindow();
            return tessaly::testing::countShownItems(content, QStringLiteral("authenticityMark")) > 0 &&
                   tessaly::testing::countShownItems(content, QStringLiteral("decryptionFailureBubble")) > 0;
        },
        tessaly::testing::kAwaitCeilingMs));
    // One mark belongs to the stray message and one failure bubble to the forged one; the real
    // message adds to neither. The wait above accepts any count over zero, so that a surplus fails
    // here with its number instead of as a timeout.
    EXPECT_EQ(tessaly::testing::countShownItems(content, QStringLiteral("authenticityMark")), 1);
    EXPECT_EQ(tessaly::testing::countShownItems(content, QStringLiteral("decryptionFailureBubble")), 1);
    tessaly::testing::saveViewShot(view_.window(), QStringLiteral("room_authenticity"));
}

// Anyone the server lets in, or the server itself, can write a message that
// is not encrypted into the encrypted room under a member's name.
TEST_F(AuthenticityDevserverTest, AMessageSentUnencryptedIntoTheRoomIsMarkedInTheRoomListAndTheTimeline)
{
    const QString roomId = encryptedRoomWithPeer("nio-unencrypted", "Phòng mã hoá");
    ASSERT_FALSE(roomId.isEmpty());
    // In the same encrypted room "send" produces an encrypted event and "send_clear" a plain one,
    // both from the peer's account.
    const auto peerSends = [&](const char* command, const char* body) {
        return sent(peer_.run({{"command", command}, {"room_id", roomId.toStdString()}, {"body", body}}));
    };
    // The list's record of the room once it previews that event's text.
    const auto previewOf = [&](const QString& eventId, const QString& text) -> std::optional<core::RoomInfo> {
        std::optional<core::RoomInfo> info;
        // Both id and text must match: the id alone could already point at the event while its
        // text is not there yet, and the text alone could belong to another event.
        const auto shows = [&] { return info && info->lastEventId == eventId && info->lastMessage == text; };
        testing::waitUntil(&rooms(), &core::MatrixRoomService::roomListChanged, [&] {
            info = rooms().getRoomInfoById(roomId);
            return shows();
        });
        // The wait's own result is not used; the condition is checked again, so a timeout gives an
        // empty result instead of the last record read.
        return shows() ? info : std::nullopt;
    };
    // The encrypted message goes first, which leaves the clear one as the room's latest event and
    // thus as its preview.
    const QString sealed = peerSends("send", "Tin nhắn mã hoá");
    const QString clear = peerSends("send_clear", kForgedText);

    // Before the room is opened the list has only what the sync brought.
    std::optional<core::RoomInfo> info = previewOf(clear, QString::fromUtf8(kForgedText));
    ASSERT_TRUE(info);
    // The flag must be right from the list's data alone, before any timeline exists for the room.
    EXPECT_TRUE(info->lastMessageNotEncrypted);

    ChatDetailController* chat = showRoom(roomId);
    ASSERT_NE(chat, nullptr);
    TimelineListModel& model = *chat->timeline();
    ASSERT_TRUE(awaitRow(model, clear, [](const QVariantMap& bubble) {
        return bubble.value("authenticity").toString() == QLatin1String("notEncrypted");
    }));
    // The encrypted row must be decrypted before it is compared, or the absence of the mark would
    // prove nothing.
    ASSERT_TRUE(awaitRow(model, sealed, [](const QVariantMap& bubble) {
        return bubble.value("kind").toString() == QLatin1String("text");
    }));
    const QVariantMap sealedBubble = model.data(model.index(model.indexOfKey(sealed)), TimelineListModel::BubbleRole).toMap();
    // Only the value "notEncrypted" is ruled out here; the test does not settle whether the
    // encrypted message carries some other mark.
    EXPECT_NE(sealedBubble.value("authenticity").toString(), QStringLiteral("notEncrypted"));
    EXPECT_TRUE(sealedBubble.value("encrypted").toBool());
    EXPECT_FALSE(model.data(model.index(model.indexOfKey(clear)), TimelineListModel::BubbleRole)
                     .toMap()
                     .value("encrypted")
                     .toBool());
    EXPECT_EQ(projected(roomId, clear)->body, QString::fromUtf8(kForgedText));
    // The record is read anew, because the earlier one dates from before the room was opened.
    // Opening the timeline must not lose the flag.
    info = rooms().getRoomInfoById(roomId);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->lastMessageNotEncrypted) << "with the timeline open too";

    QQuickItem* const content = view_.window().contentItem();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            view_.window().grabWindow();
            return tessaly::testing::countShownItems(content, QStringLiteral("notEncryptedMark")) > 0;
        },
        tessaly::testing::kAwaitCeilingMs));
    // The room holds two messages from the peer, so a count of one shows that the encrypted one
    // was not marked along with the clear one.
    EXPECT_EQ(tessaly::testing::countShownItems(content, QStringLiteral("notEncryptedMark")), 1);
    tessaly::testing::saveViewShot(view_.window(), QStringLiteral("room_not_encrypted"));

    // An encrypted message after it previews unmarked.
    const QString later = peerSends("send", "Tin nhắn mã hoá sau");
    info = previewOf(later, QStringLiteral("Tin nhắn mã hoá sau"));
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->lastMessageNotEncrypted);
}

// A second listed device of the peer, whose keys the speaker holds: unmarked
// while the peer has no cross-signing identity, marked once the peer's
// identity signs its real device and not this one.
TEST_F(AuthenticityDevserverTest, AListedDeviceItsOwnersIdentityDoesNotSignIsMarked)
{
    const QString roomId = encryptedRoomWithPeer("nio-unsigned", "Phòng thiết bị chưa ký");
    ASSERT_FALSE(roomId.isEmpty());
    // The key owner is the peer itself, so the keys do belong to the claimed sender and there is
    // no sender mismatch. No device id is asked for, so the answer has to supply it.
    const Json made =
        peer_.run({{"command", "make_stray_device"}, {"key_owner", peerId_}, {"password", kPeerPassword}});
    ASSERT_TRUE(testing::ok(made)) << made.dump();
    const std::string listedId = made.value("device_id", "");
    testing::awaitTask(client().encryption()->refreshDeviceKeys({peerId_}));
    const auto peerDevices = client().encryption()->machine().devices(peerId_);
    // The device must be listed before it speaks; an unlisted one would be marked for that reason
    // and not for its missing signature.
    ASSERT_TRUE(std::any_of(peerDevices.begin(), peerDevices.end(),
                            [&](const auto& device) { return device.deviceId == listedId; }));
    const QString beforeIdentity = sent(strayMessage(roomId, "Trước khi có danh tính"));

    ChatDetailController* chat = showRoom(roomId);
    ASSERT_NE(chat, nullptr);
    TimelineListModel& model = *chat->timeline();
    // An absent value and an empty one both read as "", so readAs("") would also match a row that
    // is still undecrypted. Asking for kind "text" as well rules that out.
    const auto readAs = [](const char* authenticity) {
        return [authenticity](const QVariantMap& bubble) {
            return bubble.value("kind").toString() == QLatin1String("text")
                   && bubble.value("authenticity").toString() == QLatin1String(authenticity);
        };
    };
    // The unmarked state is awaited before the identity is published. The same device speaks again
    // afterwards, so the identity is what changes its verdict from "" to "unsignedDevice".
    ASSERT_TRUE(awaitRow(model, beforeIdentity, readAs("")));

    // Our client must hold the identity before the next two messages are sent, since both are
    // judged against it.
    ASSERT_TRUE(publishPeerIdentity());
    const QString real =
        sent(peer_.run({{"command", "send"}, {"room_id", roomId.toStdString()}, {"body", "Từ thiết bị đã ký"}}));
    const QString unsignedDevice = sent(strayMessage(roomId, "Từ thiết bị chủ sở hữu chưa ký"));

    ASSERT_TRUE(awaitRow(model, real, readAs("")));
    ASSERT_TRUE(awaitRow(model, unsignedDevice, readAs("unsignedDevice")));
    EXPECT_EQ(projected(roomId, real)->authenticity, MessageAuthenticity::unflagged);
    const core::TimelineMessage marked = *projected(roomId, unsignedDevice);
    EXPECT_EQ(marked.authenticity, MessageAuthenticity::unsignedDevice);
    // An unsigned device's message is marked but stays readable, as with a device whose keys do
    // not match.
    EXPECT_EQ(marked.body, QStringLiteral("Từ thiết bị chủ sở hữu chưa ký"));

    QQuickItem* const content = view_.window().contentItem();
    // Only the presence of a mark is awaited, with no exact count: the test states nothing about
    // how the message from before the identity is shown afterwards.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            view_.window().grabWindow();
            return tessaly::testing::countShownItems(content, QStringLiteral("authenticityMark")) > 0;
        },
        tessaly::testing::kAwaitCeilingMs));
    tessaly::testing::saveViewShot(view_.window(), QStringLiteral("room_unsigned_device"));
}

// With no message of ours and no explicit key refresh, the peer's first message must still be
// matched to its real device.
TEST_F(AuthenticityDevserverTest, ThePeersFirstMessagesAfterOurJoinAreUnmarked)
{
    // We never send here: nothing but our joining the room makes the peer's devices known.
    const QString roomId = peersRoomWeJoin("nio-host", "Phòng của bạn");
    ASSERT_FALSE(roomId.isEmpty());
    const QString first =
        sent(peer_.run({{"command", "send"}, {"room_id", roomId.toStdString()}, {"body", "Lời đầu tiên"}}));

    ChatDetailController* chat = showRoom(roomId);
    ASSERT_NE(chat, nullptr);
    // Text and empty authenticity are tested together, because a row not yet decrypted could also
    // have an empty authenticity.
    EXPECT_TRUE(awaitRow(*chat->timeline(), first, [](const QVariantMap& bubble) {
        return bubble.value("kind").toString() == QLatin1String("text") && bubble.value("authenticity").toString().isEmpty();
    }));
    EXPECT_EQ(projected(roomId, first)->authenticity, MessageAuthenticity::unflagged);
}

// Two unlisted devices each send a message and one is listed later. The open timeline must clear
// that message's mark and leave the other's in place.
TEST_F(AuthenticityDevserverTest, ADeviceListedAfterItsMessageWasShownClearsOnlyThatMessagesMark)
{
    const QString roomId = encryptedRoomWithPeer("nio-late", "Danh sách muộn");
    ASSERT_FALSE(roomId.isEmpty());
    // STRANGER is made and speaks before LATECOMER exists. The order matters twice: for who sends
    // each message, and because the later announcement takes no id and concerns the stray made
    // last.
    ASSERT_TRUE(testing::ok(peer_.run({{"command", "make_stray_device"}, {"device_id", "STRANGER"}})));
    const QString stranger = sent(strayMessage(roomId, "Từ thiết bị không ai khai báo"));
    ASSERT_TRUE(testing::ok(peer_.run({{"command", "make_stray_device"}, {"device_id", "LATECOMER"}})));
    const QString late = sent(strayMessage(roomId, "Từ thiết bị khai báo sau"));

    ChatDetailController* chat = showRoom(roomId);
    ASSERT_NE(chat, nullptr);
    TimelineListModel& model = *chat->timeline();
    const auto marked = [](const char* wanted) {
        return [wanted](const QVariantMap& bubble) {
            return bubble.value("kind").toString() == QLatin1String("text")
                   && bubble.value("authenticity").toString() == QLatin1String(wanted);
        };
    };
    // Both marks must have been seen before the device is announced, or the empty authenticity
    // checked later would not show that a mark was cleared.
    ASSERT_TRUE(awaitRow(model, stranger, marked("notGuaranteed")));
    ASSERT_TRUE(awaitRow(model, late, marked("notGuaranteed")));

    // The server lists the device only now, with the keys its message came under.
    ASSERT_TRUE(testing::ok(peer_.run({{"command", "announce_stray_device"}, {"password", kPeerPassword}})));
    // No key refresh is requested here: the shown row has to change by itself when the device list
    // does.
    EXPECT_TRUE(awaitRow(model, late, marked("")));
    EXPECT_EQ(projected(roomId, late)->authenticity, MessageAuthenticity::unflagged);
    // The stranger's row is read only after the other has cleared, when the new device list has
    // demonstrably taken effect.
    EXPECT_EQ(model.data(model.index(model.indexOfKey(stranger)), TimelineListModel::BubbleRole)
                  .toMap()
                  .value("authenticity")
                  .toString(),
              QStringLiteral("notGuaranteed"));
    EXPECT_EQ(projected(roomId, stranger)->authenticity, MessageAuthenticity::notGuaranteed);

    QQuickItem* const content = view_.window().contentItem();
    // The wait is for exactly one mark, since the view may still draw both. Waiting for more than
    // zero would succeed at once on the old count of two.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            view_.window().grabWindow();
            return tessaly::testing::countShownItems(content, QStringLiteral("authenticityMark")) == 1;
        },
        tessaly::testing::kAwaitCeilingMs));
    tessaly::testing::saveViewShot(view_.window(), QStringLiteral("room_late_device_list"));
}

// An edit is encrypted under a session whose key reached us only through the backup. It can be
// decrypted, yet it must not replace the original text; the row reports an unconfirmed edit
// instead, and a genuine edit still applies later.
TEST_F(AuthenticityDevserverTest, AnEditUnderAKeyTheServerPutInOurBackupRewritesNothing)
{
    const QString roomId = encryptedRoomWithPeer("nio-edit", "Phòng sửa tin");
    ASSERT_FALSE(roomId.isEmpty());
    const std::string room = roomId.toStdString();
    // The peer's device is known, so that its own messages read as from it.
    testing::awaitTask(client().encryption()->refreshDeviceKeys({peerId_}));
    testing::awaitTask(client().encryption()->createBackup());
    // The version and public key are needed below to write an entry into this backup as the server
    // could.
    const Json backup = testing::awaitTask(client().api()->getBackupVersion());
    const QString original = sent(peer_.run({{"command", "send"}, {"room_id", room}, {"body", "111-222"}}));
    const auto preview = [&] { return rooms().getRoomInfoById(roomId).value_or(core::RoomInfo()).lastMessage; };
    // Waits until the event is in our database. The preview checks that follow expect no change,
    // and would pass trivially if the edit had not yet arrived.
    const auto stored = [&](const std::string& eventId) {
        return testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                  [&] { return client().database().event(room, eventId).has_value(); });
    };
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return preview() == QStringLiteral("111-222"); }));
    // Builds a replacement for the original message. For edit("999-000") the fallback body is "*
    // 999-000", the new content's body is "999-000", and the relation names the original's event
    // id.
    const auto edit = [&](const std::string& body) {
        return Json{{"msgtype", "m.text"},
                    {"body", "* " + body},
                    {"m.new_content", {{"msgtype", "m.text"}, {"body", body}}},
                    {"m.relates_to", {{"rel_type", "m.replace"}, {"event_id", original.toStdString()}}}};
    };

    // The server writes an edit under a session of its own, naming the peer's
    // device, and puts the session's key in our backup, whose public key it holds.
    const Json forged = peer_.run({{"command", "send_in_unshared_session"}, {"room_id", room}, {"content", edit("999-000")}});
    ASSERT_TRUE(testing::ok(forged)) << forged.dump();
    // Sealed still, it stands for nothing in the list.
    ASSERT_TRUE(stored(forged.at("event_id").get<std::string>()));
    EXPECT_EQ(preview(), QStringLiteral("111-222"));
    // The sender key and the claimed ed25519 key are taken from the peer's answer, so the entry
    // itself names the peer's device as the session's origin.
    const Json roomKey{{"algorithm", "m.megolm.v1.aes-sha2"},
                       {"forwarding_curve25519_key_chain", Json::array()},
                       {"sender_key", forged.at("curve25519")},
                       {"sender_claimed_keys", {{"ed25519", forged.at("ed25519")}}},
                       {"session_key", forged.at("session_key")}};
    const auto session = forged.at("session_id").get<std::string>();
    // Encrypting the session data takes only the backup's public key. That we can decrypt an entry
    // therefore says nothing about who wrote it, and neither does the `is_verified` value it
    // carries.
    const Json entry{{"first_message_index", 0},
                     {"forwarded_count", 0},
                     {"is_verified", true},
                     {"session_data", platform::matrix::crypto::encryptBackupSessionData(
                                          backup.at("auth_data").at("public_key").get<std::string>(), roomKey)}};
    // The upload nests as rooms, room id, sessions, session id, entry.
    testing::awaitTask(client().api()->putBackupKeys(backup.at("version").get<std::string>(),
                                                     Json{{"rooms", {{room, {{"sessions", {{session, entry}}}}}}}}));
    // The restore must succeed: with the key missing, the edit would leave the text alone merely
    // because it could not be read.
    ASSERT_TRUE(testing::awaitTask(client().encryption()->restoreRoomKey(room, session)));
    // Under the key now held the next such edit reads at once, and the list keeps the message's own text.
    const Json again = peer_.run({{"command", "send_in_unshared_session"},
                                  {"room_id", room},
                                  {"content", edit("888-000")},
                                  {"same_session", true}});
    ASSERT_TRUE(testing::ok(again)) << again.dump();
    // The second edit has to be stored before the preview is checked, for this time its key is
    // already held when it arrives.
    ASSERT_TRUE(stored(again.at("event_id").get<std::string>()));
    EXPECT_EQ(preview(), QStringLiteral("111-222"));

    ChatDetailController* chat = showRoom(roomId);
    ASSERT_NE(chat, nullptr);
    TimelineListModel& model = *chat->timeline();
    ASSERT_TRUE(awaitRow(model, original, [](const QVariantMap& bubble) { return bubble.value("editNotConfirmed").toBool(); }));
    // Looks the row up on every call, so the same helper gives the original text now and the
    // edited text after the peer's own edit.
    const auto body = [&] {
        return model.data(model.index(model.indexOfKey(original)), TimelineListModel::BodyRole).toString();
    };
    EXPECT_EQ(body(), QStringLiteral("111-222"));
    // The refused edit must not make the message look edited either; the row's sole sign of it is
    // `editNotConfirmed`.
    EXPECT_FALSE(model.data(model.index(model.indexOfKey(original)), TimelineListModel::EditedRole).toBool());
    EXPECT_EQ(preview(), QStringLiteral("111-222"));
    QQuickItem* const content = view_.window().contentItem();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            view_.window().grabWindow();
            return tessaly::testing::countShownItems(content, QStringLiteral("editNotConfirmedLine")) > 0;
        },
        tessaly::testing::kAwaitCeilingMs));
    // Two edits were refused, 999-000 and 888-000, but the message shows a single line for both.
    EXPECT_EQ(tessaly::testing::countShownItems(content, QStringLiteral("editNotConfirmedLine")), 1);
    tessaly::testing::saveViewShot(view_.window(), QStringLiteral("room_edit_not_confirmed"));

    // The peer's own edit, from its device, applies; the one that could not be confirmed is still told.
    sent(peer_.run({{"command", "send_event"}, {"room_id", room}, {"type", "m.room.message"}, {"content", edit("111-333")}}));
    // The predicate ignores the bubble it is given and reads the body instead, waiting for 111-222
    // to become 111-333.
    ASSERT_TRUE(awaitRow(model, original, [&](const QVariantMap&) { return body() == QStringLiteral("111-333"); }));
    const QVariantMap bubble = model.data(model.index(model.indexOfKey(original)), TimelineListModel::BubbleRole).toMap();
    // A confirmed edit does not wipe out the notice: the row is now both edited and still flagged
    // for the refused ones.
    EXPECT_TRUE(bubble.value("editNotConfirmed").toBool());
    EXPECT_TRUE(model.data(model.index(model.indexOfKey(original)), TimelineListModel::EditedRole).toBool());
    EXPECT_EQ(preview(), QStringLiteral("111-333"));
}

// The counterpart of the unencrypted message in an encrypted room: plain text is expected here, so
// the same kind of event gets no mark.
TEST_F(AuthenticityDevserverTest, AClearRoomsMessagesCarryNoMark)
{
    const QString roomId = roomWithPeer("nio-clear", "Phòng không mã hoá", false);
    ASSERT_FALSE(roomId.isEmpty());
    const QString clear =
        sent(peer_.run({{"command", "send"}, {"room_id", roomId.toStdString()}, {"body", "Tin nhắn rõ"}}));
    ChatDetailController* chat = showRoom(roomId);
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(awaitRow(*chat->timeline(), clear, [](const QVariantMap& bubble) {
        return bubble.value("kind").toString() == QLatin1String("text");
    }));
    const std::optional<core::TimelineMessage> message = projected(roomId, clear);
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->isEncrypted);
    // `isEncrypted` and the authenticity are separate answers: a message can be unencrypted and
    // unflagged when its room is not encrypted.
    EXPECT_EQ(message->authenticity, MessageAuthenticity::unflagged);
    EXPECT_EQ(chat->timeline()->data(chat->timeline()->index(chat->timeline()->indexOfKey(clear)),
                                     TimelineListModel::BubbleRole)
                  .toMap()
                  .value("authenticity")
                  .toString(),
              QString());
}

// A third member, a matrix-js-sdk client with the Rust crypto, reads the same
// events; its shields are the reference our marks are held against.
class AuthenticityBesideJsSdkTest : public AuthenticityDevserverTest {
protected:
    void SetUp() override
    {
        // The check comes before the base SetUp, so that a machine without the js-sdk peer skips
        // the test without starting the rest. GTEST_SKIP returns from this function at once.
        if (const auto reason = testing::peerUnavailable(testing::PeerProgram::jsSdk))
            GTEST_SKIP() << *reason;
        AuthenticityDevserverTest::SetUp();
    }

    // The js-sdk member of the room, joined once the matrix-nio peer has
    // read a message of it; its device id.
    std::string joinJsPeer(const QString& roomId)
    {
        const std::string user = testing::uniqueLocalpart("js-trust");
        const std::optional<std::string> id = testing::registerDevserverAccount(server_.url(), user, kPeerPassword);
        EXPECT_TRUE(id);
        jsId_ = id.value_or("");
        const Json login = js_.run({{"command", "login"}, {"url", server_.url().toString().toStdString()},
                                    {"user", user}, {"password", kPeerPassword}});
        EXPECT_TRUE(testing::ok(login));
        awaitTask(client().api()->invite(roomId.toStdString(), jsId_));
        // Each step needs the one before, and && stops at the first failure. The nio peer must
        // have read the js member's message and know its one device before the test goes on, as
        // that device is later to receive room keys.
        const bool joined =
            testing::ok(js_.run({{"command", "join"}, {"room_id", roomId.toStdString()}}))
            && testing::ok(js_.run({{"command", "send"}, {"room_id", roomId.toStdString()}, {"body", "Chào cả nhà"}}))
            && testing::ok(peer_.run({{"command", "expect"}, {"room_id", roomId.toStdString()}, {"sender", jsId_},
                                      {"body", "Chào cả nhà"}, {"timeout", testing::kAwaitCeilingSeconds}}))
            && testing::ok(peer_.run({{"command", "await_devices"}, {"user", jsId_}, {"count", 1},
                                      {"timeout", testing::kAwaitCeilingSeconds}}));
        EXPECT_TRUE(joined);
        return login.value("device_id", "");
    }

    // Filled by joinJsPeer and empty until then; the test uses it to address room keys to the js
    // member.
    std::string jsId_;
    testing::E2eePeer js_{testing::PeerProgram::jsSdk};
};

// Sends four messages, each with a different standing, and compares for every one our mark and the
// js-sdk's shield with the expected pair.
TEST_F(AuthenticityBesideJsSdkTest, OurMarksAgreeWithTheJsSdksShields)
{
    const QString roomId = encryptedRoomWithPeer("nio-agree", "Phòng đối chiếu");
    ASSERT_FALSE(roomId.isEmpty());
    testing::awaitTask(client().encryption()->refreshDeviceKeys({peerId_}));
    const auto nioDevices = client().encryption()->machine().devices(peerId_);
    // This must run before any stray or made-up device is added: with exactly one device listed,
    // the front one is the peer's real device.
    ASSERT_EQ(nioDevices.size(), 1u);
    const std::string nioDevice = nioDevices.front().deviceId;
    const std::string jsDevice = joinJsPeer(roomId);
    ASSERT_FALSE(jsDevice.empty());
    // A list with one pair of user and device id. With it the stray messages' room keys go to the
    // js client as well as ours, so that both can read them.
    const Json toJsToo = Json::array({Json::array({jsId_, jsDevice})});

    struct Case {
        const char* name;
        const char* body;
        QString eventId;
        const char* ours; // the bubble's authenticity
        bool encrypted;
        const char* js; // the js-sdk's shield, "colour/reason"
    };
    // The event ids are filled in as the messages are sent, by index, so the order of the entries
    // must match the assignments below.
    std::vector<Case> cases = {
        {"real device", "Từ thiết bị thật", {}, "", true, "NONE/null"},
        {"clear", "Gửi không mã hoá", {}, "notEncrypted", false, "null/null"},
        {"made-up device", "Từ thiết bị máy chủ bịa ra", {}, "notGuaranteed", true, "RED/UNKNOWN_DEVICE"},
        {"unsigned device", "Từ thiết bị chủ sở hữu chưa ký", {}, "unsignedDevice", true, "RED/UNSIGNED_DEVICE"},
    };
    const auto peerSends = [&](const char* command, const char* body) {
        return sent(peer_.run({{"command", command}, {"room_id", roomId.toStdString()}, {"body", body}}));
    };
    cases[0].eventId = peerSends("send", cases[0].body);
    cases[1].eventId = peerSends("send_clear", cases[1].body);

    ASSERT_TRUE(testing::inventDevserverDevice(server_.url(), peerId_, "SERVERMADE"));
    testing::awaitTask(client().encryption()->refreshDeviceKeys({peerId_}));
    ASSERT_TRUE(testing::ok(peer_.run({{"command", "make_stray_device"}, {"device_id", "SERVERMADE"}})));
    cases[2].eventId = sent(strayMessage(roomId, cases[2].body, toJsToo));

    // A listed device, then an identity that signs only the real one; both
    // readers know the identity before the device speaks.
    ASSERT_TRUE(testing::ok(
        peer_.run({{"command", "make_stray_device"}, {"key_owner", peerId_}, {"password", kPeerPassword}})));
    ASSERT_TRUE(publishPeerIdentity());
    // publishPeerIdentity settles our client's view only. The js client has to see the real device
    // signed by its owner too, or it could judge the last message without the identity.
    ASSERT_TRUE(testing::ok(js_.run({{"command", "await_signed_by_owner"}, {"user", peerId_},
                                     {"device_id", nioDevice}, {"timeout", testing::kAwaitCeilingSeconds}})));
    cases[3].eventId = sent(strayMessage(roomId, cases[3].body, toJsToo));

    ChatDetailController* chat = showRoom(roomId);
    ASSERT_NE(chat, nullptr);
    TimelineListModel& model = *chat->timeline();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The result is kept rather than asserted at once, so that both clients' readings are
        // printed even when our row never reaches the expected state.
        const bool settled = awaitRow(model, each.eventId, [&](const QVariantMap& bubble) {
            return bubble.value("kind").toString() == QLatin1String("text")
                   && bubble.value("authenticity").toString() == QLatin1String(each.ours)
                   && bubble.value("encrypted").toBool() == each.encrypted;
        });
        const QVariantMap bubble =
            model.data(model.index(model.indexOfKey(each.eventId)), TimelineListModel::BubbleRole).toMap();
        // The js client finds the message by sender and body, not by event id, so the four bodies
        // must differ from one another.
        const Json shield = js_.run({{"command", "shield"}, {"room_id", roomId.toStdString()}, {"sender", peerId_},
                                     {"body", each.body}, {"timeout", testing::kAwaitCeilingSeconds}});
        ASSERT_TRUE(testing::ok(shield));
        // A colour or reason that is not a string becomes the word null. The real device's message
        // thus reads "NONE/null" and the clear one, which has neither, "null/null".
        const auto named = [&](const char* key) {
            return shield[key].is_string() ? shield[key].get<std::string>() : std::string("null");
        };
        const std::string theirs = named("colour") + "/" + named("reason");
        const QString ours = bubble.value("authenticity").toString();
        std::cout << each.name << ": ours=" << (ours.isEmpty() ? "none" : ours.toStdString())
                  << (bubble.value("encrypted").toBool() ? "" : " (clear)") << " js=" << theirs
                  << (shield.value("encrypted", false) ? "" : " (clear)") << std::endl;
        EXPECT_TRUE(settled) << "ours: " << ours.toStdString();
        // The default is the opposite of what is expected, so an answer without this field fails:
        // for an encrypted case it yields false against true.
        EXPECT_EQ(shield.value("encrypted", !each.encrypted), each.encrypted);
        EXPECT_EQ(theirs, each.js);
    }
}

} // namespace
} // namespace tessaly::features::chat

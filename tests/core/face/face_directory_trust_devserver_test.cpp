// What the directory room cannot be made to do on the development
// homeserver: name an attacker on a colleague's face, or report a withdrawal
// done while its templates are still there.
#include "core/stores/draft_storage.h"
#include "core/face/face_directory_exception.h"
#include "core/face/face_tag_service.h"
#include "core/face/matrix_face_directory_backend.h"
#include "platform/matrix/matrix_store.h"
#include "tests/core/face/face_directory_accounts.h"
#include "tests/core/face/face_template_forgery.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/next_signal.h"

#include <QDeadlineTimer>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::MatrixClient;
using testing::awaitTask;

// Runs the face tagging service and the room backend against a local Matrix test server, then
// checks what reached the room, the account data and the vault. The first test has four accounts
// publish templates and reads the directory that a sync leaves in the vault. The second has the
// server refuse chosen requests during a withdrawal, and expects the debt to stay in the vault
// until maintain() settles it. The service writes the fixture's vault and the tests read it
// directly. Room state arrives only through a client's sync, so the tests wait on synced before
// they rely on it.
const QString kNotWithdrawn = QStringLiteral("Đã xoá dữ liệu trên máy, nhưng chưa thu hồi xong trên máy chủ (");

class FaceDirectoryTrustTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping or failing here also keeps the test body from running, so the bodies can assume
        // a server that answers and accepts scripted refusals.
        if (server_.external())
            GTEST_SKIP() << "needs the devserver's refusals";
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
    }

    // The account's face tagging over this test's vault.
    std::unique_ptr<FaceTagService> faceTagging(const FaceDirectoryAccount& account)
    {
        MatrixClient* client = account.client.get();
        // The factory holds the bare client pointer, so the account has to outlive the service.
        // The tests declare the account first, which destroys it last.
        return std::make_unique<FaceTagService>(
            QString::fromStdString(account.userId), vault_, nullptr,
            [client] { return std::make_unique<MatrixFaceDirectoryBackend>(client); });
    }

    // The room's events as the account reads them, once `done` holds for
    // them, read again after each of its syncs.
    using EventsTest = std::function<bool(const std::vector<FaceDirectoryEvent>&)>;
    // Returns the last read even when the ceiling passes with `done` still false, so a caller has
    // to check the condition again on the result.
    static std::vector<FaceDirectoryEvent> eventsWhen(const FaceDirectoryAccount& account, const QString& roomId,
                                                      const EventsTest& done)
    {
        MatrixFaceDirectoryBackend backend(account.client.get());
        const QDeadlineTimer ceiling(testing::kAwaitCeiling);
        for (;;) {
            std::vector<FaceDirectoryEvent> events = awaitTask(backend.loadEvents(roomId));
            // The events are tested before the deadline, so at least one read happens and a late
            // success still counts.
            if (done(events) || ceiling.hasExpired())
                return events;
            testing::waitUntil(account.client.get(), &MatrixClient::synced, [] { return true; });
        }
    }

    testing::TestHomeserver server_;
    testing::TemporaryPreferences preferences_;
    testing::InMemorySecureStorage secure_;
    // Built from secure_, which must therefore stay declared above it: members are initialised in
    // declaration order.
    std::shared_ptr<EncryptedJsonVault> vault_ = std::make_shared<EncryptedJsonVault>(
        QStringLiteral("face_tag"), std::make_shared<PreferenceDraftStorage>(), SecureDraftKeys(secure_));
};

// A redacted template does not count, so the same check tells a published template from one that
// was taken back.
bool hasTemplateOf(const std::vector<FaceDirectoryEvent>& events, const QString& sender)
{
    return std::any_of(events.begin(), events.end(), [&](const FaceDirectoryEvent& event) {
        return event.sender == sender && event.type == QLatin1String(kFaceTemplateEventType) && !event.redacted;
    });
}

TEST_F(FaceDirectoryTrustTest, OversizedTemplatesInTheRoomNeverOutscoreTheColleague)
{
    const ForgeryScene scene = ForgeryScene::make(3);
    const std::unique_ptr<FaceDirectoryAccount> ann = signInToFaceDirectory(server_, "face-viewer");
    const std::unique_ptr<FaceTagService> tags = faceTagging(*ann);
    // Enabling brings ann into the directory room, and the publishers below must end up in that
    // same room.
    awaitTask(tags->enable({faceAxis(0)}));
    const QString roomId = MatrixFaceDirectoryBackend(ann->client.get()).joinedRoomId().value_or(QString());
    ASSERT_FALSE(roomId.isEmpty());

    // The last two members have defaults, so each row below gives only the prefix, the vector and
    // the flag; the loop fills in the rest after signing in.
    struct Publisher {
        const char* prefix;
        FaceVector vector;
        // Whose face the content claims it is, when not the sender's.
        bool namesTheColleague;
        std::unique_ptr<FaceDirectoryAccount> account = nullptr;
        QString eventId = {};
    };
    std::vector<Publisher> publishers;
    // The honest colleague must stay first: idOf(0) stands for them in the checks, and the
    // impostor's content copies the user id of front(), whose account has to be signed in by then.
    publishers.push_back({"face-colleague", scene.colleague, false});
    // Where a score is a plain dot product it grows with the length of the vector: a similarity of
    // 0.4 would become 400,000 at length 10^6 and beat any unit vector.
    publishers.push_back({"face-scaled", scaledFaceVector(scene.colleague, 1e6), false});
    publishers.push_back({"face-random", scaledFaceVector(scene.stranger, 1e6), false});
    // An ordinary vector from another scene, so only the name in its content is false.
    publishers.push_back({"face-impostor", ForgeryScene::make(4).colleague, true});
    // They join after ann, so that she reads what they send.
    for (Publisher& publisher : publishers) {
        publisher.account = signInToFaceDirectory(server_, publisher.prefix);
        MatrixFaceDirectoryBackend backend(publisher.account->client.get());
        // Each account must find ann's room and not open a second one, or she would never read its
        // template.
        ASSERT_EQ(awaitTask(backend.joinOrCreate()), roomId);
        Json content = faceTemplateOf({publisher.vector});
        if (publisher.namesTheColleague)
            content["user_id"] = publishers.front().account->userId;
        publisher.eventId = awaitTask(backend.send(roomId, kFaceTemplateEventType, content)).value_or(QString());
        ASSERT_FALSE(publisher.eventId.isEmpty()) << publisher.prefix;
    }
    const auto idOf = [&](std::size_t index) { return QString::fromStdString(publishers[index].account->userId); };
    // In her store first: a read of the room while the event arrives can miss it.
    ASSERT_TRUE(testing::waitUntil(ann->client.get(), &MatrixClient::synced, [&] {
        return std::all_of(publishers.begin(), publishers.end(), [&](const Publisher& publisher) {
            return ann->client->database().event(roomId.toStdString(), publisher.eventId.toStdString()).has_value();
        });
    }));
    const std::vector<FaceDirectoryEvent> seen = eventsWhen(*ann, roomId, [&](const auto& events) {
        return std::all_of(publishers.begin(), publishers.end(), [&](const Publisher& publisher) {
            return hasTemplateOf(events, QString::fromStdString(publisher.account->userId));
        });
    });
    // eventsWhen may have given up at its ceiling; this names the publisher whose template is
    // missing.
    for (std::size_t index = 0; index < publishers.size(); ++index)
        ASSERT_TRUE(hasTemplateOf(seen, idOf(index))) << publishers[index].prefix;

    // Built from the room, stored, and read back from the cache.
    awaitTask(tags->sync());
    const FaceDirectory cached =
        FaceTagEntry::from(awaitTask(vault_->read(QString::fromStdString(ann->userId)))).directory();
    ASSERT_TRUE(cached.contains(idOf(0)));
    // The impostor's event names the colleague too. The colleague's own event id shows that it did
    // not replace their entry.
    EXPECT_EQ(cached.at(idOf(0)).eventId, publishers[0].eventId);
    // The overlong templates leave no entry at all; they are not shortened and kept.
    EXPECT_FALSE(cached.contains(idOf(1)));
    EXPECT_FALSE(cached.contains(idOf(2)));
    // The impostor stays in the directory, but under the id that sent the event and not under the
    // one in its content.
    ASSERT_TRUE(cached.contains(idOf(3)));
    EXPECT_EQ(cached.at(idOf(3)).userId, idOf(3));
    // Every face of the scene must still go to the colleague with the impostor's entry present.
    EXPECT_EQ(scene.winsOf(idOf(0), cached), int(scene.faces.size()));
}

TEST_F(FaceDirectoryTrustTest, AWithdrawalTheServerDidNotCompleteStaysOwedUntilTheUpkeepFinishesIt)
{
    struct Case {
        const char* name;
        // The requests the server turns down, and how.
        std::string path;
        // What the server answers: an error code and HTTP status, with an optional retry delay and
        // an optional number of requests to refuse.
        Json refusal;
        // Whether the withdrawal fails and is left to the upkeep.
        bool fails;
        // The device was offline while the room moved on by more than a
        // sync brings, so its history comes from the server.
        bool afterAGap = false;
    };
    // Without a count the refusal holds until it is cleared, so retrying cannot help and the
    // withdrawal fails. With a count of 1 the retry after 50 ms gets through, and withdraw() must
    // finish without an error.
    const std::vector<Case> cases{
        {"history unreadable", "/messages", {{"errcode", "M_UNKNOWN"}, {"status", 500}}, true, true},
        {"redaction refused", "/redact/", {{"errcode", "M_UNKNOWN"}, {"status", 500}}, true},
        {"rate limited throughout",
         "/redact/",
         {{"errcode", "M_LIMIT_EXCEEDED"}, {"status", 429}, {"retry_after_ms", 20}},
         true},
        {"rate limited once",
         "/redact/",
         {{"errcode", "M_LIMIT_EXCEEDED"}, {"status", 429}, {"retry_after_ms", 50}, {"count", 1}},
         false},
    };
    const std::unique_ptr<FaceDirectoryAccount> bob = signInToFaceDirectory(server_, "face-chatter");
    const std::unique_ptr<FaceDirectoryAccount> ann = signInToFaceDirectory(server_, "face-withdrawer");
    const QString annId = QString::fromStdString(ann->userId);
    MatrixClient* client = ann->client.get();
    const std::unique_ptr<FaceTagService> tags = faceTagging(*ann);
    MatrixFaceDirectoryBackend room(client);
    // Asks the server and not the client's own store; a missing status reads as an empty string.
    const auto consentStatus = [&] {
        return awaitTask(client->api()->accountData(ann->userId, kFaceConsentMetaType)).value("status", "");
    };
    // Counts the room's events from ann by type, as the server holds them, so comparing two calls
    // shows exactly what was sent in between.
    const auto sentByAnn = [&](const QString& roomId) {
        std::map<std::string, int> counts;
        for (const Json& event : serverRoomEvents(*client, roomId)) {
            if (event.value("sender", std::string()) == ann->userId)
                ++counts[event.value("type", std::string())];
        }
        return counts;
    };

    // The cases share one service and one vault: each ends withdrawn, and the next enables again
    // from there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        awaitTask(tags->enable({faceAxis(0)}));
        const QString roomId = room.joinedRoomId().value_or(QString());
        ASSERT_FALSE(roomId.isEmpty());
        const auto published = [&](const std::vector<FaceDirectoryEvent>& events) {
            return hasTemplateOf(events, annId);
        };
        // Her own template has to come back through sync before the refusals start, so that there
        // is a known template to withdraw.
        ASSERT_TRUE(published(eventsWhen(*ann, roomId, published)));
        ASSERT_EQ(consentStatus(), "granted");
        if (c.afterAGap) {
            ASSERT_EQ(awaitTask(MatrixFaceDirectoryBackend(bob->client.get()).joinOrCreate()), roomId);
            // Stopped before bob writes; otherwise the messages would arrive in small syncs and
            // leave no gap.
            awaitTask(client->abortSync());
            for (int message = 0; message < 12; ++message) {
                // Each message needs its own transaction id, since a Matrix server treats a
                // repeated id as the same send.
                awaitTask(bob->client->api()->sendMessageEvent(roomId.toStdString(), "m.room.message",
                                                               "gap-" + std::to_string(message),
                                                               {{"msgtype", "m.text"}, {"body", "…"}}));
            }
            client->ensureSyncing();
            // A stored previous-batch token shows that the sync left older history out, which is
            // then fetched through /messages, the path this case refuses.
            ASSERT_TRUE(testing::waitUntil(client, &MatrixClient::synced, [&] {
                return client->database().prevBatch(roomId.toStdString()).has_value();
            }));
        }
        std::map<std::string, int> before = sentByAnn(roomId);

        // In force for withdraw() alone. They are cleared before any check, so the upkeep below
        // meets a server that answers normally.
        testing::refuseDevserverRequests(server_.url(), c.path, c.refusal);
        QString failure;
        try {
            awaitTask(tags->withdraw());
        } catch (const FaceDirectoryException& error) {
            failure = error.message();
        }
        testing::clearDevserverRefusals(server_.url());
        if (c.fails) {
            // The message says in Vietnamese that the data on the device is deleted but the
            // withdrawal on the server is not finished; the reason follows the open bracket.
            EXPECT_TRUE(failure.startsWith(kNotWithdrawn)) << failure.toStdString();
            EXPECT_TRUE(failure.contains(QString::fromStdString(c.refusal["errcode"].get<std::string>())))
                << failure.toStdString();
            // Nothing reached the room, which is still joined, and the grant stands.
            const FaceTagEntry owed = FaceTagEntry::from(awaitTask(vault_->read(annId)));
            // The debt is in the vault, not just in the service's memory.
            EXPECT_TRUE(owed.pendingWithdrawal());
            // Equal counts rule out a half-done withdrawal, such as a notice sent while the
            // template is still readable.
            EXPECT_EQ(sentByAnn(roomId), before);
            EXPECT_TRUE(awaitTask(room.joinedMembers(roomId)).contains(annId));
            EXPECT_EQ(consentStatus(), "granted");
            // With the refusals gone, one upkeep pass completes the withdrawal and reports the
            // feature as off.
            EXPECT_EQ(awaitTask(tags->maintain()).status, FaceConsentStatus::off);
        } else {
            EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        }

        // Done in full: the template redacted, the withdrawal sent, the room left, the grant revoked.
        EXPECT_EQ(awaitTask(vault_->read(annId)), std::nullopt);
        EXPECT_EQ(consentStatus(), "revoked");
        std::map<std::string, int> after = sentByAnn(roomId);
        // Exactly one more: neither the refused attempt nor a retry may leave a second redaction.
        // Indexing the maps with [] makes an absent type count as 0, which is why they are not
        // const.
        EXPECT_EQ(after["m.room.redaction"], before["m.room.redaction"] + 1);
        // The withdrawal notice is sent encrypted, so the server shows only the encrypted type.
        EXPECT_EQ(after["m.room.encrypted"], before["m.room.encrypted"] + 1);
        // The client learns that it has left from a later sync, so this is waited for.
        EXPECT_TRUE(testing::waitUntil(client, &MatrixClient::synced, [&] {
            return client->getRoomById(roomId.toStdString())->membership() == "leave";
        }));
    }
}

} // namespace
} // namespace tessaly::core

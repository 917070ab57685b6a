/*
 * Runs the face tag service through consent, publishing, withdrawal, suggestions and enrolment,
 * against a fake account and a clock moved by hand. The fixture builds two services, each with its
 * own vault, over one shared account, so what one device writes there the other finds on its next
 * load. A test moves the clock or flips a connection flag, awaits a service call, then compares
 * the returned state, the stored vault entry and what reached the account. The last two tests go
 * through the notifier, whose first load is asynchronous and has to be waited for.
 */
#include "core/face/face_tag_service.h"

#include "core/face/face_tag_providers.h"

#include "core/utils/debug_console.h"
#include "tests/core/face/face_tag_fakes.h"
#include "tests/core/stores/encrypted_store_fixture.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using tessaly::testing::awaitTask;
using fakes::FakeFaceAccount;
using fakes::FakeFaceBackend;
using fakes::ScriptedFaceEngine;
using fakes::scriptedPhoto;
using fakes::unitVector;

const QString kAn = QStringLiteral("@an:hs1.example");
const QString kBinh = QStringLiteral("@binh:hs1.example");
// A local time without a zone, which is why the account data texts below can spell out 09:00 on
// any machine.
const QDateTime kAgreed(QDate(2026, 12, 1), QTime(9, 0));
constexpr qint64 kDay = 24 * 3600;

// Takes fractions to land just beside a limit: 334.99 days is 864 seconds short of day 335.
QDateTime daysAfterAgreement(double days)
{
    return kAgreed.addSecs(static_cast<qint64>(days * kDay));
}

TEST(FaceConsentRecordTest, StatusFollowsTheAgreementsAgeAndThePurgeComesThirtyDaysAfterTheExpiry)
{
    const FaceConsentRecord record = FaceConsentRecord::granted(kAgreed);
    EXPECT_EQ(record.version, QStringLiteral("2026-11-01"));
    // 365 days of 86,400 seconds.
    EXPECT_EQ(kAgreed.secsTo(record.expiresAt), 31'536'000);
    // The limits are tried on both sides. Renewal is due from day 335 on and expiry starts at day
    // 365 itself, but the purge needs more than 395 days: at exactly 395 it is still false.
    const struct {
        double days;
        FaceConsentStatus status;
        bool purge;
    } cases[] = {
        {0, FaceConsentStatus::active, false},          {334.99, FaceConsentStatus::active, false},
        {335, FaceConsentStatus::renewalDue, false},    {364.99, FaceConsentStatus::renewalDue, false},
        {365, FaceConsentStatus::expired, false},       {395, FaceConsentStatus::expired, false},
        {395.01, FaceConsentStatus::expired, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(record.statusAt(daysAfterAgreement(c.days)), c.status) << c.days;
        EXPECT_EQ(record.mustPurgeAt(daysAfterAgreement(c.days)), c.purge) << c.days;
    }
    // Another version of the consent text makes renewal due even at the moment of agreement, when
    // age alone would give active.
    FaceConsentRecord older = record;
    older.version = QStringLiteral("2025-01-01");
    EXPECT_EQ(older.statusAt(kAgreed), FaceConsentStatus::renewalDue);
}

TEST(FaceConsentRecordTest, OnlyAWellTypedRecordReadsBack)
{
    const FaceConsentRecord record = FaceConsentRecord::granted(kAgreed);
    const std::optional<FaceConsentRecord> back = FaceConsentRecord::fromJson(record.toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->agreedAt, kAgreed);
    EXPECT_EQ(back->expiresAt, record.expiresAt);
    // The inputs fail for different reasons: a list instead of an object, a number as version, a
    // string as agreement time, and a missing expiry.
    for (const char* broken : {R"([])", R"({"version":1,"agreed":1,"expires":2})",
                               R"({"version":"v","agreed":"1","expires":2})", R"({"version":"v","agreed":1})"}) {
        EXPECT_FALSE(FaceConsentRecord::fromJson(nlohmann::ordered_json::parse(broken))) << broken;
    }
}

TEST(FaceConsentRecordTest, TheAccountDataFormsWriteLocalTimesWithMilliseconds)
{
    const FaceConsentRecord record = FaceConsentRecord::granted(kAgreed);
    // Comparing the dumped text checks the key order as well as the values. The 5 added
    // milliseconds must show up as .005 in updated_at alone.
    EXPECT_EQ(grantedFaceConsentMeta(record, kAgreed.addMSecs(5)).dump(),
              R"({"version":"2026-11-01","status":"granted","agreed_at":"2026-12-01T09:00:00.000",)"
              R"("expires_at":"2027-12-01T09:00:00.000","updated_at":"2026-12-01T09:00:00.005"})");
    EXPECT_EQ(revokedFaceConsentMeta(kAgreed).dump(),
              R"({"version":"2026-11-01","status":"revoked","revoked_at":"2026-12-01T09:00:00.000"})");
}

TEST(ShownFaceErrorTest, OnlyTheFirstExceptionPrefixGoes)
{
    // The prefix is removed wherever it first occurs, not just at the start: the second case loses
    // the one after "Lỗi: " and keeps the later one.
    const struct {
        const char* what;
        const char* shown;
    } cases[] = {
        {"Exception: Mất kết nối", "Mất kết nối"},
        {"Lỗi: Exception: a Exception: b", "Lỗi: a Exception: b"},
        {"Không có tiền tố", "Không có tiền tố"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownFaceError(std::runtime_error(c.what)), QString::fromUtf8(c.shown)) << c.what;
    EXPECT_EQ(shownFaceError(FaceDirectoryException(QStringLiteral("Chưa kết nối máy chủ."))),
              QStringLiteral("Chưa kết nối máy chủ."));
}

// One account on two devices: each device its own vault, both over one
// fake room and account data.
class FaceTagServiceTest : public EncryptedStoreTest {
protected:
    // Both services exist before this runs. They hold the clock as a function that reads
    // account->now, so this time and later changes reach them without rebuilding.
    void SetUp() override { account->now = kAgreed; }

    // The backend factory looks at `connected` when it is called, so a test can cut the connection
    // under a living service. The service keeps a pointer to the engine and lambdas over the
    // fixture, so it must not outlive them.
    std::unique_ptr<FaceTagService> device(std::shared_ptr<EncryptedJsonVault> vault)
    {
        return std::make_unique<FaceTagService>(
            kAn, std::move(vault), &engine,
            [this]() -> std::unique_ptr<FaceDirectoryBackend> {
                return connected ? std::make_unique<FakeFaceBackend>(account, kAn) : nullptr;
            },
            [this] { return account->now; });
    }
    void at(double days) { account->now = daysAfterAgreement(days); }
    // Reads the vault directly, past the service, so that loading the state cannot change what is
    // being checked. An empty result means the entry is gone.
    std::optional<StoreJson> stored(const std::shared_ptr<EncryptedJsonVault>& vault)
    {
        return awaitTask(vault->read(kAn));
    }
    // A colleague's template event, published at the agreement.
    void colleaguePublished(int axis)
    {
        // The sender must also be a member, since the directory is built from templates of joined
        // members.
        account->members.insert(kBinh);
        // Written straight into the room, not through a backend: nothing is added to the calls,
        // and the user's own first event is still "$e1".
        account->events.push_back(
            {.eventId = QStringLiteral("$binh"), .type = QString::fromLatin1(kFaceTemplateEventType), .sender = kBinh,
             .timestamp = kAgreed,
             .content = buildFaceTemplateContent(QString::fromLatin1(kFaceConsentVersion), kAgreed,
                                                 kAgreed.addDays(365), {unitVector(axis)}),
             .redacted = false});
    }
    // Turns an expected failure into its message. Other exception types pass through, and a task
    // that succeeds gives a marker text that no expected message equals.
    QString failureOf(QCoro::Task<void> task)
    {
        try {
            awaitTask(std::move(task));
        } catch (const FaceDirectoryException& error) {
            return error.message();
        }
        return QStringLiteral("(no failure)");
    }

    DebugConsoleCapture console;
    ScriptedFaceEngine engine;
    std::shared_ptr<FakeFaceAccount> account = std::make_shared<FakeFaceAccount>();
    bool connected = true;
    std::shared_ptr<EncryptedJsonVault> firstVault =
        std::make_shared<EncryptedJsonVault>(QStringLiteral("face_tag"), data, keys);
    // Both vaults share storage and keys, so the different name is what keeps the entries of the
    // two devices apart.
    std::shared_ptr<EncryptedJsonVault> secondVault =
        std::make_shared<EncryptedJsonVault>(QStringLiteral("face_tag_second_device"), data, keys);
    // Members are built in the order they are declared, so the services come after the engine,
    // account and vaults they use, and are destroyed before them.
    std::unique_ptr<FaceTagService> first = device(firstVault);
    std::unique_ptr<FaceTagService> second = device(secondVault);
};

TEST_F(FaceTagServiceTest, AnEnabledConsentTurnsDueExpiresAndIsPurgedThirtyDaysLater)
{
    colleaguePublished(1);
    awaitTask(first->enable({unitVector(0)}));
    FaceTagState state = awaitTask(first->loadState());
    EXPECT_EQ(state.status, FaceConsentStatus::active);
    EXPECT_EQ(state.templateCount, 1);
    // The colleague makes up this 1. The user's own template is counted in templateCount instead.
    EXPECT_EQ(state.directorySize, 1);
    EXPECT_EQ(state.lastSync, kAgreed);

    at(335);
    EXPECT_EQ(awaitTask(first->maintain()).status, FaceConsentStatus::renewalDue);
    at(365);
    EXPECT_EQ(awaitTask(first->maintain()).status, FaceConsentStatus::expired);
    // The lambda wraps suggest into a task without a result, as failureOf expects. The service
    // goes in as a parameter because a coroutine copies its parameters into its frame, while a
    // capture would live in the closure.
    EXPECT_EQ(failureOf([](FaceTagService* service) -> QCoro::Task<void> {
                  co_await service->suggest(scriptedPhoto(1));
              }(first.get())),
              QStringLiteral("Bạn chưa bật hoặc đồng ý đã hết hạn."));
    at(395);
    // At exactly 395 days the consent is expired but nothing is removed yet, so the room is still
    // joined.
    EXPECT_EQ(awaitTask(first->maintain()).status, FaceConsentStatus::expired);
    EXPECT_TRUE(account->joined);

    // 864 seconds later the limit is passed, and this maintenance does a full withdrawal without
    // the user asking for one.
    at(395.01);
    state = awaitTask(first->maintain());
    EXPECT_EQ(state.status, FaceConsentStatus::off);
    // The whole entry has to go, not just its templates.
    EXPECT_EQ(stored(firstVault), std::nullopt);
    EXPECT_FALSE(account->joined);
    EXPECT_EQ(account->consentMeta->value("status", ""), "revoked");
    // Order matters: the template is redacted and the withdrawal announced while still in the
    // room, and leaving comes last.
    EXPECT_EQ(account->calls.mid(account->calls.size() - 3),
              (QStringList{QStringLiteral("redact $e1"), QStringLiteral("send im.veska.face_withdrawn"),
                           QStringLiteral("leave")}));
}

TEST_F(FaceTagServiceTest, AGrantIsAdoptedOnTheOtherDeviceWithoutTemplatesAndARevocationPurgesIt)
{
    awaitTask(first->enable({unitVector(0)}));
    at(10);
    FaceTagState adopted = awaitTask(second->loadState());
    EXPECT_EQ(adopted.status, FaceConsentStatus::active);
    ASSERT_TRUE(adopted.consent);
    // The expiry is taken over from the grant. Counting anew from the adoption on day 10 would
    // give day 375 instead of day 365.
    EXPECT_EQ(adopted.consent->expiresAt, kAgreed.addSecs(365 * kDay));
    // The account data carries the consent but no face vectors, so the second device starts with
    // none.
    EXPECT_EQ(adopted.templateCount, 0);
    EXPECT_TRUE(stored(secondVault)->contains("consent"));
    EXPECT_FALSE(stored(secondVault)->contains("mine"));

    awaitTask(first->withdraw());
    EXPECT_EQ(account->consentMeta->value("status", ""), "revoked");
    // Loading is enough to notice the revocation; the second device needs no maintenance run to
    // drop its copy.
    const FaceTagState purged = awaitTask(second->loadState());
    EXPECT_EQ(purged.status, FaceConsentStatus::off);
    EXPECT_FALSE(purged.consent);
    EXPECT_EQ(stored(secondVault), std::nullopt);
}

TEST_F(FaceTagServiceTest, AGrantThatHasExpiredIsNotAdopted)
{
    account->consentMeta = grantedFaceConsentMeta(FaceConsentRecord::granted(kAgreed), kAgreed);
    // One day past the expiry, so the grant is still marked as granted in the account data and
    // only its age speaks against it.
    at(366);
    EXPECT_EQ(awaitTask(second->loadState()).status, FaceConsentStatus::off);
    EXPECT_EQ(stored(secondVault), std::nullopt);
}

TEST_F(FaceTagServiceTest, EnablingWithTheRoomUnreachableChangesNothing)
{
    awaitTask(first->enable({unitVector(0)}));
    const std::optional<StoreJson> before = stored(firstVault);
    const std::optional<nlohmann::ordered_json> metaBefore = account->consentMeta;
    const QStringList callsBefore = account->calls;
    account->reachable = false;
    // With the clock moved, a consent renewed by mistake would show day 100 as its agreement time
    // instead of day 0.
    at(100);

    EXPECT_EQ(failureOf(first->enable({unitVector(2)})), QStringLiteral("Không kết nối được phòng danh bạ."));
    // The room has to be reached before anything is stored. Otherwise the device would hold
    // templates that the directory never got.
    EXPECT_EQ(stored(firstVault), before);
    EXPECT_EQ(account->consentMeta, metaBefore);
    EXPECT_EQ(account->calls, callsBefore);
    const FaceTagState state = awaitTask(first->loadState());
    EXPECT_EQ(state.consent->agreedAt, kAgreed);
    EXPECT_EQ(state.status, FaceConsentStatus::active);
}

TEST_F(FaceTagServiceTest, EnablingAgainKeepsFiveTemplatesAndRedactsOnlyTheOlderOwnEvents)
{
    colleaguePublished(1);
    awaitTask(first->enable({unitVector(0)}));
    std::vector<FaceVector> seven;
    for (int axis = 0; axis < 7; ++axis)
        seven.push_back(unitVector(axis));
    at(1);
    awaitTask(first->enable(seven));

    const std::vector<FaceVector> mine = awaitTask(first->getMyTemplates());
    // Of seven vectors the first five are kept, in their order.
    EXPECT_EQ(mine, std::vector<FaceVector>(seven.begin(), seven.begin() + 5));
    std::vector<QString> live;
    for (const FaceDirectoryEvent& event : account->events) {
        if (!event.redacted)
            live.push_back(event.eventId);
    }
    // The first enable sent "$e1" and the second "$e2". The older own event is redacted, while the
    // colleague's, which is older too, stays.
    EXPECT_EQ(live, (std::vector<QString>{QStringLiteral("$binh"), QStringLiteral("$e2")}));
    // No template reaches a log line.
    for (const QString& line : console.lines()) {
        for (const FaceVector& vector : seven)
            EXPECT_FALSE(line.contains(encodeFaceVector(vector))) << line.toStdString();
    }
}

TEST_F(FaceTagServiceTest, AWithdrawalThatCannotReachTheServerRemovesTheLocalEntryAndSaysSo)
{
    awaitTask(first->enable({unitVector(0)}));
    const QString tail = QStringLiteral("). Mẫu đã hết hiệu lực với bạn; hãy thử \"Rút lại\" lần nữa khi có mạng.");
    const QString head = QStringLiteral("Đã xoá dữ liệu trên máy, nhưng chưa thu hồi xong trên máy chủ (");
    // What a failed withdrawal leaves in the vault: no consent and no templates, just the time at
    // which the user withdrew.
    const StoreJson pendingSinceAgreement = {{"withdrawal_pending", kAgreed.toMSecsSinceEpoch()}};

    // Another account signed in: no backend at all.
    connected = false;
    // The cause stands in brackets between a fixed head and tail, so the user learns both what was
    // deleted and what is still owed.
    EXPECT_EQ(failureOf(first->withdraw()), head + QStringLiteral("Chưa kết nối máy chủ.") + tail);
    EXPECT_EQ(stored(firstVault), pendingSinceAgreement);
    EXPECT_EQ(account->consentMeta->value("status", ""), "granted");

    // Signed in again: the grant still on the server is the withdrawn one.
    connected = true;
    at(1);
    // Without the mark, this load would adopt the grant in the account data, as a second device
    // does, and bring back a consent the user has withdrawn.
    EXPECT_EQ(awaitTask(first->loadState()).status, FaceConsentStatus::off);
    EXPECT_EQ(stored(firstVault), pendingSinceAgreement);
    // Offline, maintenance keeps the mark.
    account->reachable = false;
    // Unlike withdraw, maintenance does not throw when the server is out of reach; it leaves the
    // work for a later run.
    EXPECT_EQ(awaitTask(first->maintain()).status, FaceConsentStatus::off);
    EXPECT_EQ(stored(firstVault), pendingSinceAgreement);
    EXPECT_TRUE(account->joined);

    account->reachable = true;
    EXPECT_EQ(awaitTask(first->maintain()).status, FaceConsentStatus::off);
    EXPECT_EQ(account->calls.mid(account->calls.size() - 3),
              (QStringList{QStringLiteral("redact $e1"), QStringLiteral("send im.veska.face_withdrawn"),
                           QStringLiteral("leave")}));
    // The revocation carries the time of the withdrawal, day 0, although it is written on day 1.
    EXPECT_EQ(*account->consentMeta, revokedFaceConsentMeta(kAgreed));
    EXPECT_EQ(stored(firstVault), std::nullopt);

    // Online but the room unreachable: the retry by hand finishes it.
    awaitTask(first->enable({unitVector(0)}));
    account->reachable = false;
    EXPECT_EQ(failureOf(first->withdraw()), head + QStringLiteral("Không kết nối được phòng danh bạ.") + tail);
    // The clock still stands at day 1, so this second withdrawal is marked with that time.
    EXPECT_EQ(stored(firstVault), (StoreJson{{"withdrawal_pending", daysAfterAgreement(1).toMSecsSinceEpoch()}}));
    EXPECT_EQ(account->consentMeta->value("status", ""), "granted");
    EXPECT_TRUE(account->joined);

    account->reachable = true;
    awaitTask(first->withdraw());
    // Ids run on across the rounds: "$e1" was the first template, "$e2" its withdrawal notice, and
    // "$e3" is the template enabled after that.
    EXPECT_EQ(account->calls.mid(account->calls.size() - 3),
              (QStringList{QStringLiteral("redact $e3"), QStringLiteral("send im.veska.face_withdrawn"),
                           QStringLiteral("leave")}));
    EXPECT_EQ(account->consentMeta->value("status", ""), "revoked");
    EXPECT_EQ(stored(firstVault), std::nullopt);
}

TEST_F(FaceTagServiceTest, ARevocationTheAccountDataRefusedIsWrittenByTheNextMaintenance)
{
    awaitTask(first->enable({unitVector(0)}));
    account->accountDataWritable = false;
    // Does not throw: the room part succeeded, and just the account data record is still owed.
    awaitTask(first->withdraw());
    EXPECT_FALSE(account->joined);
    EXPECT_EQ(account->consentMeta->value("status", ""), "granted");
    // The account data still says granted, yet the load must not adopt it again.
    EXPECT_EQ(awaitTask(first->loadState()).status, FaceConsentStatus::off);

    account->accountDataWritable = true;
    const QStringList callsBefore = account->calls;
    at(2);
    awaitTask(first->maintain());
    // The room steps were finished earlier, so maintenance writes the record without repeating
    // them.
    EXPECT_EQ(account->calls, callsBefore);
    // Keeps the withdrawal time of day 0, not day 2 when the write gets through.
    EXPECT_EQ(*account->consentMeta, revokedFaceConsentMeta(kAgreed));
    EXPECT_EQ(stored(firstVault), std::nullopt);
}

TEST_F(FaceTagServiceTest, EnablingAgainDropsAWithdrawalStillOwedToTheServer)
{
    awaitTask(first->enable({unitVector(0)}));
    connected = false;
    EXPECT_NE(failureOf(first->withdraw()), QStringLiteral("(no failure)"));
    connected = true;
    at(1);
    // The newer agreement replaces the owed withdrawal. If the mark stayed, the next maintenance
    // would withdraw the consent just given.
    awaitTask(first->enable({unitVector(1)}));
    EXPECT_FALSE(stored(firstVault)->contains("withdrawal_pending"));

    const QStringList callsBefore = account->calls;
    EXPECT_EQ(awaitTask(first->maintain()).status, FaceConsentStatus::active);
    // Proves that no late redaction or leave is sent for the earlier withdrawal.
    EXPECT_EQ(account->calls, callsBefore);
    EXPECT_EQ(account->consentMeta->value("status", ""), "granted");
}

TEST_F(FaceTagServiceTest, AWithdrawalOutsideTheRoomRevokesWithoutTouchingTheRoom)
{
    awaitTask(first->enable({unitVector(0)}));
    // Set directly, as if another device had left, so no "leave" is logged for it.
    account->joined = false;
    const QStringList callsBefore = account->calls;
    awaitTask(first->withdraw());
    // Outside the room there is nothing to redact or leave, so the revocation goes to the account
    // data alone.
    EXPECT_EQ(account->calls, callsBefore);
    EXPECT_EQ(account->consentMeta->value("status", ""), "revoked");
    EXPECT_EQ(stored(firstVault), std::nullopt);
}

TEST_F(FaceTagServiceTest, SyncOutsideTheRoomStoresNothing)
{
    account->consentMeta = grantedFaceConsentMeta(FaceConsentRecord::granted(kAgreed), kAgreed);
    // Adopting the grant gives this device a stored consent although the account never joined the
    // room, which is the state to test.
    awaitTask(second->loadState());
    const std::optional<StoreJson> before = stored(secondVault);
    // Must end quietly: being outside the room is no error here.
    awaitTask(second->sync());
    EXPECT_EQ(stored(secondVault), before);
    EXPECT_FALSE(before->contains("synced"));
}

TEST_F(FaceTagServiceTest, SuggestionsMatchColleaguesAndTheUserFromTheCachedDirectory)
{
    colleaguePublished(1);
    awaitTask(first->enable({unitVector(0)}));
    // The one face has the colleague's vector, so it scores 1 against the colleague and 0 against
    // the user.
    QImage photo = scriptedPhoto(1, 1);
    std::vector<FaceSuggestion> found = awaitTask(first->suggest(photo));
    ASSERT_EQ(found.size(), 1U);
    ASSERT_TRUE(found[0].match);
    EXPECT_EQ(found[0].match->userId, kBinh);

    // Both faces share axis 0, the user's own template, so the user can be suggested as well.
    found = awaitTask(first->suggest(scriptedPhoto(2, 0)));
    ASSERT_EQ(found.size(), 2U);
    ASSERT_TRUE(found[1].match);
    EXPECT_EQ(found[1].match->userId, kAn);
    // Axis 5 is at right angles to both published templates; a score of 0 names nobody.
    EXPECT_FALSE(awaitTask(first->suggest(scriptedPhoto(1, 5)))[0].match);
}

TEST_F(FaceTagServiceTest, TheDemonstrationFindsTheFirstTwentyFacesWithoutConsentAndNamesNone)
{
    colleaguePublished(1);
    // The faces would match the colleague's template on axis 1, so the missing names below come
    // from the demonstration and not from a lack of candidates. No consent was enabled before.
    const std::vector<FaceSuggestion> found = awaitTask(first->demonstrate(scriptedPhoto(25, 1)));
    ASSERT_EQ(found.size(), 20U);
    // The 20 kept are the first ones: the face at index 19 stands at 10 * 19 = 190.
    EXPECT_EQ(found[19].face.x, 190);
    EXPECT_TRUE(std::none_of(found.begin(), found.end(), [](const FaceSuggestion& face) { return face.match; }));
}

TEST_F(FaceTagServiceTest, EnrolmentNamesTheFirstPhotoWithoutExactlyOneFace)
{
    // The detection count shows where the work stops. In the first case photo 2 has three faces,
    // so photo 3 is never looked at. In the last case both photos have one face, but axes 0 and 1
    // have similarity 0, too little for one person.
    const struct {
        std::vector<QImage> photos;
        int detections;
        const char* message;
    } cases[] = {
        {{scriptedPhoto(1), scriptedPhoto(3), scriptedPhoto(1)}, 2,
         "Ảnh 2: có 3 khuôn mặt. Ảnh đăng ký chỉ được có mình bạn."},
        {{scriptedPhoto(0)}, 1, "Ảnh 1: không thấy khuôn mặt. Hãy chụp chính diện, đủ sáng."},
        {{scriptedPhoto(1, 0), scriptedPhoto(1, 1)}, 2,
         "Các ảnh không giống cùng một người. Hãy dùng ảnh của chính bạn."},
    };
    for (const auto& c : cases) {
        // The cases share one engine, so the count has to start afresh for each.
        engine.detections = 0;
        EXPECT_EQ(failureOf([](FaceTagService* service, std::vector<QImage> photos) -> QCoro::Task<void> {
                      co_await service->computeEnrollment(std::move(photos));
                  }(first.get(), c.photos)),
                  QString::fromUtf8(c.message));
        EXPECT_EQ(engine.detections, c.detections) << c.message;
    }
    const std::vector<FaceVector> templates =
        awaitTask(first->computeEnrollment({scriptedPhoto(1, 3), scriptedPhoto(1, 3)}));
    // One template per photo, even when two photos give the same vector.
    EXPECT_EQ(templates, (std::vector<FaceVector>{unitVector(3), unitVector(3)}));
}

using ServiceHolder = platform::Computed<std::shared_ptr<FaceTagService>>;

TEST_F(FaceTagServiceTest, TheNotifierLoadsWithMaintenanceAndRefreshesAfterAFailedAction)
{
    awaitTask(first->enable({unitVector(0)}));
    // The provider hands out shared ownership, so the fixture gives up its own pointer; `first` is
    // empty from here on.
    const std::shared_ptr<FaceTagService> service = std::move(first);
    platform::ProviderContainer container;
    container.override(faceTagServiceProvider,
                       std::make_unique<ServiceHolder>([service](platform::Ref&) { return service; }));
    FaceTagNotifier& notifier = container.read(faceTagProvider);
    ASSERT_TRUE(tessaly::testing::waitUntil(&notifier, &platform::Observable::changed,
                                            [&] { return notifier.value().hasData(); }));
    EXPECT_EQ(notifier.value().value->status, FaceConsentStatus::active);

    connected = false;
    // The notifier passes the failure on to the caller and still reloads.
    EXPECT_THROW(awaitTask(notifier.run([](FaceTagService& tags) { return tags.withdraw(); })),
                 FaceDirectoryException);
    ASSERT_TRUE(notifier.value().hasData());
    // The withdrawal had already removed the local consent before it failed, so a state kept from
    // before the action would wrongly stay active.
    EXPECT_EQ(notifier.value().value->status, FaceConsentStatus::off);
}

TEST_F(FaceTagServiceTest, WithoutAUserTheNotifierShowsOffAndRunsNothing)
{
    platform::ProviderContainer container;
    // A null service stands for nobody being signed in.
    container.override(faceTagServiceProvider,
                       std::make_unique<ServiceHolder>([](platform::Ref&) { return std::shared_ptr<FaceTagService>(); }));
    FaceTagNotifier& notifier = container.read(faceTagProvider);
    ASSERT_TRUE(tessaly::testing::waitUntil(&notifier, &platform::Observable::changed,
                                            [&] { return notifier.value().hasData(); }));
    const FaceTagState& state = *notifier.value().value;
    EXPECT_EQ(state.status, FaceConsentStatus::off);
    EXPECT_FALSE(state.consent);
    EXPECT_EQ(state.templateCount + state.directorySize, 0);
    EXPECT_FALSE(state.lastSync);
    bool ran = false;
    // The action is skipped without an error, so a caller need not check for a user first.
    awaitTask(notifier.run([&ran](FaceTagService&) -> QCoro::Task<void> {
        ran = true;
        co_return;
    }));
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace tessaly::core

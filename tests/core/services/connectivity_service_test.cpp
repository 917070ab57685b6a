/*
 * Feeds sync results and store failures to the shared ConnectivityService and checks the status it
 * settles on and the changes it announces. Consecutive sync errors are counted, a success resets
 * the count, and a status is announced only when it differs from the last. A store failure takes
 * precedence over sync errors until a sync succeeds. The last tests cover the status value itself
 * and the pure rule behind it.
 */
#include "core/services/connectivity_service.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessaly::core {
namespace {

using Quality = ConnectionQuality;

class ConnectivityServiceTest : public ::testing::Test {
protected:
    // The service outlives each test, so a success before and after brings it back to online with
    // no errors counted.
    void SetUp() override { service.reportSyncSuccess(); }
    void TearDown() override { service.reportSyncSuccess(); }

    // 'E' a sync error, 'S' a sync success.
    void play(const char* events)
    {
        for (const char* e = events; *e; ++e) {
            // The error text carries the position in the string, so "EE" reports "error 0" and
            // then "error 1". Any letter other than E counts as a success.
            if (*e == 'E')
                service.reportSyncError(QStringLiteral("error %1").arg(e - events));
            else
                service.reportSyncSuccess();
        }
    }

    ConnectivityService& service = ConnectivityService::instance();
};

TEST_F(ConnectivityServiceTest, TheSecondConsecutiveErrorRaisesTheBannerAndOnlyChangesAreAnnounced)
{
    struct Case {
        const char* events;
        Quality final;
        // Attempts behind each announced status.
        std::vector<int> announced;
    };
    // One error changes nothing, so "E" and "ESE" announce nothing. A third error in a row is
    // announced because the attempt count is part of the status, and a second success is silent
    // because the status is already online.
    const Case cases[] = {
        {"E", Quality::online, {}},
        {"EE", Quality::syncError, {2}},
        {"EEE", Quality::syncError, {2, 3}},
        {"ESE", Quality::online, {}},
        {"EES", Quality::online, {2, 0}},
        {"EESS", Quality::online, {2, 0}},
        {"EESEE", Quality::syncError, {2, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        // Brings the service back to online before the listener is connected, so the reset is not
        // recorded for this case.
        service.reportSyncSuccess();
        ASSERT_EQ(service.status(), ConnectionStatus::online);

        std::vector<int> announced;
        const auto connection = QObject::connect(&service, &ConnectivityService::statusChanged,
                                                 [&](const ConnectionStatus& s) { announced.push_back(s.attempts); });
        play(c.events);
        // The slot holds a reference to the local list, so it must go before the list does.
        QObject::disconnect(connection);

        EXPECT_EQ(service.status().quality, c.final);
        EXPECT_EQ(announced, c.announced);
    }
}

TEST_F(ConnectivityServiceTest, ASyncErrorStatusCarriesTheLastErrorAndCountsAttemptsInItsHint)
{
    play("EE");
    const ConnectionStatus status = service.status();
    // The second of the two errors, numbered from zero, while the hint counts attempts from one.
    EXPECT_EQ(status.lastError, QStringLiteral("error 1"));
    EXPECT_EQ(status.message(), QStringLiteral("Mất kết nối tới máy chủ Tessaly"));
    EXPECT_EQ(status.hint(), QStringLiteral("Đang thử kết nối lại (lần 2)..."));
    EXPECT_EQ(service.lastSyncError(), QStringLiteral("error 1"));

    service.reportSyncSuccess();
    EXPECT_TRUE(service.lastSyncError().isEmpty());
    EXPECT_EQ(service.status().message(), QStringLiteral("Đã kết nối"));
    EXPECT_TRUE(service.status().hint().isEmpty());
}

TEST_F(ConnectivityServiceTest, AnAbsentErrorKeepsNoErrorText)
{
    service.reportSyncError(QStringLiteral("first"));
    // This second error raises the status but brings no text; the text of the first must not show
    // up in its place.
    service.reportSyncError(std::nullopt);
    EXPECT_EQ(service.status().quality, Quality::syncError);
    EXPECT_FALSE(service.status().lastError.has_value());
}

TEST_F(ConnectivityServiceTest, ANewListenerGetsTheCurrentStatusFirstThenChanges)
{
    service.initialize();
    EXPECT_EQ(service.status(), ConnectionStatus::online);

    QObject context;
    std::vector<Quality> seen;
    service.statusStream(&context, [&](const ConnectionStatus& s) { seen.push_back(s.quality); });
    // The callback has already run once when statusStream returns, without any change having taken
    // place.
    ASSERT_EQ(seen, std::vector<Quality>{Quality::online});
    play("EE");
    EXPECT_EQ(seen, (std::vector<Quality>{Quality::online, Quality::syncError}));
}

TEST_F(ConnectivityServiceTest, AStoreFailureShowsAtOnceOverSyncErrorsUntilASyncIsStored)
{
    std::vector<ConnectionStatus> announced;
    const auto connection = QObject::connect(&service, &ConnectivityService::statusChanged,
                                             [&](const ConnectionStatus& s) { announced.push_back(s); });
    // A single store failure is enough; it does not wait for a second one as sync errors do.
    service.reportStoreFailure(StorageProblem::full);
    play("EE");
    // The same problem again is no change and is not announced, whereas the other problem on the
    // next line is.
    service.reportStoreFailure(StorageProblem::full);
    service.reportStoreFailure(StorageProblem::readOnly);
    service.reportSyncSuccess();
    QObject::disconnect(connection);
    // The expected attempts are 0 and the error is absent, so the two sync errors reported in
    // between leave no trace in the status.
    const ConnectionStatus full{Quality::storageError, std::nullopt, 0, StorageProblem::full};
    const ConnectionStatus readOnly{Quality::storageError, std::nullopt, 0, StorageProblem::readOnly};
    EXPECT_EQ(announced, (std::vector<ConnectionStatus>{full, readOnly, ConnectionStatus::online}));
}

TEST(ConnectionStatusTest, TextsOfEachQuality)
{
    const ConnectionStatus offline{Quality::offline, std::nullopt, 0};
    EXPECT_EQ(offline.message(), QStringLiteral("Không có kết nối Internet"));
    EXPECT_EQ(offline.hint(),
              QStringLiteral("Vui lòng kiểm tra Wi-Fi hoặc dữ liệu di động. Tin nhắn sẽ được gửi lại khi có mạng."));
    // With no attempts counted the hint leaves out the number.
    EXPECT_EQ((ConnectionStatus{Quality::syncError, std::nullopt, 0}).hint(), QStringLiteral("Đang thử kết nối lại..."));
}

TEST(ConnectionStatusTest, EqualStatusesHashAlikeAndAnyFieldMakesADifference)
{
    const ConnectionStatus base{Quality::syncError, QStringLiteral("x"), 2};
    const ConnectionStatus same{Quality::syncError, QStringLiteral("x"), 2};
    EXPECT_EQ(base, same);
    EXPECT_EQ(qHash(base), qHash(same));
    // Each of these differs from the base in exactly one field; the last has only the storage
    // problem added.
    for (const ConnectionStatus& other : {ConnectionStatus{Quality::offline, QStringLiteral("x"), 2},
                                          ConnectionStatus{Quality::syncError, QStringLiteral("y"), 2},
                                          ConnectionStatus{Quality::syncError, QStringLiteral("x"), 3},
                                          ConnectionStatus{Quality::syncError, QStringLiteral("x"), 2, StorageProblem::full}})
        EXPECT_NE(base, other);
}

TEST(ConnectionStatusTest, ResolveStatusNeedsTwoErrorsAndAFailedLastSync)
{
    // The last argument says whether the latest sync succeeded, and true wins even over five
    // errors. Otherwise the limit lies between one and two errors.
    EXPECT_EQ(ConnectivityService::resolveStatus(5, QStringLiteral("e"), true), ConnectionStatus::online);
    EXPECT_EQ(ConnectivityService::resolveStatus(1, QStringLiteral("e"), false), ConnectionStatus::online);
    EXPECT_EQ(ConnectivityService::resolveStatus(2, QStringLiteral("e"), false),
              (ConnectionStatus{Quality::syncError, QStringLiteral("e"), 2}));
}

} // namespace
} // namespace tessaly::core

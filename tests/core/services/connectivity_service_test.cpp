#include "core/services/connectivity_service.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessaly::core {
namespace {

using Status = ConnectionStatus;

TEST(ConnectivityServiceTest, GoesOfflineOnSecondConsecutiveErrorAndAnnouncesOnlyChanges)
{
    struct Case {
        // 'E' a sync error, 'S' a sync success.
        const char* events;
        Status final;
        std::vector<Status> announced;
    };
    const Case cases[] = {
        {"E", Status::online, {}},
        {"EE", Status::offline, {Status::offline}},
        {"EEE", Status::offline, {Status::offline}},
        {"ESE", Status::online, {}},
        {"EES", Status::online, {Status::offline, Status::online}},
        {"EESS", Status::online, {Status::offline, Status::online}},
        {"EESEE", Status::offline, {Status::offline, Status::online, Status::offline}},
    };
    auto& service = ConnectivityService::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        service.reportSyncSuccess();
        ASSERT_EQ(service.status(), Status::online);

        std::vector<Status> announced;
        const auto connection = QObject::connect(&service, &ConnectivityService::statusChanged,
                                                 [&](Status s) { announced.push_back(s); });
        for (const char* e = c.events; *e; ++e) {
            if (*e == 'E')
                service.reportSyncError(QStringLiteral("error %1").arg(e - c.events));
            else
                service.reportSyncSuccess();
        }
        QObject::disconnect(connection);

        EXPECT_EQ(service.status(), c.final);
        EXPECT_EQ(announced, c.announced);
    }
}

TEST(ConnectivityServiceTest, KeepsLatestErrorUntilSuccess)
{
    auto& service = ConnectivityService::instance();
    service.reportSyncSuccess();

    service.reportSyncError(QStringLiteral("timeout"));
    service.reportSyncError(QStringLiteral("connection refused"));
    EXPECT_EQ(service.lastSyncError(), QStringLiteral("connection refused"));

    service.reportSyncSuccess();
    EXPECT_TRUE(service.lastSyncError().isEmpty());
}

} // namespace
} // namespace tessaly::core

#pragma once

#include "core/services/app_log_service.h"
#include "core/voip/veska_call_state.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/core/voip/call_endpoint.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/support/environment_scope.h"

namespace tessaly::core {

// The test process's side of real calls: signed in to the development
// homeserver, its call manager over the engine's test media. Programs started
// by a test inherit the test media.
class CallEndpointTest : public RoomServiceDevserverTest {
protected:
    explicit CallEndpointTest(const QStringList& devserverFlags = {}) : RoomServiceDevserverTest(devserverFlags) {}

    void SetUp() override
    {
        if (const auto reason = CallEndpoint::unavailable())
            GTEST_SKIP() << *reason;
        RoomServiceDevserverTest::SetUp();
        AppLogService::clear();
    }
    void TearDown() override
    {
        endpoint_.reset();
        RoomServiceDevserverTest::TearDown();
    }

    // Once the peers are in their rooms.
    void startEndpoint()
    {
        endpoint_ = std::make_unique<CallEndpoint>(client(), rooms());
        awaitTask(endpoint_->prepare());
    }
    bool joined(const QString& roomId, const std::string& userId)
    {
        return awaitJoined(client(), rooms(), roomId, userId);
    }

    CallManager& calls() { return endpoint_->manager(); }
    bool reaches(VeskaCallState state) { return awaitTask(endpoint_->reaches(state)); }
    std::vector<std::string> ourStates() const
    {
        std::vector<std::string> names;
        for (VeskaCallState state : endpoint_->states())
            names.push_back(stateName(state).toStdString());
        return names;
    }
    std::vector<std::string> ourCallRows(const QString& roomId, int count)
    {
        std::vector<std::string> bodies;
        for (const TimelineMessage& row : awaitTask(endpoint_->callRows(roomId, count)))
            bodies.push_back(row.body.toStdString());
        return bodies;
    }

    testing::EnvironmentScope testMedia_{"TESSALY_CALL_TEST_MEDIA", "1"};
    std::unique_ptr<CallEndpoint> endpoint_;
};

} // namespace tessaly::core

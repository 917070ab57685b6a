#pragma once

#include "core/social/rooms/matrix_social_room_send.h"
#include "tests/core/social/social_actions_fixture.h"

namespace tessaly::core {

// Our account, a colleague on nio, and a company feed room of ours the deployment names as its legacy feed.
class SocialGovernanceDevserverTest : public SocialActionsDevserverTest {
protected:
    void SetUp() override
    {
        SocialActionsDevserverTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        savedSettings_ = MatrixSocialService::settings();
        feed = createRoom("Bảng tin công ty", {{"preset", "public_chat"}});
        SocialNetworkSettings settings = savedSettings_;
        settings.legacyFeedRoomId = feed;
        MatrixSocialService::setSettings(settings);
        peerJoins(feed);
    }
    void TearDown() override
    {
        MatrixSocialService::setAdminSettings({});
        MatrixSocialService::setSettings(savedSettings_);
        SocialActionsDevserverTest::TearDown();
    }

    // A post of ours, sent as the client sends social events.
    QString ownPost(const QString& roomId, const char* text)
    {
        const Json content = {{"msgtype", "m.text"}, {"body", text}, {"im.veska.post", {{"content", text}}}};
        return QString::fromStdString(
            awaitTask(sendSocialRoomEvent(&client(), roomId.toStdString(), "app.social.post", content)));
    }

    // What a timeline sync learns from the room's administration events once our client holds the last one.
    void readActionsOf(const QString& roomId, const QString& lastEventId)
    {
        ASSERT_TRUE(clientSees(roomId, [&](const platform::matrix::Room& room) {
            const auto events = room.latestEvents(100);
            return std::any_of(events.begin(), events.end(),
                               [&](const auto& event) { return event.eventId == lastEventId.toStdString(); });
        }));
        auto events = client().getRoomById(roomId.toStdString())->latestEvents(100);
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            social().applyAdminActionEvent(*it);
    }

    // The reason of the redaction the server shows on the event, as nio reads the room.
    std::string redactionReason(const QString& roomId, const QString& eventId) const
    {
        const Json event = eventById(timeline(roomId), eventId);
        const Json because = event.value("unsigned", Json::object()).value("redacted_because", Json::object());
        return because.value("content", Json::object()).value("reason", "");
    }

    QString feed;

private:
    SocialNetworkSettings savedSettings_;
};

} // namespace tessaly::core

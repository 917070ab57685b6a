#pragma once

#include "tests/core/social/social_bans.h"
#include "tests/core/social/social_peer_fixture.h"

#include <algorithm>

namespace tessaly::core {

// Social actions of our account, read back by matrix-nio signed in as the colleague.
class SocialActionsDevserverTest : public SocialPeerDevserverTest {
protected:
    static MatrixSocialService& social() { return MatrixSocialService::instance(); }

    void SetUp() override
    {
        SocialPeerDevserverTest::SetUp();
        social().resetForNewAccount();
    }
    void TearDown() override
    {
        // Bans and other governance learnt here stay out of the next test.
        social().resetForNewAccount();
        SocialPeerDevserverTest::TearDown();
    }

    QStringList nioArgs(const char* command, const QString& localpart, QStringList rest) const
    {
        QStringList args{QLatin1String(command), server_.url().toString(), localpart, kPeerPassword};
        return args + rest;
    }

    void peerJoins(const QString& roomId) const
    {
        EXPECT_TRUE(testing::nioPeerSucceeded(testing::runNioPeer(nioArgs("join", peerLocalpart, {roomId}))));
    }

    // The room's latest events as the colleague's nio receives them, raw.
    Json timeline(const QString& roomId) const
    {
        const testing::ProcessResult result = testing::runNioPeer(nioArgs("dump", peerLocalpart, {roomId}));
        EXPECT_TRUE(testing::nioPeerSucceeded(result));
        return Json::parse(result.standardOutput.toStdString(), nullptr, false);
    }

    static Json eventById(const Json& events, const QString& id)
    {
        for (const Json& event : events) {
            if (event.is_object() && event.value("event_id", "") == id.toStdString())
                return event;
        }
        return Json();
    }

    static Json eventsOfType(const Json& events, const char* type)
    {
        Json found = Json::array();
        for (const Json& event : events) {
            if (event.is_object() && event.value("type", "") == type)
                found.push_back(event);
        }
        return found;
    }

    static std::vector<std::string> keysOf(const Json& object)
    {
        std::vector<std::string> keys;
        if (object.is_object()) {
            for (const auto& item : object.items())
                keys.push_back(item.key());
        }
        return keys;
    }

    Json accountDataOnServer(const char* type) const
    {
        return awaitTask(client().api()->accountData(own.toStdString(), type));
    }

    // Sends state as the colleague in a room of his.
    void peerSetsState(const QString& roomId, const char* type, const Json& content) const
    {
        peerPlays({roomId}, Json::array({{{"room", roomId.toStdString()}, {"type", type}, {"state_key", ""}, {"content", content}}}));
    }

    // Waits until our client holds the state the colleague set.
    bool clientSees(const QString& roomId, const std::function<bool(const platform::matrix::Room&)>& holds) const
    {
        return testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
            const auto room = client().getRoomById(roomId.toStdString());
            return room && holds(*room);
        });
    }

    // A page of the colleague's, with our account joined at that power level.
    QString peerPage(int ownLevel, const Json& config)
    {
        const Json plan = Json::array({
            {{"create", "Trang Kế toán"}, {"invite", own.toStdString()}, {"creation_type", "app.social.page"}},
            {{"room", "$0"}, {"type", "app.social.page.config"}, {"state_key", ""}, {"content", config}},
        });
        const QStringList ids = peerPlays({}, plan);
        EXPECT_EQ(ids.size(), 2);
        const QString page = ids.value(0);
        awaitTask(client().api()->join(page.toStdString()));
        setLevel(page, ownLevel);
        return page;
    }

    void setLevel(const QString& page, int ownLevel) const
    {
        const Json levels = {{"users", {{peerId.toStdString(), 100}, {own.toStdString(), ownLevel}}},
                             {"events_default", 0}, {"state_default", 50}, {"redact", 50}};
        peerSetsState(page, "m.room.power_levels", levels);
        EXPECT_TRUE(clientSees(page, [&](const platform::matrix::Room& room) {
            return room.membership() == "join" &&
                   MatrixSocialService::getMyPowerLevelInRoom(page) == ownLevel && room.state("app.social.page.config");
        }));
    }
};

// The code and message of the refusal the task ended with; none when it did not fail so.
template <class T>
std::optional<std::pair<SocialDeletionErrorCode, QString>> refusalOf(QCoro::Task<T> task)
{
    try {
        testing::awaitTask(std::move(task));
    } catch (const SocialDeletionException& error) {
        return std::make_pair(error.code(), error.message());
    }
    return std::nullopt;
}

} // namespace tessaly::core

#pragma once

#include "core/social/matrix_social_service.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/features/security/switchable_relay.h"
#include "tests/platform/matrix/nio_peer_process.h"

#include <QElapsedTimer>
#include <optional>

namespace tessaly::core {

// The social service over the process's session on the devserver, with
// matrix-nio as the independent reader: signed in as our own account it
// reads what the server holds, not what our client believes.
class SocialDevserverTest : public RoomServiceDevserverTest {
protected:
    static constexpr const char* kPassword = "pw-room-service";

    explicit SocialDevserverTest(const QStringList& devserverFlags = {}) : RoomServiceDevserverTest(devserverFlags) {}

    void SetUp() override
    {
        RoomServiceDevserverTest::SetUp();
        social().resetForNewAccount();
    }

    static MatrixSocialService& social() { return MatrixSocialService::instance(); }
    static std::string ownId() { return client().userId().value_or(std::string()); }
    static QString ownLocalpart() { return QString::fromStdString(ownId()).mid(1).section(u':', 0, 0); }
    std::string serverName() const { return ownId().substr(ownId().find(':') + 1); }

    // One nio step as another account: [command, url, user, password, ...].
    testing::ProcessResult nio(const QString& user, const QString& password, QStringList arguments) const
    {
        arguments.insert(1, server_.url().toString());
        arguments.insert(2, user);
        arguments.insert(3, password);
        return testing::runNioPeer(arguments);
    }

    // The JSON that a nio step signed in as our own account prints.
    Json nioAsMe(QStringList arguments) const
    {
        const testing::ProcessResult result = nio(ownLocalpart(), QString::fromLatin1(kPassword), std::move(arguments));
        EXPECT_TRUE(testing::nioPeerSucceeded(result));
        return Json::parse(result.standardOutput.toStdString(), nullptr, false);
    }

    // The room's state as the server gives it to nio: "type|state_key" → content.
    Json serverState(const std::string& roomId) const
    {
        return nioAsMe({"room-state", QString::fromStdString(roomId)});
    }

    Json serverAccountData(const char* type) const
    {
        return nioAsMe({"request", "GET", QStringLiteral("user/{user_id}/account_data/") + QLatin1String(type)});
    }

    // Account data that a started, unawaited write may not have reached the server with yet: none
    // while the server has none.
    std::optional<Json> serverAccountDataOnceWritten(const char* type) const
    {
        const testing::ProcessResult result =
            nio(ownLocalpart(), QString::fromLatin1(kPassword),
                {"request", "GET", QStringLiteral("user/{user_id}/account_data/") + QLatin1String(type)});
        if (!testing::nioPeerSucceeded(result))
            return std::nullopt;
        return Json::parse(result.standardOutput.toStdString(), nullptr, false);
    }

    // A state the server has to be asked for, asked again after each sync until it holds.
    bool askedUntil(const std::function<bool()>& holds) const
    {
        return testing::retryUntil(&client(), &platform::matrix::MatrixClient::synced, holds, std::chrono::milliseconds(250));
    }

    std::string ensureRoom(const char* partition, bool create = true)
    {
        return awaitTask(social().ensureMySocialRoom(create, QString::fromLatin1(partition))).value_or(std::string());
    }

    // The id the account's "app.social.spaces" records under the key, as the server holds it.
    std::string recorded(const char* key) const { return serverAccountData("app.social.spaces").value(key, ""); }
};

// Signed in through a relay that a test can cut, as when the network goes.
class SocialRelayTest : public SocialDevserverTest {
protected:
    explicit SocialRelayTest(const QStringList& devserverFlags = {}) : SocialDevserverTest(devserverFlags) {}

    void SetUp() override
    {
        if (server_.skipReason())
            GTEST_SKIP() << *server_.skipReason();
        relay_ = std::make_unique<testing::SwitchableRelay>(server_.url());
        RoomSessions::install(MatrixService::instance());
        awaitTask(session().initialize());
        awaitTask(session().registerAccount(relay_->url().toString(), QString::fromStdString(testing::uniqueLocalpart("an")),
                                            QString::fromLatin1(kPassword)));
        ASSERT_TRUE(session().isLoggedIn());
        social().resetForNewAccount();
    }

    std::unique_ptr<testing::SwitchableRelay> relay_;
};

} // namespace tessaly::core

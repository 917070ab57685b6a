/*
 * Supplies the directory room tests with signed-in accounts, simple face vectors, ready template
 * contents and a raw view of a room. An account is registered and logged in on the given server,
 * its client then sends contents built from the vectors, and the room's history is fetched
 * straight from the server, so encrypted events appear there undecrypted.
 */
#pragma once

// Our accounts on the development homeserver, as the directory room tests
// use them.
#include "core/face/face_templates.h"
#include "platform/matrix/matrix_client.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tessaly::core {

inline constexpr const char* kFaceDirectoryPassword = "pw-face-directory";

struct FaceDirectoryAccount {
    std::string userId;
    QTemporaryDir dir;
    // Declared after the directory, so the client is destroyed while its files still exist.
    std::unique_ptr<platform::matrix::MatrixClient> client;
};

inline std::unique_ptr<FaceDirectoryAccount> signInToFaceDirectory(const testing::TestHomeserver& server,
                                                                   const char* prefix)
{
    auto account = std::make_unique<FaceDirectoryAccount>();
    const std::string user = testing::uniqueLocalpart(prefix);
    // A failed registration leaves the id empty and is reported without stopping the test.
    account->userId = testing::registerDevserverAccount(server.url(), user, kFaceDirectoryPassword).value_or("");
    EXPECT_FALSE(account->userId.empty()) << prefix;
    account->client =
        testing::loggedInClient(server.url(), account->dir, user, kFaceDirectoryPassword, "face directory");
    return account;
}

// The index must lie in 0 to 127; nothing checks it.
inline FaceVector faceAxis(int index)
{
    FaceVector vector(128, 0.0F);
    vector[index] = 1;
    return vector;
}

inline nlohmann::ordered_json faceTemplateOf(const std::vector<FaceVector>& vectors)
{
    const QDateTime now = QDateTime::currentDateTime();
    return buildFaceTemplateContent("2026-11-01", now, now.addDays(365), vectors);
}

// The room's events as the server holds them, oldest first.
inline std::vector<nlohmann::ordered_json> serverRoomEvents(platform::matrix::MatrixClient& client,
                                                            const QString& roomId)
{
    const nlohmann::ordered_json page = testing::awaitTask(
        client.api()->messages(roomId.toStdString(), std::nullopt, platform::matrix::Direction::Backward, 100));
    const nlohmann::ordered_json chunk = page.value("chunk", nlohmann::ordered_json::array());
    std::vector<nlohmann::ordered_json> events(chunk.begin(), chunk.end());
    // The page runs backward from the newest event and holds at most 100, so a longer history
    // loses its oldest events.
    std::reverse(events.begin(), events.end());
    return events;
}

} // namespace tessaly::core

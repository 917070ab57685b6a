/*
 * Signs a fresh account in at a live test homeserver before each test and leaves an authorised API
 * client and one room behind. SetUp checks the server, registers in two calls, sets the token and
 * creates the room in that order, as each step needs the result of the one before.
 */
#pragma once

#include "platform/http/http_client.h"
#include "platform/matrix/matrix_api.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tessaly::core {

// A user signed in at the test homeserver, with one room to send media into.
class MediaUploadDevserverFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        api_ = std::make_unique<platform::matrix::MatrixApi>(http_, server_.url());
        using platform::matrix::Json;
        const Json account{{"username", testing::uniqueLocalpart("an")}, {"password", "pw-an-123456"}};
        // Sent without auth, this call is expected to come back with a challenge, whose session id
        // the second call repeats.
        const auto first = testing::awaitTask(api_->registerAccount(account));
        ASSERT_TRUE(first.auth.has_value());
        Json withAuth = account;
        withAuth["auth"] = {{"type", "m.login.dummy"}, {"session", first.auth->session.value_or("")}};
        const auto second = testing::awaitTask(api_->registerAccount(withAuth));
        ASSERT_TRUE(second.session.has_value());
        login_ = *second.session;
        api_->setAccessToken(login_.accessToken);
        const Json room{{"name", "Ảnh"}};
        roomId_ = testing::awaitTask(api_->createRoom(room));
    }

    platform::matrix::Json eventContent(const QString& eventId)
    {
        const auto event = testing::awaitTask(api_->event(roomId_, eventId.toStdString()));
        return event.at("content");
    }

    testing::TestHomeserver server_;
    platform::http::HttpClient http_;
    // Built in SetUp, once the server's address is known. It is declared after http_, so it is
    // destroyed first.
    std::unique_ptr<platform::matrix::MatrixApi> api_;
    platform::matrix::LoginResult login_;
    std::string roomId_;
};

} // namespace tessaly::core

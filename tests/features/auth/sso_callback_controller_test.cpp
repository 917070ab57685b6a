/*
 * Checks, without a server, which homeserver addresses may be sent a login token and when the
 * controller adopts the address it was given.
 */
#include "features/auth/logic/sso_callback_controller.h"

#include <gtest/gtest.h>

namespace tessaly::features::auth {
namespace {

struct HomeserverCase {
    const char* url;
    bool accepted;
};

// With https a port, a trailing slash and an upper-case scheme are all accepted, but a user name
// in the address is not. Plain http passes only for loopback hosts. The host
// 127.0.0.1.evil.example merely starts like a loopback address, so a prefix comparison would
// wrongly accept it. An address without a scheme and an empty one are refused too.
TEST(SsoCallbackHomeserverTest, OnlyHttpsOrPlainHttpOnThisMachineMayReceiveAToken)
{
    for (const HomeserverCase& c : {HomeserverCase{"https://matrix.example", true},
                                    HomeserverCase{"HTTPS://matrix.example:8448/", true},
                                    HomeserverCase{"http://127.0.0.1:8008", true},
                                    HomeserverCase{"http://localhost:8008", true},
                                    HomeserverCase{"http://[::1]:8008", true},
                                    HomeserverCase{"http://matrix.example", false},
                                    HomeserverCase{"http://127.0.0.1.evil.example", false},
                                    HomeserverCase{"https://user@matrix.example", false},
                                    HomeserverCase{"ftp://matrix.example", false},
                                    HomeserverCase{"javascript:alert(1)", false},
                                    HomeserverCase{"matrix.example", false},
                                    HomeserverCase{"", false}})
        EXPECT_EQ(SsoCallbackController::isAcceptedHomeserver(QString::fromLatin1(c.url)), c.accepted) << c.url;
}

TEST(SsoCallbackHomeserverTest, TheActiveHomeserverIsTakenWhenTheScreenBegins)
{
    SsoCallbackController controller;
    controller.setHomeserverUrl(QStringLiteral("https://matrix.example"));
    // Setting the URL alone changes nothing visible; begin() makes it the active homeserver.
    EXPECT_TRUE(controller.activeHomeserver().isEmpty());
    controller.begin();
    EXPECT_EQ(controller.activeHomeserver(), QStringLiteral("https://matrix.example"));
    EXPECT_FALSE(controller.processing()) << "no token, nothing to sign in with";
    // A space and a tab count as no token: no sign-in starts and no error appears.
    controller.submit(QStringLiteral(" \t "));
    EXPECT_FALSE(controller.processing());
    EXPECT_FALSE(controller.hasError());
}

} // namespace
} // namespace tessaly::features::auth

/*
 * Checks how requests for the server-side key backup are classified by method and path, and that a
 * reset moves the session number on by one. The probe is reached through static calls, so its
 * session number is shared by the tests in the process.
 */
#include "core/services/chat_interaction_perf_probe.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

TEST(ChatInteractionPerfProbeTest, NamesKeyBackupDownloads)
{
    struct Case {
        const char* method;
        const char* path;
        std::optional<QString> kind;
    };
    // A name needs GET and a known API version: r0, v3 and unstable match, v4 does not. After
    // keys, the number of path segments decides: none is all, one is room, two is session, and
    // three give no name.
    const Case cases[] = {
        {"GET", "/_matrix/client/v3/room_keys/version", QStringLiteral("version")},
        {"GET", "/_matrix/client/v3/room_keys/version/2", std::nullopt},
        {"GET", "/_matrix/client/v3/room_keys/keys", QStringLiteral("all")},
        {"GET", "/_matrix/client/r0/room_keys/keys/!room:hs", QStringLiteral("room")},
        {"GET", "/_matrix/client/unstable/room_keys/keys/!room:hs/sess", QStringLiteral("session")},
        {"PUT", "/_matrix/client/v3/room_keys/keys/!room:hs/sess", std::nullopt},
        {"GET", "/_matrix/client/v4/room_keys/keys", std::nullopt},
        {"GET", "/_matrix/client/v3/room_keys/keys/a/b/c", std::nullopt},
        {"GET", "/_matrix/client/v3/room_keys/other", std::nullopt},
        {"GET", "/_matrix/client/v3/rooms/!room:hs/messages", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        // The query is added to each path to show that it plays no part in the match.
        const QUrl url(QStringLiteral("https://hs.example") + QString::fromLatin1(c.path) + QStringLiteral("?version=1"));
        EXPECT_EQ(ChatInteractionPerfProbe::backupKind(c.method, url), c.kind);
    }
}

TEST(ChatInteractionPerfProbeTest, ResetStartsANewSession)
{
    // Compared with the earlier value because the number it starts from depends on what ran
    // before.
    const int before = ChatInteractionPerfProbe::sessionNumber();
    ChatInteractionPerfProbe::resetForSession();
    EXPECT_EQ(ChatInteractionPerfProbe::sessionNumber(), before + 1);
}

} // namespace
} // namespace tessaly::core

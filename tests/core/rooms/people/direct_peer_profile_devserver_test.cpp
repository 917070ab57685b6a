/*
 * Runs DirectPeerProfileSession and its repository against a test homeserver, so that names, path
 * encoding and media URLs are checked over real HTTP. SetUp logs a viewer in, peerWith creates a
 * peer with a chosen profile, and the tests then fetch that profile through the viewer's client. A
 * session holds one repository at a time and keeps it for as long as the client stays the same.
 * Another client or a reset ends it, so references to the earlier repository must not be used
 * afterwards.
 */
#include "core/rooms/people/direct_peer_profile_session.h"
#include "platform/http/http_transport.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;

constexpr const char* kPassword = "people-pw-123456";

// The signed-in viewer's client and peers with profiles of their own, on a devserver of their own.
class DirectPeerProfileDevserverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each step needs the one before: a running server, then an account on it, then the login.
        // A fatal failure here keeps the test body from running with a null client.
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        const std::string viewer = testing::uniqueLocalpart("viewer");
        ASSERT_TRUE(testing::registerDevserverAccount(server_.url(), viewer, kPassword));
        client_ = testing::loggedInClient(server_.url(), viewerDir_, viewer, kPassword, "people test");
    }

    // A peer whose profile has this name and this avatar_url, as set over the profile API.
    QString peerWith(const std::string& name, const QString& avatarUrl)
    {
        // A test may create several peers on the same server, so each needs a localpart not yet
        // taken.
        const std::string localpart = testing::uniqueLocalpart("peer");
        const auto userId = testing::registerDevserverAccount(server_.url(), localpart, kPassword);
        // A fatal assertion cannot be used here, since it returns without a value and this
        // function returns a QString.
        EXPECT_TRUE(userId);
        // Declared before the peer's client, so it is destroyed after it and the client never
        // outlives its directory.
        QTemporaryDir dir;
        auto peer = testing::loggedInClient(server_.url(), dir, localpart, kPassword, "peer");
        awaitTask(peer->setDisplayName(name));
        // Any text is taken here; the library's own setter would refuse one that is not mxc://.
        platform::http::HttpRequest request;
        request.method = "PUT";
        // Encoding turns "@" into %40 and ":" into %3A, which keeps the whole id in one path
        // segment.
        request.url = server_.url().resolved(
            QUrl(QStringLiteral("/_matrix/client/v3/profile/%1/avatar_url")
                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(*userId))))));
        request.header("Authorization", "Bearer " + QByteArray::fromStdString(*peer->accessToken()));
        request.header("Content-Type", "application/json");
        request.body = QJsonDocument(QJsonObject{{QStringLiteral("avatar_url"), avatarUrl}}).toJson();
        awaitTask(peer->httpClient()->send(request));
        // Awaited while the client and its directory still exist.
        awaitTask(peer->dispose());
        return QString::fromStdString(*userId);
    }

    // Members are destroyed in reverse order: the client goes first, then its directory, then the
    // server it talks to.
    testing::TestHomeserver server_;
    QTemporaryDir viewerDir_;
    std::unique_ptr<platform::matrix::MatrixClient> client_;
};

TEST_F(DirectPeerProfileDevserverTest, FetchesThePeersProfileAndMakesAMediaUrlOnlyFromAnMxcUri)
{
    const QString withMxc = peerWith("Phương", QStringLiteral("mxc://media.example/face1"));
    // An ordinary web address would let the peer learn who looks at the profile, so the name is
    // kept but the avatar must come out empty.
    const QString withWebAddress = peerWith("Quân", QStringLiteral("https://tracker.example/pixel.png"));
    DirectPeerProfileSession session;
    DirectPeerProfileRepository& repository = session.repositoryFor(*client_);

    const DirectPeerProfile mxc = awaitTask(repository.requestVisible(withMxc));
    EXPECT_EQ(mxc.displayName, QStringLiteral("Phương"));
    QString base = server_.url().toString();
    // Without trailing slashes on the base, the expected address has exactly one slash before
    // "_matrix".
    while (base.endsWith('/'))
        base.chop(1);
    // The media server and media id become the last two path segments under the viewer's own
    // homeserver, so media.example is not contacted directly.
    EXPECT_EQ(mxc.avatarUrl, base + QStringLiteral("/_matrix/media/v3/download/media.example/face1"));
    EXPECT_EQ(repository.cached(withMxc), mxc);

    const DirectPeerProfile web = awaitTask(repository.requestVisible(withWebAddress));
    EXPECT_EQ(web.displayName, QStringLiteral("Quân"));
    EXPECT_EQ(web.avatarUrl, std::nullopt) << "an address the peer chose is never fetched";
}

TEST_F(DirectPeerProfileDevserverTest, AnIdInThePathIsPercentEncodedSoItNamesNoOtherUser)
{
    const QString peer = peerWith("Phương", QStringLiteral("mxc://media.example/face1"));
    // Read without encoding, "%70" would turn into "p" and the path would name the peer.
    QString disguised = peer;
    // Replaces the character after "@" by its two-digit hex code, so "@peer..." becomes
    // "@%70eer...". In "%%1" the first percent sign stays and %1 takes the number.
    disguised.replace(1, 1, QStringLiteral("%%1").arg(peer.at(1).unicode(), 2, 16, QLatin1Char('0')));
    ASSERT_NE(disguised, peer);
    DirectPeerProfileSession session;
    DirectPeerProfileRepository& repository = session.repositoryFor(*client_);
    // Encoded once more, the percent sign travels as %25, so the server looks for the literal id
    // and finds nobody. The next check shows that the peer itself can be found.
    EXPECT_EQ(awaitTask(repository.requestVisible(disguised)), DirectPeerProfile{});
    EXPECT_EQ(awaitTask(repository.requestVisible(peer)).displayName, QStringLiteral("Phương"));
}

TEST_F(DirectPeerProfileDevserverTest, ANewClientGetsANewRepositoryAndTheOldOneAnswersItsAskersEmpty)
{
    const QString peer = peerWith("Phương", QStringLiteral("mxc://media.example/face1"));
    DirectPeerProfileSession session;
    DirectPeerProfileRepository* first = &session.repositoryFor(*client_);
    EXPECT_EQ(&session.repositoryFor(*client_), first);
    const int revision = session.revision();
    // Left unawaited on purpose, so that the request is still open when its repository is
    // replaced.
    auto asked = first->requestVisible(peer);

    QTemporaryDir otherDir;
    auto other = testing::devserverClient(server_.url(), otherDir);
    // The pointer first dangles from here on; only the task it returned may still be used.
    DirectPeerProfileRepository& second = session.repositoryFor(*other);
    EXPECT_EQ(session.revision(), revision + 1);
    EXPECT_EQ(session.repository(), &second);
    EXPECT_EQ(awaitTask(std::move(asked)), DirectPeerProfile{}) << "answered when its repository went";
    // The fetch still under way ends after its repository is gone and touches nothing.
    EXPECT_EQ(awaitTask(client_->getProfile(peer.toStdString())).displayName, "Phương");

    session.reset();
    EXPECT_EQ(session.repository(), nullptr);
    // A reset counts as a change just as a new client does, so the revision has moved by two since
    // it was read.
    EXPECT_EQ(session.revision(), revision + 2);
}

} // namespace
} // namespace tessaly::core

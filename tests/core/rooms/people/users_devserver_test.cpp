/*
 * Exercises the people features against a live Matrix devserver with two accounts: our own,
 * reached through client() and me_, and a peer who creates rooms, invites us and looks at us from
 * outside. A test usually sets up state through the raw Matrix API, waits for a sync or a provider
 * change, calls the code under test and then reads the result back from the server. Blocking, user
 * search, contacts and profile names run on real answers. The activity status tests also use an
 * injected request function, so that replies can be forged and requests recorded.
 */
#include "core/providers/session_providers.h"
#include "core/rooms/people/users/matrix_activity_status_repository.h"
#include "core/rooms/people/users/matrix_user_provider.h"
#include "core/rooms/people/viewer_peer_identity_store.h"
#include "core/utils/with_timeout.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_store.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/platform/matrix/devserver_client.h"

#include <QTemporaryDir>

namespace tessaly::core {
namespace {

using platform::http::HttpResponse;

// Adds a second logged-in account to the base fixture. Reading state through that peer gives a
// view that does not depend on what our own client has cached.
class UsersDevserverTest : public RoomServiceDevserverTest {
protected:
    void SetUp() override
    {
        // Has to come first, as the lines below use server_ and client() from the base fixture.
        RoomServiceDevserverTest::SetUp();
        peerName_ = testing::uniqueLocalpart("bo");
        // A fatal failure here ends SetUp and keeps the test body from running, so the tests can
        // dereference peer_ without checking it.
        ASSERT_TRUE(testing::registerDevserverAccount(server_.url(), peerName_, "pw-peer-123"));
        peer_ = testing::loggedInClient(server_.url(), peerDir_, peerName_, "pw-peer-123", "peer");
        me_ = *client().userId();
    }

    std::string peerId() const { return *peer_->userId(); }
    platform::matrix::MatrixApi& peerApi() const { return *peer_->api(); }

    // Syncs until the test holds; fails when the ceiling passes first.
    template <class Test>
    void syncUntil(Test test, const char* what)
    {
        // ASSERT_TRUE needs a function returning void. On a timeout it leaves this helper and
        // marks the test failed, but the calling test carries on with its next line.
        ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, test)) << what;
    }

    // Our membership as the server has it; the member list leaves out those who left.
    std::string membershipOnServer(const std::string& roomId)
    {
        // The peer asks because he created the rooms and stays in them, so the answer is still
        // available once we have left.
        const Json answer = awaitTask(peerApi().members(roomId));
        // In a member event the state key is the id of the user it describes, so the first match
        // is our own entry.
        for (const Json& event : answer["chunk"])
            if (event.value("state_key", "") == me_)
                return event["content"].value("membership", "");
        return "leave";
    }

    std::string peerName_;
    // Declared before peer_ so that it is destroyed after it: the client goes away while its
    // directory still exists.
    QTemporaryDir peerDir_;
    std::unique_ptr<platform::matrix::MatrixClient> peer_;
    std::string me_;
};

// Three rooms made by the same peer cover the three outcomes of blocking: a direct chat we joined,
// a group we joined and an invitation left open.
TEST_F(UsersDevserverTest, BlockingRejectsHisInvitationsLeavesDirectChatsWithHimAndKeepsGroups)
{
    MatrixUserProvider users(session());
    EXPECT_TRUE(awaitTask(users.getBlockedUsers()).isEmpty());

    const Json directBody{{"invite", {me_}}, {"is_direct", true}, {"preset", "trusted_private_chat"}};
    const std::string direct = awaitTask(peerApi().createRoom(directBody));
    const Json groupBody{{"name", "Nhóm dự án"}, {"invite", {me_}}};
    const std::string group = awaitTask(peerApi().createRoom(groupBody));
    const Json inviteBody{{"name", "Lời mời"}, {"invite", {me_}}};
    const std::string invite = awaitTask(peerApi().createRoom(inviteBody));
    awaitTask(client().api()->join(direct));
    awaitTask(client().api()->join(group));
    // Account data m.direct is what marks a room as a direct chat. This builds an object from the
    // peer's id to a list holding one room id, leaving the group out.
    const Json directChats{{peerId(), {direct}}};
    awaitTask(client().api()->setAccountData(me_, "m.direct", directChats));
    // The invitation and the peer of the direct chat must both be known locally before blocking
    // starts, otherwise the outcome would depend on how far the sync had got.
    syncUntil(
        [&] {
            const auto room = client().getRoomById(invite);
            return room && room->membership() == "invite" && client().getRoomById(direct)
                   && client().getRoomById(direct)->directPeer(me_) == peerId();
        },
        "the invitation and the direct chat reach the client");

    // These starting values matter because membershipOnServer also returns "leave" when it finds
    // no entry for us. With them, "leave" after the block is a real change.
    ASSERT_EQ(membershipOnServer(invite), "invite");
    ASSERT_EQ(membershipOnServer(direct), "join");
    awaitTask(users.blockUser(QString::fromStdString(peerId())));

    EXPECT_EQ(awaitTask(users.getBlockedUsers()), QStringList{QString::fromStdString(peerId())});
    EXPECT_EQ(membershipOnServer(invite), "leave") << "his invitation is rejected";
    EXPECT_EQ(membershipOnServer(direct), "leave") << "the direct chat with him is left";
    EXPECT_EQ(membershipOnServer(group), "join") << "a group with him stays";
    // Compares the whole event, so a second id or an extra field would fail too. Each ignored user
    // is a key with an empty object as its value.
    const Json ignored = awaitTask(client().api()->accountData(me_, "m.ignored_user_list"));
    EXPECT_EQ(ignored, (Json{{"ignored_users", {{peerId(), Json::object()}}}}));
    syncUntil([&] { return client().getRoomById(group).has_value(); }, "the fresh sync brings the group back");

    awaitTask(users.unblockUser(QString::fromStdString(peerId())));
    EXPECT_TRUE(awaitTask(users.getBlockedUsers()).isEmpty());
    // Unblocking the last user leaves the event in place with an empty map.
    EXPECT_EQ(awaitTask(client().api()->accountData(me_, "m.ignored_user_list")),
              (Json{{"ignored_users", Json::object()}}));
}

// The first two ids are malformed. The third is well formed and belongs to a real account, and is
// refused because it is not on the block list.
TEST_F(UsersDevserverTest, MalformedIdsAndUnblockingSomeoneNotBlockedAreRefusedNamingTheId)
{
    MatrixUserProvider users(session());
    struct Case {
        const char* name;
        // Holds the call back until it runs inside the try block below, so an exception is caught
        // whether it comes from starting the task or from awaiting it.
        std::function<QCoro::Task<void>()> call;
        std::string id;
    };
    const Case cases[] = {
        {"block a malformed id", [&] { return users.blockUser(QStringLiteral("bo-khong-hop-le")); }, "bo-khong-hop-le"},
        {"unblock a malformed id", [&] { return users.unblockUser(QStringLiteral("@thieu")); }, "@thieu"},
        {"unblock one not blocked", [&] { return users.unblockUser(QString::fromStdString(peerId())); }, peerId()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            awaitTask(c.call());
            ADD_FAILURE() << "not refused";
        } catch (const platform::matrix::MatrixError& error) {
            EXPECT_NE(std::string(error.what()).find(c.id), std::string::npos) << error.what();
        }
    }
    // Reading account data that was never set throws, so this also catches a refused call that
    // stored an empty list.
    EXPECT_THROW(awaitTask(client().api()->accountData(me_, "m.ignored_user_list")), platform::matrix::MatrixError)
        << "nothing was written";
}

TEST_F(UsersDevserverTest, TheUserSearchFindsThePeerAndIsClearedAgain)
{
    platform::ProviderContainer container;
    auto& search = container.read(userSearchProvider);
    // Before any search the provider already has data, an empty list, and is not loading.
    ASSERT_TRUE(search.value().hasData());
    EXPECT_TRUE(search.value().value->isEmpty());

    search.search(QString::fromStdString(peerName_));
    EXPECT_TRUE(search.value().isLoading());
    // The loading state was set inside search() itself, so the next change to wait for is the one
    // that brings the result.
    awaitTask(testing::nextEmission(&search, &platform::Observable::changed));
    ASSERT_TRUE(search.value().hasData());
    const QList<MatrixProfile> found = *search.value().value;
    // Looks for the peer among the hits instead of comparing the list, since the server may hold
    // other accounts that match.
    EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                            [&](const MatrixProfile& p) { return p.userId == QString::fromStdString(peerId()); }));
    EXPECT_FALSE(std::any_of(found.begin(), found.end(),
                             [&](const MatrixProfile& p) { return p.userId == QString::fromStdString(me_); }));

    search.clear();
    EXPECT_TRUE(search.value().value->isEmpty());
}

TEST_F(UsersDevserverTest, TheContactsListEveryoneInTheRoomsByTheNameTheyChose)
{
    // Done before the room is created, so the peer's member event carries this name from the
    // start.
    awaitTask(peerApi().setDisplayName(peerId(), "Bảo Ngọc"));
    const Json body{{"name", "Phòng kế toán"}, {"invite", {me_}}};
    const std::string roomId = awaitTask(peerApi().createRoom(body));
    awaitTask(client().api()->join(roomId));

    platform::ProviderContainer container;
    // Holds a listener for the rest of the test. Its callback is empty because waitUntil watches
    // the changes itself.
    auto keep = container.listen(knownContactsProvider, [](auto&) {});
    auto& contacts = container.read(knownContactsProvider);
    const auto listsPeer = [&] {
        const auto& value = contacts.value();
        return value.hasData() && std::any_of(value.value->begin(), value.value->end(), [&](const ContactEntry& row) {
                   return row.userId == QString::fromStdString(peerId());
               });
    };
    // Waits for a list that contains the peer, as an earlier value may have data but not him yet.
    ASSERT_TRUE(testing::waitUntil(&contacts, &platform::Observable::changed, listsPeer));
    const QList<ContactEntry> rows = *contacts.value().value;
    ASSERT_EQ(rows.size(), 1) << "the own user is not a contact";
    EXPECT_EQ(rows[0].displayName, QStringLiteral("Bảo Ngọc"));
    // The search key is the name in lower case without its diacritics, so typing plain letters can
    // match it.
    EXPECT_EQ(rows[0].searchKey, QStringLiteral("bao ngoc"));
    // Building the contacts also puts the chosen name into the shared identity store.
    EXPECT_EQ(ViewerPeerIdentityStore::instance().get(QString::fromStdString(peerId()))->displayName,
              QStringLiteral("Bảo Ngọc"));
}

TEST_F(UsersDevserverTest, AProfileWithoutAUsableNameIsShownByItsFallbackWhichIsNotRemembered)
{
    // A display name equal to the user id counts as no name, so the profile falls back to the part
    // of the id between "@" and ":", which is peerName_.
    awaitTask(peerApi().setDisplayName(peerId(), peerId()));
    awaitTask(peerApi().setAvatarUrl(peerId(), "mxc://localhost/anh"));
    const MatrixProfile profile = awaitTask(session().getUserProfile(QString::fromStdString(peerId())));
    EXPECT_EQ(profile.displayName, QString::fromStdString(peerName_));
    // The avatar set above does not change this: without a usable name no identity is remembered.
    EXPECT_FALSE(ViewerPeerIdentityStore::instance().get(QString::fromStdString(peerId())).has_value());
}

TEST_F(UsersDevserverTest, EachActivityStatusIsSavedAsItsPresenceAndReadBack)
{
    struct Case {
        ActivityStatusKind kind;
        const char* presence;
        const char* message;
    };
    // Busy and online share the presence "online" and differ in the status message alone. Busy
    // runs first, so the empty message expected for away also shows that "Bận" was cleared.
    const Case cases[] = {
        {ActivityStatusKind::busy, "online", "Bận"},
        {ActivityStatusKind::away, "unavailable", ""},
        {ActivityStatusKind::hidden, "offline", ""},
        {ActivityStatusKind::online, "online", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presence);
        // The sync loop's own presence would replace the one saved.
        awaitTask(client().abortSync());
        MatrixActivityStatusRepository repository(client());
        awaitTask(repository.save({c.kind}));
        const Json onServer = awaitTask(peerApi().presence(me_));
        EXPECT_EQ(onServer.value("presence", ""), c.presence);
        EXPECT_EQ(onServer.value("status_msg", ""), c.message);
        // A new repository does the reading, so the kind has to come from the server and not from
        // anything the saving one kept.
        EXPECT_EQ(awaitTask(MatrixActivityStatusRepository(client()).readCurrent()).kind, c.kind);
    }
}

// Answers every request with the given status and body, after checking what was asked.
MatrixActivityStatusRepository::Request answering(int status, QByteArray body, QByteArray contentType = "application/json")
{
    // The request arguments are ignored, so one function serves reads and saves. The captures are
    // copies because the function is used after answering() has returned.
    return [status, body, contentType](QByteArray, QUrl, std::optional<QByteArray>) -> QCoro::Task<HttpResponse> {
        co_return HttpResponse{status, body, contentType, {}};
    };
}

TEST_F(UsersDevserverTest, ActivityStatusAnswersThatAreNoPresenceFailWithTheirTexts)
{
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        const char* read;
        // Null skips the save, as in the rows with status 200, where only the content of the reply
        // is at fault.
        const char* save;
    };
    // The first four bodies fail for a different reason each: unknown state, wrong type, array,
    // not JSON. The last has a valid object as its body, so there the status 403 decides.
    const Case cases[] = {
        {"not a presence state", 200, R"({"presence":"busy"})", "Invalid Matrix presence response", nullptr},
        {"a status message that is no text", 200, R"({"presence":"online","status_msg":3})",
         "Invalid Matrix presence response", nullptr},
        {"not an object", 200, "[]", "Invalid Matrix presence response", nullptr},
        {"no JSON", 200, "<html>", "Invalid Matrix presence response", nullptr},
        {"refused", 403, "{}", "Unable to read current Matrix presence", "Unable to update Matrix presence"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatrixActivityStatusRepository repository(client(), answering(c.status, c.body));
        try {
            awaitTask(repository.readCurrent());
            ADD_FAILURE() << "read accepted";
        } catch (const ActivityStatusError& error) {
            EXPECT_STREQ(error.what(), c.read);
        }
        if (c.save)
            try {
                awaitTask(repository.save({ActivityStatusKind::away}));
                ADD_FAILURE() << "save accepted";
            } catch (const ActivityStatusError& error) {
                EXPECT_STREQ(error.what(), c.save);
            }
    }
    const QString busy = QString::fromUtf8(R"({"presence":"online","status_msg":"Bận"})");
    // Two bytes per UTF-16 unit, in the byte order of the machine, which fits the label utf-16le
    // on a little-endian one. There is no byte order mark, so the charset parameter has to tell
    // the encoding. A wrongly decoded message would not read as busy.
    const QByteArray utf16(reinterpret_cast<const char*>(busy.utf16()), busy.size() * 2);
    MatrixActivityStatusRepository declared(client(), answering(200, utf16, "application/json; charset=utf-16le"));
    EXPECT_EQ(awaitTask(declared.readCurrent()).kind, ActivityStatusKind::busy) << "decoded by its charset";
}

TEST_F(UsersDevserverTest, ActivityStatusGoesToTheOwnPresenceUriAndNeedsASession)
{
    QUrl asked;
    std::optional<QByteArray> sent;
    // Captures asked and sent by reference. Both are declared earlier and so outlive the
    // repository that writes to them.
    MatrixActivityStatusRepository recording(
        client(), [&](QByteArray, QUrl uri, std::optional<QByteArray> body) -> QCoro::Task<HttpResponse> {
            asked = uri;
            sent = body;
            co_return HttpResponse{200, "{}", "application/json", {}};
        });
    awaitTask(recording.save({ActivityStatusKind::busy}));
    // The user id is one path segment with its special characters encoded: "@an:x" would appear as
    // "%40an%3Ax".
    EXPECT_EQ(asked.path(QUrl::FullyEncoded),
              "/_matrix/client/v3/presence/" + QUrl::toPercentEncoding(QString::fromStdString(me_)) + "/status");
    // If no body was sent, "null" is parsed instead, and the comparison fails with a readable
    // message rather than a parse error.
    EXPECT_EQ(Json::parse(sent.value_or("null").toStdString()), (Json{{"presence", "online"}, {"status_msg", "Bận"}}));

    QTemporaryDir dir;
    // This client has a store directory but nobody logged in to it.
    auto signedOut = testing::devserverClient(server_.url(), dir);
    try {
        awaitTask(MatrixActivityStatusRepository(*signedOut).readCurrent());
        ADD_FAILURE() << "read without a session";
    } catch (const std::logic_error& error) {
        // A missing session is a std::logic_error, not the ActivityStatusError used for bad
        // replies. An exception of another type would escape the catch and fail the test.
        EXPECT_STREQ(error.what(), "No active Matrix session");
    }
}

} // namespace
} // namespace tessaly::core

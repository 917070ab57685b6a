/*
 * Tests the public room list: which rooms appear and in what order, how filters and paging narrow
 * it, and that it outlives a restart. SetUp() creates three rooms over HTTP, two published and one
 * not, and the tests compare answers with the ids kept in the fixture. roomIds() reduces an answer
 * to its ids, so one vector comparison covers both content and order. The last suite runs the same
 * SetUp() on a fixture wrapped in WithDatabase.
 */
#include "tests/devserver/devserver_fixture.h"

#include <vector>

namespace tessaly::devserver::testing {
namespace {

// Keeps the server's order, since callers check ranking too. A missing chunk counts as an empty
// list, and a row without a room_id becomes an empty string.
std::vector<std::string> roomIds(const Json& answer)
{
    std::vector<std::string> ids;
    for (const Json& row : answer.value("chunk", Json::array()))
        ids.push_back(row.value("room_id", ""));
    return ids;
}

class RoomDirectoryTest : public DevserverTest {
protected:
    void SetUp() override
    {
        DevserverTest::SetUp();
        // A fatal assertion in the base SetUp() leaves only that function, so without this check
        // the room setup would go on regardless.
        if (HasFatalFailure())
            return;
        an_ = registerUser("an");
        binh_ = registerUser("binh");
        page_ = createRoom(an_, {{"visibility", "public"},
                                 {"preset", "public_chat"},
                                 {"name", "Phòng Kế toán"},
                                 {"topic", "[PAGE] Tin nội bộ"},
                                 {"room_alias_name", "social_page_ke_toan_1"},
                                 {"creation_content", {{"type", "app.social.page"}}}});
        // With an joining below, this room has two members against one in page_. The expected
        // order team_, page_ rests on that difference.
        team_ = createRoom(binh_, {{"visibility", "public"}, {"preset", "public_chat"}, {"name", "Đội bóng"}});
        ASSERT_EQ(call("POST", "/_matrix/client/v3/join/" + path(team_), Json::object(), an_).status, 200);
        // No visibility is given, so this room must stay unlisted, although its name also contains
        // the words searched for later.
        hidden_ = createRoom(an_, {{"preset", "public_chat"}, {"name", "Phòng Kế toán riêng"}});
    }

    Json search(const Json& body) { return call("POST", "/_matrix/client/v3/publicRooms", body, an_).json(); }

    std::string an_;
    std::string binh_;
    std::string page_;
    std::string team_;
    std::string hidden_;
};

TEST_F(RoomDirectoryTest, ListsPublishedRoomsByMembersWithTheirTypeAndFilters)
{
    const Json all = call("GET", "/_matrix/client/v3/publicRooms", nullptr).json();
    EXPECT_EQ(roomIds(all), (std::vector<std::string>{team_, page_})) << "more members first; unpublished rooms absent";
    EXPECT_EQ(all["total_room_count_estimate"], 2);
    const Json& page = all["chunk"][1];
    EXPECT_EQ(page["name"], "Phòng Kế toán");
    EXPECT_EQ(page["topic"], "[PAGE] Tin nội bộ");
    EXPECT_EQ(page["canonical_alias"], "#social_page_ke_toan_1:localhost");
    EXPECT_EQ(page["room_type"], "app.social.page");
    EXPECT_EQ(page["num_joined_members"], 1);
    EXPECT_EQ(page["join_rule"], "public");
    EXPECT_FALSE(all["chunk"][0].contains("room_type"));

    struct Case {
        const char* what;
        Json filter;
        std::vector<std::string> expected;
    };
    // Spaces alone count as no search term, so both rooms remain. A null inside room_types asks
    // for rooms without a type, which picks team_ and leaves out page_.
    const std::vector<Case> cases = {
        {"name, any case", {{"generic_search_term", "kế TOÁN"}}, {page_}},
        {"topic", {{"generic_search_term", "nội bộ"}}, {page_}},
        {"alias", {{"generic_search_term", "#social_page_"}}, {page_}},
        {"nothing matches", {{"generic_search_term", "không có"}}, {}},
        {"a blank term", {{"generic_search_term", "  "}}, {team_, page_}},
        {"by room type", {{"room_types", {"app.social.page"}}}, {page_}},
        {"rooms without a type", {{"room_types", {nullptr}}}, {team_}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roomIds(search({{"filter", c.filter}})), c.expected) << c.what;
}

TEST_F(RoomDirectoryTest, PagesThroughTheListAndRefusesBadTokens)
{
    // Two rooms at a limit of 1 make two pages: team_ with a token, then page_ without one, as
    // nothing follows it.
    const Json first = search({{"limit", 1}});
    EXPECT_EQ(roomIds(first), (std::vector<std::string>{team_}));
    ASSERT_TRUE(first.contains("next_batch"));
    const Json second = search({{"limit", 1}, {"since", first["next_batch"]}});
    EXPECT_EQ(roomIds(second), (std::vector<std::string>{page_}));
    EXPECT_FALSE(second.contains("next_batch"));
    // The token came from a POST search, and the GET form has to accept it as well.
    EXPECT_EQ(call("GET", "/_matrix/client/v3/publicRooms?limit=1&since=" + QByteArray::fromStdString(first["next_batch"]))
                  .json()["chunk"][0]["room_id"],
              page_);

    EXPECT_EQ(call("POST", "/_matrix/client/v3/publicRooms", {{"since", "x"}}, an_).status, 400);
    EXPECT_EQ(call("POST", "/_matrix/client/v3/publicRooms", {{"limit", -1}}, an_).status, 400);
    EXPECT_EQ(call("GET", "/_matrix/client/v3/publicRooms?limit=many").status, 400);
    EXPECT_EQ(call("POST", "/_matrix/client/v3/publicRooms", Json::object()).status, 401) << "searching needs a sign-in";
}

using PersistedRoomDirectoryTest = WithDatabase<RoomDirectoryTest>;

TEST_F(PersistedRoomDirectoryTest, PublishedRoomsStayListedAfterARestart)
{
    // The ids were stored before the restart. Matching them in the same order needs the published
    // marks and the member counts to come back too.
    restartServer();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(roomIds(call("GET", "/_matrix/client/v3/publicRooms").json()), (std::vector<std::string>{team_, page_}));
}

} // namespace
} // namespace tessaly::devserver::testing

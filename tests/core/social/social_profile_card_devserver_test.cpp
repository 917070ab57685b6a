/*
 * Publishes the user's profile card to a homeserver and checks what can be read of it afterwards.
 * The tests merge fields into the stored social profile, run the publication, then compare the
 * `app.social.profile` state in the own rooms and the `im.veska.profile` profile field, mostly
 * read back through matrix-nio rather than from the service's cache. The client has to have synced
 * the wall before a repeated publication, so the waits between the steps matter.
 */
#include "tests/core/social/social_devserver_fixture.h"
#include "tests/core/social/social_peer_plays.h"

#include <QJsonArray>
#include <QUrl>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// The card without its time: the wall's re-sync may publish the same card
// while the test's own publication runs, a moment later.
Json untimed(Json card)
{
    card.erase("updated_at");
    return card;
}

class SocialProfileCardTest : public SocialDevserverTest {
protected:
    void bindEmail(const char* address) const
    {
        nioAsMe({"request", "POST", "/_devserver/email/v1/bind", "--body",
                 QString::fromStdString(Json{{"address", address}}.dump())});
    }

    // Merges the given top-level keys into the stored account data and leaves the others: saving
    // only a bio after a name and a birthday keeps both. With nothing stored yet it starts from an
    // empty object.
    void saveSocialProfile(Json profile)
    {
        awaitTask(social()._mutateAccountData("im.veska.social.profile", [profile](const std::optional<Json>& current) {
            Json next = current.value_or(Json::object());
            next.update(profile);
            return next;
        }));
    }

    // Once our client holds the wall's access state a card can be published, and told unchanged.
    void awaitWallSynced(const std::string& wall) const
    {
        EXPECT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
            const auto room = client().getRoomById(wall);
            return room && MatrixSocialService::hasLoadedAccessState(*room);
        }));
    }

    // Waits for the card under the empty state key to come back to the client. A finished
    // publication only says that the server has it; the next one can tell the card unchanged once
    // the client holds it too.
    void awaitSyncedCard(const std::string& wall) const
    {
        EXPECT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
            const auto room = client().getRoomById(wall);
            return room && room->state("app.social.profile", "").has_value();
        }));
    }

    // format=event asks for the whole state event, not just its content, because only the event
    // carries an ID. Each state event sent gets an ID of its own, so an ID that stays the same
    // after a publication shows that nothing was sent.
    std::string cardEventId(const std::string& wall) const
    {
        return nioAsMe({"request", "GET",
                        QStringLiteral("rooms/%1/state/app.social.profile?format=event").arg(QString::fromStdString(wall))})
            .value("event_id", "");
    }
};

// Publishes twice, first with no wall and then with one the client has synced, and expects the
// same card under two state keys on the wall, in the friends room and in the profile field.
TEST_F(SocialProfileCardTest, TheCardIsPublishedWhereOthersReadItWithTheBoundAddresses)
{
    bindEmail("an.nguyen@example.org");
    saveSocialProfile({{"full_name", "Nguyễn An"},
                       {"email", "an@corp.example"},
                       {"bio", "Kết nối và chia sẻ giá trị tích cực mỗi ngày"},
                       {"job_title", "Kế toán"}});
    // The friends room is made up front because the card is expected there too. The public one is
    // not, so that the first publication has to create it.
    const std::string friends = ensureRoom("friends");
    awaitTask(social()._publishProfileStateToMyTimeline({}));
    const std::string wall = recorded("public_room_id");
    ASSERT_FALSE(wall.empty()) << "the first publication made the wall";
    const QJsonObject cached = social().extendedProfile(QString::fromStdString(ownId())).value_or(QJsonObject());
    EXPECT_EQ(cached.value(QStringLiteral("public_room_id")).toString().toStdString(), wall);
    awaitWallSynced(wall);
    awaitTask(social()._publishProfileStateToMyTimeline({}));

    const Json state = serverState(wall);
    // State is keyed as type, a bar, then the state key. Nothing after the bar means the empty
    // state key; the copy checked further down sits under the user's own ID.
    const Json card = state["app.social.profile|"];
    EXPECT_EQ(card.value("full_name", ""), "Nguyễn An");
    EXPECT_EQ(card.value("job_title", ""), "Kế toán");
    // The address from the stored profile comes first and the bound one is added after a comma.
    EXPECT_EQ(card.value("email", ""), "an@corp.example, an.nguyen@example.org");
    EXPECT_EQ(card.value("public_room_id", ""), wall);
    EXPECT_FALSE(card.contains("bio")) << "a placeholder bio is no bio";
    EXPECT_EQ(untimed(state["app.social.profile|" + ownId()]), untimed(card));
    EXPECT_EQ(untimed(serverState(friends)["app.social.profile|"]), untimed(card));
    const Json field = nioAsMe({"request", "GET", QStringLiteral("profile/{user_id}/im.veska.profile")});
    EXPECT_EQ(untimed(field["im.veska.profile"]), untimed(card));
    EXPECT_EQ(social().extendedProfile(QString::fromStdString(ownId())).value_or(QJsonObject()).value(QStringLiteral("email")),
              QJsonValue(QStringLiteral("an@corp.example, an.nguyen@example.org")));
}

TEST_F(SocialProfileCardTest, AnUnchangedCardSendsNothingAndAHiddenBirthdayStaysHidden)
{
    saveSocialProfile({{"full_name", "Nguyễn An"}, {"birthday", "1990-04-02"}});
    const std::string wall = ensureRoom("public");
    awaitWallSynced(wall);
    awaitTask(social()._publishProfileStateToMyTimeline({}));
    awaitSyncedCard(wall);
    const std::string published = cardEventId(wall);
    awaitTask(social()._publishProfileStateToMyTimeline({}));
    EXPECT_EQ(cardEventId(wall), published) << "only updated_at would differ";

    awaitTask(social().setMyBirthdayHidden(true));
    EXPECT_EQ(serverState(wall)["app.social.profile|"].value("birthday_hidden", false), true);
    // A later save of the bio rebuilds the card from the stored records.
    saveSocialProfile({{"bio", "Thích chạy bộ"}});
    // Neither the saved keys nor the argument names birthday_hidden, so finding it still true
    // shows that the rebuilt card carries the earlier choice over.
    awaitTask(social()._publishProfileStateToMyTimeline(QJsonObject{{QStringLiteral("bio"), QStringLiteral("Thích chạy bộ")}}));
    const Json card = serverState(wall)["app.social.profile|"];
    EXPECT_EQ(card.value("bio", ""), "Thích chạy bộ");
    EXPECT_EQ(card.value("birthday_hidden", false), true);
    EXPECT_TRUE(social().isMyBirthdayHidden());
}

TEST_F(SocialProfileCardTest, AHiddenBirthdayIsLeftOutOfWhatColleaguesReadAndComesBackWhenShown)
{
    const QString colleague = QString::fromStdString(testing::uniqueLocalpart("lan"));
    ASSERT_FALSE(testing::registerPeerAccount(server_.url().toString(), colleague, testing::kPeerPassword).isEmpty());
    saveSocialProfile({{"full_name", "Nguyễn An"}, {"birthday", "1990-04-02"}});
    const std::string wall = ensureRoom("public");
    const std::string friends = ensureRoom("friends");
    awaitWallSynced(wall);
    const QString me = QString::fromStdString(ownId());
    // Everything the colleague's matrix-nio reads of the card: both wall states, the friends timeline, the profile field.
    const auto readByColleague = [&] {
        const auto read = [&](QStringList arguments) {
            const testing::ProcessResult result = nio(colleague, testing::kPeerPassword, std::move(arguments));
            EXPECT_TRUE(testing::nioPeerSucceeded(result));
            return Json::parse(result.standardOutput.toStdString(), nullptr, false);
        };
        const Json state = read({"room-state", "--join", QString::fromStdString(wall)});
        // Percent-encoding turns the @ and : of the user ID into %40 and %3A. A further arg() on
        // the result would take %40 for a place marker.
        const Json field =
            read({"request", "GET", QStringLiteral("profile/%1/im.veska.profile").arg(QString::fromUtf8(QUrl::toPercentEncoding(me)))});
        return std::vector<Json>{state["app.social.profile|"], state["app.social.profile|" + ownId()], field["im.veska.profile"],
                                 serverState(friends)["app.social.profile|"]};
    };

    awaitTask(social().setMyBirthdayHidden(true));
    for (const Json& card : readByColleague()) {
        EXPECT_EQ(card.value("birthday_hidden", false), true) << card.dump();
        EXPECT_FALSE(card.contains("birthday")) << card.dump();
        EXPECT_EQ(card.value("full_name", ""), "Nguyễn An");
    }
    // The owner still knows the date, from the own account data.
    EXPECT_EQ(social().getUserContactAndEmployeeInfo(me).value("birthday", ""), "1990-04-02");
    // The wall's own card, which the owner's choice is read with, arrives with the next sync.
    EXPECT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return social().isMyBirthdayHidden(); }));

    // Nothing is saved again in between: the date returns to the card although the profile was
    // last written before it was hidden.
    awaitTask(social().setMyBirthdayHidden(false));
    for (const Json& card : readByColleague()) {
        // The fallback is the opposite of what is expected, so a card that lacks the key fails:
        // showing the birthday writes false, it doesn't remove the key.
        EXPECT_EQ(card.value("birthday_hidden", true), false) << card.dump();
        EXPECT_EQ(card.value("birthday", ""), "1990-04-02") << card.dump();
    }
    EXPECT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return !social().isMyBirthdayHidden(); }));
}

} // namespace
} // namespace tessaly::core

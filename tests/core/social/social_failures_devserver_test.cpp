/*
 * Checks that a social write which cannot reach the server is reported to the caller and leaves
 * the visible state as it was. Both tests cut the relay, make the call and restore the relay
 * before they assert. The reaction test runs in a clear and in an encrypted room, while the
 * birthday test also repeats its call once the connection is back.
 */
#include "core/social/actions/matrix_social_reaction_events.h"
#include "core/social/rooms/matrix_social_room_send.h"
#include "tests/core/social/social_actions_fixture.h"
#include "tests/core/social/social_devserver_fixture.h"

#include <set>

namespace tessaly::core {
namespace {

using Code = SocialDeletionErrorCode;

// A room of ours, clear or encrypted as the parameter says, reached through a relay the test cuts.
class SocialFailuresRelayTest : public SocialRelayTest, public ::testing::WithParamInterface<bool> {
protected:
    // Returns a set, so the comparisons depend neither on the order of the reactions nor on how
    // often a key occurs.
    std::set<std::string> ownKeys(const std::string& room, const std::string& target) const
    {
        std::set<std::string> keys;
        for (const OwnReaction& reaction : ownLiveReactions(client(), room, target))
            keys.insert(reaction.key.toStdString());
        return keys;
    }
};

TEST_P(SocialFailuresRelayTest, ATakeBackThatFailedIsRefusedAndTheReactionStays)
{
    const std::string room = createRoom("Nhóm dự án", GetParam()).toStdString();
    const std::string post =
        awaitTask(sendSocialRoomEvent(&client(), room, "app.social.post", {{"msgtype", "m.text"}, {"body", "Họp lúc 9h"}}));
    const SocialReactionHints hints{.roomId = QString::fromStdString(room)};
    awaitTask(social().sendReaction(QStringLiteral("❤️"), QString::fromStdString(post), hints));
    // The reaction has to be visible in the client's room before the cut; otherwise the final
    // check would have no known state to compare with.
    ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced,
                                   [&] { return ownKeys(room, post) == std::set<std::string>{"❤️"}; }));

    relay_->setCut(true);
    // An empty result means that the call went through; a refusal carries the error code first and
    // the message second.
    const auto refused =
        refusalOf(social().sendReaction(QStringLiteral("❤️"), QString::fromStdString(post), {.roomId = hints.roomId, .isRemove = true}));
    relay_->setCut(false);
    ASSERT_TRUE(refused) << "the take-back was reported as done";
    EXPECT_EQ(refused->first, Code::networkError);
    // Only the fixed beginning is compared, leaving the detail after the colon open.
    EXPECT_TRUE(refused->second.startsWith(QStringLiteral("Không thể xóa cảm xúc trên Matrix: "))) << refused->second.toStdString();
    EXPECT_EQ(ownKeys(room, post), std::set<std::string>{"❤️"});
}

INSTANTIATE_TEST_SUITE_P(ClearAndEncrypted, SocialFailuresRelayTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "encrypted" : "clear"; });

using SocialBirthdayRelayTest = SocialRelayTest;

TEST_F(SocialBirthdayRelayTest, ABirthdayChoiceThatWasNotStoredRaises)
{
    relay_->setCut(true);
    bool raised = false;
    try {
        awaitTask(social().setMyBirthdayHidden(true));
    } catch (const std::exception&) {
        raised = true;
    }
    relay_->setCut(false);
    EXPECT_TRUE(raised);
    // The local setting must not run ahead of the server: after the failed save it still reads as
    // not hidden.
    EXPECT_FALSE(social().isMyBirthdayHidden());

    // The user tries again once the client is back online: a sync has passed the relay again.
    ASSERT_TRUE(awaitTask(testing::nextEmission(&client(), &platform::matrix::MatrixClient::synced)));
    awaitTask(social().setMyBirthdayHidden(true));
    EXPECT_EQ(serverAccountData("im.veska.social.profile").value("birthday_hidden", false), true);
}

} // namespace
} // namespace tessaly::core

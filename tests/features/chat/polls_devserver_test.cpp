/*
 * Runs the controllers of the poll dialog and the poll card against a real homeserver, with a
 * second client in the room that reads and votes on its own. A poll goes out through the dialog,
 * is read back from the peer's timeline, and reaches the card as JSON projected by the room
 * service. The tests hand that JSON to the card themselves, so after each vote or close they must
 * project it again before they read the card. Waits are bounded by a common ceiling, because
 * events reach either side only through a sync.
 */
#include "features/chat/polls_tasks/create_poll_controller.h"
#include "features/chat/polls_tasks/poll_card_controller.h"
#include "platform/state/provider_container.h"
#include "tests/features/chat/nio_peer_fixture.h"
#include "tests/support/await_ceiling.h"

#include <QSignalSpy>
#include <QTest>

namespace tessaly::features::chat {
namespace {

using core::Json;
using tessaly::testing::awaitTask;

// The poll dialog's and the poll card's controllers over our account on the
// devserver, with a matrix-nio peer in the room who votes and reads.
class PollsDevserverTest : public NioPeerDevserverTest {
protected:
    // Polls, votes and closes are told apart by the type inside the content, not by the event's
    // own type. Gives the first match, or null when there is none, which the waits below take as
    // "not yet".
    static Json peerEventOfType(const Json& timeline, const std::string& type)
    {
        for (const Json& event : timeline)
            if (event["content"].value("type", "") == type)
                return event;
        return Json();
    }
    // What the dialog told the user, or that it sent.
    static QString submitted(CreatePollController& dialog)
    {
        // Both spies must exist before submit, or a signal emitted during the call itself would be
        // missed.
        QSignalSpy sent(&dialog, &CreatePollController::sent);
        QSignalSpy told(&dialog, &CreatePollController::feedback);
        dialog.submit();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sent.isEmpty() || !told.isEmpty(); }, tessaly::testing::kAwaitCeilingMs));
        // By the time either signal is out, the dialog must be ready for another try.
        EXPECT_FALSE(dialog.submitting());
        // When neither signal came, the text is empty and matches no expected message.
        return sent.isEmpty() ? told.value(0).value(0).toString() : QStringLiteral("sent");
    }
    static QString toldBy(PollCardController& card, const std::function<void()>& action)
    {
        QSignalSpy told(&card, &PollCardController::feedback);
        action();
        // An answer may come during the action itself. QSignalSpy::wait looks only for a further
        // signal, so without the first check it would sit out the whole ceiling and fail.
        EXPECT_TRUE(!told.isEmpty() || told.wait(tessaly::testing::kAwaitCeilingMs));
        return told.value(0).value(0).toString();
    }
    // The poll as the room service projects it now.
    static QString projectedPoll(const QString& roomId, const QString& eventId)
    {
        rooms().refreshTimeline(roomId);
        const std::optional<core::TimelineMessage> message = rooms().getMessageById(roomId, eventId);
        // Gives an empty string while the message is unknown or is no poll, so it can be called
        // again and again inside a wait.
        return message && message->poll ? QString::fromStdString(message->poll->toJson().dump()) : QString();
    }
    static int votesOf(const PollCardController& card, int row)
    {
        // A row that does not exist also gives 0, so only a count above 0 proves that the row is
        // there.
        return card.options().value(row).toMap().value(QStringLiteral("votes")).toInt();
    }

    // Outlives the card controllers, which take it in their constructor and are locals of the test
    // bodies.
    platform::ProviderContainer providers_;
};

TEST_F(PollsDevserverTest, APollMadeInTheDialogGetsTheNioPeersVoteOnItsCard)
{
    const QString roomId = sharedRoom("Bình chọn trưa");
    CreatePollController dialog;
    dialog.setProperty("roomId", roomId);
    dialog.setQuestion(QStringLiteral("  Ăn trưa ở đâu?  "));
    dialog.setOptionText(0, QStringLiteral("Phở"));
    // The dialog starts with two rows. The new one is row 2 and row 1 stays blank, so the sent
    // poll must close the gap.
    dialog.addOption();
    dialog.setOptionText(2, QStringLiteral(" Bún chả "));
    ASSERT_EQ(submitted(dialog), QStringLiteral("sent"));

    // The peer reads the poll as we wrote it: the blank row is gone and the rest renumbered.
    Json pollEvent;
    // The assignment inside the condition keeps the event that ended the wait for the checks
    // below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(pollEvent = peerEventOfType(peerTimeline(roomId), "poll")).is_null(); },
                                tessaly::testing::kAwaitCeilingMs));
    const Json poll = pollEvent["content"]["poll"];
    EXPECT_EQ(poll.value("question", ""), "Ăn trưa ở đâu?");
    ASSERT_EQ(poll["options"].size(), 2u);
    EXPECT_EQ(poll["options"][0].value("id", ""), "opt_1");
    EXPECT_EQ(poll["options"][1].value("id", ""), "opt_2");
    EXPECT_EQ(poll["options"][1].value("text", ""), "Bún chả");
    EXPECT_EQ(poll.value("maxSelections", 0), 1);
    EXPECT_EQ(poll.value("creatorId", ""), ownId().toStdString());

    const QString eventId = QString::fromStdString(pollEvent.value("event_id", ""));
    // Built by hand, as another client would send it. It names the poll both by its own id and by
    // the id of its event; opt_2 is row 1 on the card.
    Json vote = {{"type", "poll_vote"},
                 {"poll_id", poll.value("id", "")},
                 {"poll_event_id", eventId.toStdString()},
                 {"voter_id", nioUserId_.toStdString()},
                 {"voter_name", "Nio"},
                 {"selected_options", Json::array({"opt_2"})}};
    Json content = vote;
    // The vote travels twice in one message: as fields of the content, and as text in the body
    // after a prefix.
    content["msgtype"] = "m.text";
    content["body"] = "🗳️ [POLL_VOTE]: " + vote.dump();
    ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(
        nio({"send", roomId, QStringLiteral("m.room.message"), QString::fromStdString(content.dump())})));

    PollCardController card(providers_);
    card.setProperty("roomId", roomId);
    card.setProperty("eventId", eventId);
    // Each round projects the poll afresh and gives it to the card, which would otherwise keep
    // showing the state it was given last.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        card.setPollJson(projectedPoll(roomId, eventId));
        return votesOf(card, 1) == 1;
    }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(votesOf(card, 0), 0);
    EXPECT_EQ(card.countLine(), QStringLiteral("1 người bình chọn"));
    // We made the poll, so its card lets us close it.
    EXPECT_TRUE(card.canClose());

    // A single-choice tap votes at once; the peer sees our vote.
    EXPECT_EQ(toldBy(card, [&] { card.tapOption(QStringLiteral("opt_1")); }),
              QStringLiteral("Đã cập nhật bình chọn của bạn thành công!"));
    // No wait is needed here: once the success message is out, the projection already holds our
    // vote. With the peer on opt_2 and us on opt_1, the line counts two people.
    card.setPollJson(projectedPoll(roomId, eventId));
    EXPECT_EQ(votesOf(card, 0), 1);
    EXPECT_EQ(card.countLine(), QStringLiteral("2 người bình chọn"));
    // The room holds the peer's vote too, so the sender must be compared. A wrong selection does
    // not end the wait at once but lets it run out.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const Json& event : peerTimeline(roomId))
            if (event["content"].value("type", "") == "poll_vote" && event.value("sender", "") == ownId().toStdString())
                return event["content"]["selected_options"] == Json::array({"opt_1"});
        return false;
    }, tessaly::testing::kAwaitCeilingMs));
}

TEST_F(PollsDevserverTest, ThePollItsCreatorClosedShowsClosedForBothAndRefusesVotes)
{
    const QString roomId = sharedRoom("Đóng bình chọn");
    CreatePollController dialog;
    dialog.setProperty("roomId", roomId);
    dialog.setQuestion(QStringLiteral("Họp lúc mấy giờ?"));
    dialog.setOptionText(0, QStringLiteral("9h"));
    dialog.setOptionText(1, QStringLiteral("14h"));
    ASSERT_EQ(submitted(dialog), QStringLiteral("sent"));
    Json pollEvent;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(pollEvent = peerEventOfType(peerTimeline(roomId), "poll")).is_null(); },
                                tessaly::testing::kAwaitCeilingMs));
    const QString eventId = QString::fromStdString(pollEvent.value("event_id", ""));

    PollCardController card(providers_);
    card.setProperty("roomId", roomId);
    card.setProperty("eventId", eventId);
    // canClose depends on the poll's creator, so the card needs the projected poll before it is
    // asked.
    card.setPollJson(projectedPoll(roomId, eventId));
    ASSERT_TRUE(card.canClose());
    EXPECT_EQ(toldBy(card, [&] { card.closePoll(); }), QStringLiteral("Đã đóng cuộc bình chọn."));
    card.setPollJson(projectedPoll(roomId, eventId));
    EXPECT_TRUE(card.closed());
    EXPECT_FALSE(card.canClose());
    // The card now holds the closed poll, so the tap is answered with the refusal and not with the
    // success message.
    EXPECT_EQ(toldBy(card, [&] { card.tapOption(QStringLiteral("opt_1")); }),
              QStringLiteral("Cuộc bình chọn đã kết thúc, không thể thay đổi phiếu bầu."));

    // The peer holds the close, signed by the poll's creator.
    Json close;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(close = peerEventOfType(peerTimeline(roomId), "poll_close")).is_null(); },
                                tessaly::testing::kAwaitCeilingMs));
    // The homeserver sets the sender, while closed_by is content that our client wrote; the two
    // must name the same user.
    EXPECT_EQ(close.value("sender", ""), ownId().toStdString());
    EXPECT_EQ(close["content"].value("poll_event_id", ""), eventId.toStdString());
    EXPECT_EQ(close["content"].value("closed_by", ""), ownId().toStdString());
}

TEST_F(PollsDevserverTest, APollOrAVoteForARoomWeAreNotInIsAnErrorNotASuccess)
{
    // Invited but not joined, and a room the client never heard of.
    const tessaly::testing::ProcessResult created = nio({"create", QStringLiteral("Chưa vào"), ownId()});
    ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(created));
    // The peer's script prints the id of the new room, and the line end has to go.
    const QString invited = created.standardOutput.trimmed();
    // Without this wait the invitation might not have arrived, and the first case would be the
    // same as the second: a room the client does not know.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms().getRoomById(invited).has_value(); }, tessaly::testing::kAwaitCeilingMs));
    for (const QString& roomId : {invited, QStringLiteral("!khong-co:localhost")}) {
        CreatePollController dialog;
        dialog.setProperty("roomId", roomId);
        dialog.setQuestion(QStringLiteral("Có ai không?"));
        dialog.setOptionText(0, QStringLiteral("Có"));
        dialog.setOptionText(1, QStringLiteral("Không"));
        // Each of the three actions puts its own words before the same reason, so the text shows
        // which of them failed and why.
        EXPECT_EQ(submitted(dialog), QStringLiteral("Không thể tạo bình chọn: Bạn không ở trong phòng chat này."))
            << roomId.toStdString();

        PollCardController card(providers_);
        card.setProperty("roomId", roomId);
        card.setProperty("eventId", QStringLiteral("$poll"));
        // There is no such event in either room. The poll is given as text only so that the card
        // has an option to tap.
        card.setPollJson(QStringLiteral(R"({"id":"p1","question":"Có ai không?","options":[{"id":"opt_1","text":"Có"}]})"));
        EXPECT_EQ(toldBy(card, [&] { card.tapOption(QStringLiteral("opt_1")); }),
                  QStringLiteral("Không thể gửi bình chọn: Bạn không ở trong phòng chat này."));
        EXPECT_EQ(toldBy(card, [&] { card.closePoll(); }),
                  QStringLiteral("Không thể đóng cuộc bình chọn: Bạn không ở trong phòng chat này."));
    }
    // An error message alone does not prove that nothing went out, so the peer's view of the
    // invited room is searched as well.
    EXPECT_TRUE(peerEventOfType(peerTimeline(invited), "poll").is_null());
}

} // namespace
} // namespace tessaly::features::chat

/*
 * Drives one poll card: parses the poll from JSON, tracks the options the user has ticked, and
 * sends votes and the closing of the poll. What the card shows is computed on demand from the
 * poll, the selection and the voting flag, and one changed signal makes it all be read again. Taps
 * go through shared rules that say whether to refuse, ignore, keep or send. A sent vote does not
 * alter the poll held here; new counts arrive with the next JSON.
 */
#include "features/chat/polls_tasks/poll_card_controller.h"

#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "features/chat/polls_tasks/poll_card_rules.h"
#include "features/chat/polls_tasks/room_action.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QCoroTask>
#include <QPointer>

namespace tessaly::features::chat {
namespace {

constexpr int kVoteFeedbackMs = 2000;
constexpr int kCloseFeedbackMs = 4000;

} // namespace

// Dereferences the view's providers at once, so they must be set up before a card is created this
// way.
PollCardController::PollCardController(QObject* parent) : PollCardController(*platform::viewProviders(), parent) {}

PollCardController::PollCardController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent)
    , providers_(providers)
    , userSubscription_(providers.listen(core::currentUserIdProvider, [this](auto&) {
        // Another user has other recorded votes, so the ticks are taken anew from the poll and
        // unsent ones are lost.
        selection_ = poll_.getUserSelectedOptionIds(userId());
        Q_EMIT changed();
    }))
{
}

QString PollCardController::userId() const
{
    // An empty text stands for nobody signed in; voting and closing test for it.
    return providers_.read(core::currentUserIdProvider).value().value_or(QString());
}

void PollCardController::setPollJson(const QString& json)
{
    // The same JSON again must not get past this point, or it would wipe the user's unsent ticks.
    if (json == pollJson_)
        return;
    pollJson_ = json;
    try {
        poll_ = core::MatrixPoll::fromJson(core::ModelJson::parse(json.toStdString()));
    } catch (const std::exception&) {
        // Unreadable JSON leaves a default poll and not the previous one, so the card never shows
        // votes of a poll it no longer has.
        poll_ = {};
    }
    // A new projection of the poll: what is recorded wins over unsent toggles.
    selection_ = poll_.getUserSelectedOptionIds(userId());
    Q_EMIT changed();
}

bool PollCardController::expired() const
{
    // A poll closed by hand is not reported as expired, even when its deadline has passed too.
    return !poll_.isClosed && poll_.isExpired();
}

bool PollCardController::canClose() const
{
    const QString user = userId();
    // The test for an empty user comes first, since a poll without a creator has an empty
    // creatorId that would otherwise match a signed-out user.
    return !user.isEmpty() && user == poll_.creatorId && !pollEnded(poll_, QDateTime::currentDateTime());
}

QString PollCardController::metaLine() const
{
    return pollMetaLine(poll_);
}

QString PollCardController::countLine() const
{
    return pollCountLine(poll_);
}

QVariantList PollCardController::options() const
{
    QVariantList rows;
    for (qsizetype i = 0; i < poll_.options.size(); ++i) {
        // Stops after the first collapsedRows options; hiddenCount must use the same limit for its
        // number to match the rows left out.
        if (!expanded_ && i >= collapsedRows)
            break;
        const core::PollOption& option = poll_.options[i];
        rows.append(QVariantMap{{QStringLiteral("id"), option.id},
                                {QStringLiteral("text"), option.text},
                                {QStringLiteral("votes"), option.votes()},
                                {QStringLiteral("share"), pollOptionShare(poll_, option)},
                                {QStringLiteral("selected"), selection_.contains(option.id)}});
    }
    return rows;
}

int PollCardController::hiddenCount() const
{
    // The floor of 0 covers short polls: were the limit 4, 7 options would hide 3, and 2 options
    // would hide 0 and not -2.
    return expanded_ ? 0 : std::max(0, int(poll_.options.size()) - collapsedRows);
}

QVariantMap PollCardController::voteButton() const
{
    const PollVoteButton button = pollVoteButton(poll_, selection_, userId(), voting_, QDateTime::currentDateTime());
    return {{QStringLiteral("spinner"), button.spinner},
            {QStringLiteral("label"), button.label},
            {QStringLiteral("enabled"), button.enabled},
            {QStringLiteral("withdraw"), button.withdraw}};
}

QVariantList PollCardController::voterLines() const
{
    return pollVoterLines(poll_);
}

void PollCardController::tapOption(const QString& optionId)
{
    // The rules return the whole new selection, so a tap that has to untick another option needs
    // no extra step here.
    const PollTap tap = pollTap(poll_, selection_, optionId, voting_, QDateTime::currentDateTime());
    switch (tap.outcome) {
    case PollTap::Outcome::refused:
        Q_EMIT feedback(tap.refusal, kVoteFeedbackMs, QStringLiteral("plain"));
        return;
    case PollTap::Outcome::ignored:
        return;
    case PollTap::Outcome::changed:
        selection_ = tap.selection;
        Q_EMIT changed();
        return;
    case PollTap::Outcome::send:
        // The selection has to be stored before sendVote, which reads it from the member.
        selection_ = tap.selection;
        Q_EMIT changed();
        sendVote(true);
        return;
    }
}

void PollCardController::submitVote()
{
    sendVote(true);
}

void PollCardController::toggleExpanded()
{
    expanded_ = !expanded_;
    Q_EMIT changed();
}

void PollCardController::sendVote(bool allowEmpty)
{
    // With allowEmpty an empty selection passes and is sent as a withdrawal of the vote. A vote
    // under way or a missing user stops the call silently.
    if (voting_ || (selection_.isEmpty() && !allowEmpty) || userId().isEmpty())
        return;
    voting_ = true;
    Q_EMIT changed();
    // The selection is copied, so the closing message speaks of the vote that was sent, whatever
    // has been ticked since.
    [](QPointer<PollCardController> self, QString roomId, QString eventId, QString pollId,
       QStringList selection) -> QCoro::Task<void> {
        QString failure;
        try {
            core::MatrixRoomService& rooms = joinedRoomService(roomId);
            sentEventId(co_await rooms.votePoll(eventId, pollId, roomId, selection));
        } catch (const std::exception&) {
            failure = QStringLiteral("Không thể gửi bình chọn: ") + widgets::shownError(std::current_exception());
        }
        if (!self)
            co_return;
        // Only the flag is reset. After a failure the ticks stay as chosen, so the user can send
        // them again without ticking anew.
        self->voting_ = false;
        Q_EMIT self->changed();
        if (!failure.isEmpty())
            Q_EMIT self->feedback(failure, kVoteFeedbackMs, QStringLiteral("error"));
        else
            Q_EMIT self->feedback(selection.isEmpty() ? QStringLiteral("Đã hủy bình chọn của bạn.")
                                                      : QStringLiteral("Đã cập nhật bình chọn của bạn thành công!"),
                                  kVoteFeedbackMs, QStringLiteral("success"));
    }(this, roomId_, eventId_, poll_.id, selection_);
}

void PollCardController::closePoll()
{
    // Changes no state of the card: the poll counts as closed only once new JSON says so.
    [](QPointer<PollCardController> self, QString roomId, QString eventId, QString pollId) -> QCoro::Task<void> {
        QString failure;
        try {
            core::MatrixRoomService& rooms = joinedRoomService(roomId);
            sentEventId(co_await rooms.closePoll(eventId, pollId, roomId));
        } catch (const std::exception&) {
            // Said in a snack bar rather than left to the log of escaped errors.
            failure = QStringLiteral("Không thể đóng cuộc bình chọn: ") + widgets::shownError(std::current_exception());
        }
        // The closing itself does not depend on the card; if the card is gone by now, only the
        // message is dropped.
        if (!self)
            co_return;
        if (failure.isEmpty())
            Q_EMIT self->feedback(QStringLiteral("Đã đóng cuộc bình chọn."), kCloseFeedbackMs, QStringLiteral("neutral"));
        else
            Q_EMIT self->feedback(failure, kCloseFeedbackMs, QStringLiteral("error"));
    }(this, roomId_, eventId_, poll_.id);
}

} // namespace tessaly::features::chat

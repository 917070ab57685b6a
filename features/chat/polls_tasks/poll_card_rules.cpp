/*
 * Derives what a poll card displays and what a tap or the vote button does, from the poll, the
 * local selection, the user and the current time. Nothing is stored here: pollTap takes the
 * selection as it stands and hands back the next one with an outcome, and the caller keeps it and
 * does the sending. The vote button is then worked out from that selection against the votes the
 * poll already records for the user. Time is a parameter, so one call judges expiry against a
 * single moment.
 */
#include "features/chat/polls_tasks/poll_card_rules.h"

#include "features/chat/polls_tasks/poll_draft.h"

#include <QSet>
#include <QVariantMap>

#include <algorithm>

namespace tessaly::features::chat {

bool sameSelection(const QStringList& a, const QStringList& b)
{
    // The size test stops {a, a} from matching {a}, which the sets alone would call equal.
    return a.size() == b.size() && QSet<QString>(a.cbegin(), a.cend()) == QSet<QString>(b.cbegin(), b.cend());
}

QVariantList pollVoterLines(const core::MatrixPoll& poll)
{
    QVariantList lines;
    for (int at = 0; at < poll.options.size(); ++at) {
        const core::PollOption& option = poll.options[at];
        // The prefix keeps an option's key apart from a voter's key, and the voter's key also
        // holds the option id because one voter can appear under several options.
        lines.append(QVariantMap{{QStringLiteral("key"), QStringLiteral("o\n") + option.id},
                                 {QStringLiteral("kind"), QStringLiteral("option")},
                                 {QStringLiteral("text"), option.text},
                                 {QStringLiteral("votesLabel"), QString::number(option.votes()) + QStringLiteral(" phiếu")},
                                 {QStringLiteral("at"), at}});
        // The option's own line, with its vote count, is already in the list; anonymity drops just
        // the names.
        if (poll.isAnonymous)
            continue;
        // The names run parallel to the ids and may be fewer.
        for (int voter = 0; voter < option.voterNames.size() && voter < option.voterIds.size(); ++voter)
            lines.append(QVariantMap{{QStringLiteral("key"), QStringLiteral("v\n") + option.id + u'\n' + option.voterIds[voter]},
                                     {QStringLiteral("kind"), QStringLiteral("voter")},
                                     {QStringLiteral("text"), option.voterNames[voter]},
                                     {QStringLiteral("votesLabel"), QString()},
                                     {QStringLiteral("at"), at}});
    }
    return lines;
}

bool pollEnded(const core::MatrixPoll& poll, const QDateTime& now)
{
    return poll.isClosed || poll.isExpired(now);
}

PollVoteButton pollVoteButton(const core::MatrixPoll& poll, const QStringList& selection, const QString& userId,
                              bool voting, const QDateTime& now)
{
    // A vote under way outranks every other state; the label stays empty and the button disabled.
    if (voting)
        return {.spinner = true};
    const bool ended = pollEnded(poll, now);
    if (poll.hasUserVoted(userId)) {
        // Tested before the comparison below, where an empty selection would also differ from the
        // recorded vote and be offered as a change.
        if (selection.isEmpty())
            return {.label = QStringLiteral("Hủy bình chọn"), .enabled = !ended, .withdraw = true};
        // Order does not count: with a and b recorded, a selection of b, a falls through to the
        // disabled label, as there is nothing new to send.
        if (!sameSelection(selection, poll.getUserSelectedOptionIds(userId)))
            return {.label = QStringLiteral("Đổi bình chọn"), .enabled = !ended};
        return {.label = QStringLiteral("Đã bình chọn")};
    }
    return {.label = QStringLiteral("Xác nhận bình chọn"), .enabled = !selection.isEmpty() && !ended};
}

PollTap pollTap(const core::MatrixPoll& poll, const QStringList& selection, const QString& optionId, bool voting,
                const QDateTime& now)
{
    // Starts from the current selection, so a refused or ignored tap returns it untouched.
    PollTap tap{.selection = selection};
    // Comes before the voting test, so a tap on an ended poll gets its explanation even while a
    // vote is on its way.
    if (poll.isClosed || poll.isExpired(now)) {
        tap.outcome = PollTap::Outcome::refused;
        tap.refusal = poll.isClosed ? QStringLiteral("Cuộc bình chọn đã kết thúc, không thể thay đổi phiếu bầu.")
                                    : QStringLiteral("Cuộc bình chọn đã hết hạn, không thể thay đổi phiếu bầu.");
        return tap;
    }
    if (voting)
        return tap;
    if (poll.maxSelections < 2) {
        // Tapping the one chosen option again withdraws the vote.
        tap.selection = selection == QStringList{optionId} ? QStringList{} : QStringList{optionId};
        tap.outcome = PollTap::Outcome::send;
        return tap;
    }
    // The limit holds for adding, not for removing. With maxSelections 3 and a, b, c selected, a
    // tap on d is refused; a tap on b leaves a, c, and then d fits.
    if (selection.contains(optionId)) {
        tap.selection.removeAll(optionId);
    } else if (selection.size() < poll.maxSelections) {
        tap.selection.append(optionId);
    } else {
        tap.outcome = PollTap::Outcome::refused;
        tap.refusal = QStringLiteral("Bạn chỉ được chọn tối đa ") + QString::number(poll.maxSelections) +
                      QStringLiteral(" phương án");
        return tap;
    }
    tap.outcome = PollTap::Outcome::changed;
    return tap;
}

double pollOptionShare(const core::MatrixPoll& poll, const core::PollOption& option)
{
    const int total = poll.totalVotes();
    // Guards the division for a poll nobody has voted in.
    if (total <= 0)
        return 0;
    // Both counts are cast because integer division would turn 3 of 4 votes into 0 instead of
    // 0.75.
    return std::clamp(double(option.votes()) / double(total), 0.0, 1.0);
}

QString pollMetaLine(const core::MatrixPoll& poll)
{
    QString line;
    if (poll.endsAt)
        line = QStringLiteral("Kết thúc lúc ") + pollDeadlineText(*poll.endsAt) + QStringLiteral(" • ");
    // The same threshold as in pollTap, so the text agrees with how taps behave.
    line += poll.maxSelections < 2 ? QStringLiteral("Chọn 1 phương án") : QStringLiteral("Chọn nhiều phương án");
    return line;
}

QString pollCountLine(const core::MatrixPoll& poll)
{
    return QString::number(poll.totalVoters()) +
           (poll.isAnonymous ? QStringLiteral(" người tham gia (Ẩn danh)") : QStringLiteral(" người bình chọn"));
}

} // namespace tessaly::features::chat

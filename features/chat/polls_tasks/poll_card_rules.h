#pragma once

#include "core/veska/matrix_poll.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QStringList>
#include <optional>

namespace tessaly::features::chat {

// The vote button of a multiple-choice poll.
struct PollVoteButton {
    bool spinner = false;
    QString label;
    bool enabled = false;
    // The red "Hủy bình chọn".
    bool withdraw = false;
};
PollVoteButton pollVoteButton(const core::MatrixPoll& poll, const QStringList& selection, const QString& userId,
                              bool voting, const QDateTime& now);

// What a tap on an option does to the local selection.
struct PollTap {
    enum class Outcome {
        // A snack bar says why; the selection stays.
        refused,
        // A vote is on its way.
        ignored,
        // A single-choice poll sends the new selection at once.
        send,
        // A multiple-choice poll waits for its button.
        changed,
    };
    Outcome outcome = Outcome::ignored;
    QStringList selection;
    QString refusal;
};
PollTap pollTap(const core::MatrixPoll& poll, const QStringList& selection, const QString& optionId, bool voting,
                const QDateTime& now);

// Closed, or past its end.
bool pollEnded(const core::MatrixPoll& poll, const QDateTime& now);
// The option's part of all votes, 0..1; 0 without votes.
double pollOptionShare(const core::MatrixPoll& poll, const core::PollOption& option);
// "Kết thúc lúc … • Chọn 1 phương án".
QString pollMetaLine(const core::MatrixPoll& poll);
// "3 người bình chọn", or "… người tham gia (Ẩn danh)".
QString pollCountLine(const core::MatrixPoll& poll);
// The voters sheet's lines, each with a key of its own: each option (text,
// votesLabel, at: its place), then the names of its voters (text); no names
// in an anonymous poll.
QVariantList pollVoterLines(const core::MatrixPoll& poll);
// The same set, whatever the order.
bool sameSelection(const QStringList& a, const QStringList& b);

} // namespace tessaly::features::chat

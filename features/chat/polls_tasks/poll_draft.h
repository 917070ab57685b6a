#pragma once

#include "core/veska/matrix_poll.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace tessaly::features::chat {

// What the poll dialog holds before it sends.
struct PollDraft {
    static constexpr int minRows = 2;
    static constexpr int maxRows = 10;

    QString question;
    // The rows as typed, blank ones included.
    QStringList optionRows;
    bool multipleChoice = false;
    bool anonymous = false;
    std::optional<QDateTime> deadline;
};

// The sentence that stops the send; none when the draft can be sent.
std::optional<QString> pollDraftProblem(const PollDraft& draft);

// The poll the draft sends: the trimmed texts of the filled rows, numbered
// "opt_1", "opt_2", ... after the blank rows are dropped.
core::MatrixPoll buildPoll(const PollDraft& draft, const QString& pollId, const QString& creatorId,
                           const QString& creatorName, const QDateTime& now);

// "HH:mm dd/MM/yyyy", the deadline of the dialog and of the card.
QString pollDeadlineText(const QDateTime& at);

} // namespace tessaly::features::chat

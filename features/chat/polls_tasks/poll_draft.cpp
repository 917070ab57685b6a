/*
 * Checks a poll draft and turns it into the poll to send. The check and the build share one filter
 * for blank rows, so the rows counted are the rows sent. buildPoll does not check the draft
 * itself; pollDraftProblem has to be asked first.
 */
#include "features/chat/polls_tasks/poll_draft.h"

namespace tessaly::features::chat {
namespace {

QStringList filledRows(const QStringList& rows)
{
    QStringList filled;
    for (const QString& row : rows)
        if (!row.trimmed().isEmpty())
            filled.append(row.trimmed());
    return filled;
}

} // namespace

std::optional<QString> pollDraftProblem(const PollDraft& draft)
{
    // The question is reported before the rows, so a wholly empty draft names the question.
    if (draft.question.trimmed().isEmpty())
        return QStringLiteral("Vui lòng nhập câu hỏi bình chọn");
    if (filledRows(draft.optionRows).size() < PollDraft::minRows)
        return QStringLiteral("Vui lòng nhập ít nhất 2 phương án bình chọn");
    return std::nullopt;
}

core::MatrixPoll buildPoll(const PollDraft& draft, const QString& pollId, const QString& creatorId,
                           const QString& creatorName, const QDateTime& now)
{
    core::MatrixPoll poll;
    poll.id = pollId;
    poll.question = draft.question.trimmed();
    const QStringList texts = filledRows(draft.optionRows);
    // Rows "A", "", "B" give opt_1 for A and opt_2 for B, with no gap.
    for (qsizetype i = 0; i < texts.size(); ++i)
        poll.options.append(core::PollOption{QStringLiteral("opt_") + QString::number(i + 1), texts[i], {}, {}});
    // Counts filled rows, not typed ones: five rows with two blank allow 3 selections.
    poll.maxSelections = draft.multipleChoice ? int(texts.size()) : 1;
    poll.isAnonymous = draft.anonymous;
    poll.endsAt = draft.deadline;
    poll.creatorId = creatorId;
    poll.creatorName = creatorName;
    poll.createdAt = now;
    return poll;
}

QString pollDeadlineText(const QDateTime& at)
{
    return at.toString(QStringLiteral("HH:mm dd/MM/yyyy"));
}

} // namespace tessaly::features::chat

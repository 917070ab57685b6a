/*
 * Holds a poll draft while the dialog edits it and sends it to the room as a poll. The setters
 * write into one shared draft and signal what changed, so the dialog's bindings follow. Submitting
 * checks the draft, raises the submitting flag and hands copies to a coroutine, which ends in
 * either the sent signal or an error feedback.
 */
#include "features/chat/polls_tasks/create_poll_controller.h"

#include "core/rooms/matrix_room_service.h"
#include "features/chat/polls_tasks/room_action.h"
#include "platform/matrix/matrix_client.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QCoroTask>
#include <QPointer>
#include <QUuid>

namespace tessaly::features::chat {
namespace {

constexpr int kPollDialogFeedbackMs = 4000;

} // namespace

CreatePollController::CreatePollController(QObject* parent) : QObject(parent) {}

void CreatePollController::setQuestion(const QString& question)
{
    // Setting an equal value emits nothing, which keeps a two-way binding with the text field from
    // looping.
    if (question == draft_.question)
        return;
    draft_.question = question;
    Q_EMIT questionChanged();
}

void CreatePollController::setMultipleChoice(bool on)
{
    if (on == draft_.multipleChoice)
        return;
    draft_.multipleChoice = on;
    Q_EMIT switchesChanged();
}

void CreatePollController::setAnonymous(bool on)
{
    if (on == draft_.anonymous)
        return;
    draft_.anonymous = on;
    Q_EMIT switchesChanged();
}

QString CreatePollController::deadlineText() const
{
    return draft_.deadline ? pollDeadlineText(*draft_.deadline) : QString();
}

void CreatePollController::setOptionText(int row, const QString& text)
{
    // An index outside the rows is ignored. No signal goes out here, so a view that reads
    // optionRows is not told of the new text.
    if (row >= 0 && row < draft_.optionRows.size())
        draft_.optionRows[row] = text;
}

void CreatePollController::addOption()
{
    if (draft_.optionRows.size() >= PollDraft::maxRows) {
        Q_EMIT feedback(QStringLiteral("Tối đa 10 phương án lựa chọn"), kPollDialogFeedbackMs, QStringLiteral("plain"));
        return;
    }
    draft_.optionRows.append(QString());
    Q_EMIT rowsChanged();
}

void CreatePollController::removeOption(int row)
{
    // The minimum is checked before the index, so at the minimum even an invalid row number brings
    // up the hint.
    if (draft_.optionRows.size() <= PollDraft::minRows) {
        Q_EMIT feedback(QStringLiteral("Cần ít nhất 2 phương án bình chọn"), kPollDialogFeedbackMs, QStringLiteral("plain"));
        return;
    }
    if (row < 0 || row >= draft_.optionRows.size())
        return;
    draft_.optionRows.removeAt(row);
    Q_EMIT rowsChanged();
}

QVariantMap CreatePollController::deadlinePicker() const
{
    // One reading of the clock serves all three days, so they agree even around midnight. On 10
    // March 2025 they are 2025-03-10, 2026-03-10 and 2025-03-11.
    const QDateTime now = QDateTime::currentDateTime();
    return {{QStringLiteral("firstDay"), now.date().toString(Qt::ISODate)},
            {QStringLiteral("lastDay"), now.addDays(365).date().toString(Qt::ISODate)},
            {QStringLiteral("initialDay"), now.addSecs(86400).date().toString(Qt::ISODate)},
            {QStringLiteral("hour"), 18},
            {QStringLiteral("minute"), 0}};
}

void CreatePollController::setDeadline(int year, int month, int day, int hour, int minute)
{
    // A moment earlier today is taken as it is.
    draft_.deadline = QDateTime(QDate(year, month, day), QTime(hour, minute));
    Q_EMIT deadlineChanged();
}

void CreatePollController::clearDeadline()
{
    draft_.deadline.reset();
    Q_EMIT deadlineChanged();
}

void CreatePollController::setSubmitting(bool on)
{
    submitting_ = on;
    Q_EMIT submittingChanged();
}

void CreatePollController::submit()
{
    // A second tap while a send is under way is dropped, so one press cannot create two polls.
    if (submitting_)
        return;
    // The check comes before the flag is raised, so a refused draft leaves the dialog ready for
    // another try.
    if (const std::optional<QString> problem = pollDraftProblem(draft_)) {
        Q_EMIT feedback(*problem, kPollDialogFeedbackMs, QStringLiteral("plain"));
        return;
    }
    setSubmitting(true);
    // The lambda captures nothing and takes its data as parameters, because those are copied into
    // the coroutine's frame while captures would die with the temporary lambda. Edits made during
    // the send do not reach the copied draft.
    [](QPointer<CreatePollController> self, PollDraft draft, QString roomId) -> QCoro::Task<void> {
        QString failure;
        try {
            core::MatrixRoomService& rooms = joinedRoomService(roomId);
            const QString userId = QString::fromStdString(rooms.client().userId().value_or(std::string()));
            const std::optional<platform::matrix::Room> room = rooms.getRoomById(roomId);
            // An unknown room or an empty display name falls back to the user id as the creator's
            // name.
            QString name = room ? QString::fromStdString(room->memberDisplayName(userId.toStdString())) : QString();
            if (name.isEmpty())
                name = userId;
            core::MatrixPoll poll = buildPoll(draft, QUuid::createUuid().toString(QUuid::WithoutBraces), userId,
                                              name, QDateTime::currentDateTime());
            sentEventId(co_await rooms.sendPoll(std::move(poll), roomId));
        } catch (const std::exception&) {
            failure = QStringLiteral("Không thể tạo bình chọn: ") + widgets::shownError(std::current_exception());
        }
        // The dialog may have been closed during the wait; the QPointer is then null and the
        // result is dropped.
        if (!self)
            co_return;
        // Cleared before the outcome is signalled, so a handler of sent or feedback already sees
        // the controller idle.
        self->setSubmitting(false);
        if (failure.isEmpty())
            Q_EMIT self->sent();
        else
            Q_EMIT self->feedback(failure, kPollDialogFeedbackMs, QStringLiteral("error"));
    }(this, draft_, roomId_);
}

} // namespace tessaly::features::chat

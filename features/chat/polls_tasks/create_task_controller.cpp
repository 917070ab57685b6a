/*
 * Collects a task's fields, can have the AI fill them in from the chat message, and sends the
 * finished task to the room. Every edit goes into one draft, and a single signal tells the dialog
 * to read its fields again. The AI run and the send are separate coroutines with their own busy
 * flags; both work on values copied at the start and check that the controller still exists before
 * touching it. The AI writes into the live draft, while the send uses its own copy.
 */
#include "features/chat/polls_tasks/create_task_controller.h"

#include "core/rooms/matrix_room_service.h"
#include "features/chat/media_ai/ai_room_consent_gate.h"
#include "features/chat/media_ai/direct_ai_client.h"
#include "features/chat/media_ai/media_ai_sheet_host.h"
#include "features/chat/polls_tasks/room_action.h"
#include "platform/matrix/matrix_client.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

#include <algorithm>

namespace tessaly::features::chat {
namespace {

constexpr int kTaskDialogFeedbackMs = 4000;
constexpr int kAiFeedbackMs = 2000;

} // namespace

CreateTaskController::CreateTaskController(QObject* parent) : QObject(parent) {}

// Replaces the title as well, so the message has to be set before the user's own title or it
// overwrites that title.
void CreateTaskController::setInitialText(const QString& text)
{
    initialText_ = text;
    draft_.title = initialTaskTitle(text);
    Q_EMIT fieldsChanged();
}

void CreateTaskController::setTitle(const QString& title)
{
    if (title == draft_.title)
        return;
    draft_.title = title;
    Q_EMIT fieldsChanged();
}

void CreateTaskController::setDescription(const QString& text)
{
    if (text == draft_.description)
        return;
    draft_.description = text;
    Q_EMIT fieldsChanged();
}

void CreateTaskController::setAssignee(const QString& text)
{
    if (text == draft_.assignee)
        return;
    draft_.assignee = text;
    Q_EMIT fieldsChanged();
}

QString CreateTaskController::dueText() const
{
    return draft_.dueDate ? taskDueText(*draft_.dueDate) : QString();
}

void CreateTaskController::setPriority(int priority)
{
    // Clamped before the cast so that the enum holds one of its three values: 7 becomes 2 and -1
    // becomes 0.
    draft_.priority = core::TaskPriority(std::clamp(priority, 0, 2));
    Q_EMIT fieldsChanged();
}

void CreateTaskController::setReminderMinutes(int minutes)
{
    draft_.reminderMinutes = minutes;
    Q_EMIT fieldsChanged();
}

QVariantList CreateTaskController::reminderChoices() const
{
    // Minutes before the due time, with 1440 being 24 × 60, one day. The labels are narrow
    // literals and so are decoded with fromUtf8.
    static const std::pair<int, const char*> choices[] = {{0, "Đúng giờ"},   {5, "Trước 5p"},     {15, "Trước 15p"},
                                                          {30, "Trước 30p"}, {60, "Trước 1 giờ"}, {1440, "Trước 1 ngày"}};
    QVariantList list;
    for (const auto& [minutes, label] : choices)
        list.append(QVariantMap{{QStringLiteral("minutes"), minutes}, {QStringLiteral("label"), QString::fromUtf8(label)}});
    return list;
}

void CreateTaskController::setQuickDue(int chip)
{
    // Rejects a number outside the enum before it is cast; nextMonday has to stay the last value
    // for this bound to hold.
    if (chip < 0 || chip > int(QuickDue::nextMonday))
        return;
    draft_.dueDate = quickDueDate(QuickDue(chip), clock_());
    Q_EMIT fieldsChanged();
}

QVariantMap CreateTaskController::duePicker() const
{
    // Starts from the due date already chosen, if there is one, and otherwise from the clock
    // alone.
    const TaskDuePicker picker = taskDuePicker(draft_.dueDate, clock_());
    return {{QStringLiteral("firstDay"), picker.firstDay.toString(Qt::ISODate)},
            {QStringLiteral("lastDay"), picker.lastDay.toString(Qt::ISODate)},
            {QStringLiteral("initialDay"), picker.initialDay.toString(Qt::ISODate)},
            {QStringLiteral("hour"), picker.hour},
            {QStringLiteral("minute"), picker.minute}};
}

void CreateTaskController::setDueDate(int year, int month, int day, int hour, int minute)
{
    draft_.dueDate = QDateTime(QDate(year, month, day), QTime(hour, minute));
    Q_EMIT fieldsChanged();
}

void CreateTaskController::clearDueDate()
{
    draft_.dueDate.reset();
    Q_EMIT fieldsChanged();
}

// Gives an empty id when there is no room service yet or it has no client, so callers need not
// check for either.
QString CreateTaskController::userId() const
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    platform::matrix::MatrixClient* client = rooms ? rooms->clientOrNull() : nullptr;
    return client ? QString::fromStdString(client->userId().value_or(std::string())) : QString();
}

// A room the store does not know counts as encrypted: its text is nobody's to send.
bool CreateTaskController::roomEncrypted() const
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    const std::optional<platform::matrix::Room> room = rooms ? rooms->getRoomById(roomId_) : std::nullopt;
    // The presence of the encryption state decides; its content is not looked at.
    return !room || room->state("m.room.encryption").has_value();
}

void CreateTaskController::analyzeWithAi()
{
    // One run at a time, and none for a message that is only white space.
    if (analyzing_ || initialText_.trimmed().isEmpty())
        return;
    analyzing_ = true;
    Q_EMIT busyChanged();
    // Room, encryption, user and text are fixed at the moment of the tap, so the consent asked for
    // and the text sent belong to the same room even if roomId changes during the wait.
    [](QPointer<CreateTaskController> self, QString roomId, bool encrypted, QString userId,
       QString text) -> QCoro::Task<void> {
        DirectAIClient* client = DirectAIClient::instance();
        std::optional<core::MatrixTask> task;
        bool consented = false;
        // This still runs within the call to analyzeWithAi, before the first suspension, so self
        // can be used unchecked. After each co_await it has to be tested again, since the dialog
        // may be gone.
        if (client)
            consented = co_await AiRoomConsentGate::ensure(self->consentHost_.data(), encrypted, roomId);
        if (!self)
            co_return;
        // Without a client or without consent this is skipped, task stays empty and no text leaves
        // through this path.
        if (consented) {
            // An encrypted room's message reaches only the provider the user agreed to.
            const AiCandidateChain chain = encrypted ? AiCandidateChain::configuredOnly : AiCandidateChain::withBackups;
            task = co_await client->extractTaskFromText(userId, text, chain);
        }
        if (!self)
            co_return;
        self->analyzing_ = false;
        Q_EMIT self->busyChanged();
        // No client, refused consent and an empty AI answer all end here quietly, with the draft
        // untouched.
        if (!task)
            co_return;
        // The answer is merged into the draft as it is now, including what was typed during the
        // wait. Texts and the due date are replaced only where the AI found one: an empty title
        // keeps the typed title.
        TaskDraft& draft = self->draft_;
        if (!task->title.isEmpty())
            draft.title = task->title;
        if (task->description && !task->description->isEmpty())
            draft.description = *task->description;
        if (task->dueDate)
            draft.dueDate = task->dueDate;
        // Priority has no empty value to test, so the AI's choice always replaces the user's.
        draft.priority = task->priority;
        if (task->assigneeName && !task->assigneeName->isEmpty())
            draft.assignee = *task->assigneeName;
        Q_EMIT self->fieldsChanged();
        Q_EMIT self->feedback(QStringLiteral("✨ AI đã tự động điền thông tin nhiệm vụ!"), kAiFeedbackMs,
                              QStringLiteral("success"));
    }(this, roomId_, roomEncrypted(), userId(), initialText_);
}

void CreateTaskController::submit()
{
    if (submitting_)
        return;
    // White space alone does not count as a title; the check precedes the busy flag so the dialog
    // stays usable.
    if (draft_.title.trimmed().isEmpty()) {
        Q_EMIT feedback(QStringLiteral("Vui lòng nhập tiêu đề nhiệm vụ"), kTaskDialogFeedbackMs, QStringLiteral("error"));
        return;
    }
    submitting_ = true;
    Q_EMIT busyChanged();
    // The time is taken from the clock at the tap, not when the coroutine gets to building the
    // task.
    [](QPointer<CreateTaskController> self, TaskDraft draft, QString roomId, QDateTime now) -> QCoro::Task<void> {
        QString failure;
        try {
            core::MatrixRoomService& rooms = joinedRoomService(roomId);
            const QString userId = QString::fromStdString(rooms.client().userId().value_or(std::string()));
            const std::optional<platform::matrix::Room> room = rooms.getRoomById(roomId);
            // For a room that is not found the name stays empty; there is no fallback to the user
            // id here.
            const QString name = room ? QString::fromStdString(room->memberDisplayName(userId.toStdString())) : QString();
            core::MatrixTask task = buildTask(draft, userId, name, now);
            auto sending = rooms.sendTask(roomId, std::move(task));
            sentEventId(co_await std::move(sending));
        } catch (const std::exception&) {
            failure = QStringLiteral("Lỗi tạo nhiệm vụ: ") + widgets::shownError(std::current_exception());
        }
        if (!self)
            co_return;
        // The busy flag falls before the outcome is signalled, and after a failure the draft is
        // still there for another try.
        self->submitting_ = false;
        Q_EMIT self->busyChanged();
        if (failure.isEmpty())
            Q_EMIT self->sent();
        else
            Q_EMIT self->feedback(failure, kTaskDialogFeedbackMs, QStringLiteral("error"));
    }(this, draft_, roomId_, clock_());
}

} // namespace tessaly::features::chat

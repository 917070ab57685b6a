/*
 * Lets a coroutine await an answer given in QML. Each question stores a fresh Pending in its own
 * slot, emits a signal and suspends; QML then calls the matching invokable, which fills the
 * Pending and resumes the coroutine. An empty answer stands for a dismissed sheet and also for a
 * host being destroyed. The result sheet works differently: it is a controller owned by the host,
 * awaited through its closed signal.
 */
#include "features/chat/media_ai/media_ai_sheet_host.h"

#include "core/services/guarded_zone.h"
#include "core/utils/shared_completion.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QCoroSignal>

namespace tessaly::features::chat {

// One question to the QML sheets and its answer, kept by the asking
// coroutine so that it outlives the host.
template <class T>
struct MediaAiSheetHost::Pending {
    std::shared_ptr<core::SharedCompletion> done = std::make_shared<core::SharedCompletion>();
    std::optional<T> value;

    // Static and given the pointer by value, so the coroutine frame owns a share and can still
    // read the value after the host has dropped its slot.
    static QCoro::Task<std::optional<T>> wait(std::shared_ptr<Pending> self)
    {
        co_await core::SharedCompletion::wait(self->done);
        co_return self->value;
    }
};

template <class T>
void MediaAiSheetHost::answer(const std::shared_ptr<Pending<T>>& pending, std::optional<T> value)
{
    // The first answer wins. If QML reports choice 0 and then -1 as the sheet closes, the second
    // call changes nothing.
    if (!pending || pending->done->isDone())
        return;
    // Stored before completing, because the waiter reads it as soon as it resumes.
    pending->value = std::move(value);
    pending->done->complete();
}

const QString MediaAiSheetHost::kDefaultConsentMessage = QStringLiteral(
    "Nội dung sẽ được gửi tới AI để phân tích. Vì cuộc trò chuyện này được mã hóa đầu cuối, Veskachat cần sự đồng ý "
    "rõ ràng của bạn trước khi gửi dữ liệu tệp đã giải mã tới máy chủ AI.");

MediaAiSheetHost::MediaAiSheetHost(QQuickItem* parent) : QQuickItem(parent) {}

MediaAiSheetHost::~MediaAiSheetHost()
{
    // Flows waiting on a sheet resume now and find the view gone.
    disposing_ = true;
    // These follow the setting of disposing_, since isMounted() reads that flag and a resumed flow
    // may ask at once.
    answer(consent_, std::optional<MediaAiConsentChoice>());
    answer(action_, std::optional<MediaAiAction>());
    answer(question_, std::optional<QString>());
    if (result_)
        result_->close();
}

void MediaAiSheetHost::startFlow(const QString& eventId, const QString& fileName, bool isEncrypted,
                                 const QString& roomId, const QString& mimeType)
{
    // QML leaves the argument empty when it knows no type; the flow receives that as no value.
    const std::optional<QString> given = mimeType.isEmpty() ? std::nullopt : std::optional<QString>(mimeType);
    core::spawn(MediaAiFlow::startFlow(*this, eventId, fileName, isEncrypted, roomId, given));
}

void MediaAiSheetHost::answerConsent(int choice)
{
    std::optional<MediaAiConsentChoice> value;
    // Numbers outside 0 to cancel, such as -1, become an empty answer. An enumerator placed after
    // cancel would be dropped too unless this bound moves with it.
    if (choice >= 0 && choice <= int(MediaAiConsentChoice::cancel))
        value = MediaAiConsentChoice(choice);
    answer(consent_, value);
}

void MediaAiSheetHost::chooseAction(int action)
{
    std::optional<MediaAiAction> value;
    // askQuestion is the upper bound here, under the same rule as for the consent choice.
    if (action >= 0 && action <= int(MediaAiAction::askQuestion))
        value = MediaAiAction(action);
    answer(action_, value);
}

void MediaAiSheetHost::answerQuestion(const QString& text, bool submitted)
{
    const QString trimmed = text.trimmed();
    // Submitting "  why? " answers "why?"; submitting only spaces, or not submitting, gives an
    // empty answer.
    answer(question_, submitted && !trimmed.isEmpty() ? std::optional<QString>(trimmed) : std::nullopt);
}

QCoro::Task<std::optional<MediaAiConsentChoice>> MediaAiSheetHost::showConsentModal(std::optional<QString> message)
{
    const auto pending = std::make_shared<Pending<MediaAiConsentChoice>>();
    // The slot is filled before the signal goes out, so a handler that answers immediately finds
    // it.
    consent_ = pending;
    Q_EMIT consentRequested(message.value_or(kDefaultConsentMessage));
    // From here on only the local pending is used, as the host may be gone when the wait ends.
    std::optional<MediaAiConsentChoice> answered = co_await Pending<MediaAiConsentChoice>::wait(pending);
    co_return answered;
}

QCoro::Task<std::optional<MediaAiAction>> MediaAiSheetHost::showActionSheet(QString fileName,
                                                                            QList<MediaAiAction> actions)
{
    QVariantList rows;
    for (const MediaAiAction action : actions) {
        QVariantMap row;
        // The number QML passes back to chooseAction(), so it must be the enumerator's own value.
        row.insert(QStringLiteral("action"), int(action));
        row.insert(QStringLiteral("name"), mediaAiActionName(action));
        row.insert(QStringLiteral("title"), mediaAiActionTitle(action));
        row.insert(QStringLiteral("subtitle"), mediaAiActionSubtitle(action));
        row.insert(QStringLiteral("icon"), mediaAiActionIcon(action));
        rows.append(row);
    }
    const auto pending = std::make_shared<Pending<MediaAiAction>>();
    action_ = pending;
    Q_EMIT actionSheetRequested(fileName, rows);
    std::optional<MediaAiAction> answered = co_await Pending<MediaAiAction>::wait(pending);
    co_return answered;
}

QCoro::Task<std::optional<QString>> MediaAiSheetHost::promptUserForQuestion()
{
    const auto pending = std::make_shared<Pending<QString>>();
    question_ = pending;
    Q_EMIT questionRequested();
    std::optional<QString> answered = co_await Pending<QString>::wait(pending);
    co_return answered;
}

QCoro::Task<void> MediaAiSheetHost::showResultSheet(MediaAiRequest request)
{
    // The controller keeps this callback, so it guards the host with a QPointer instead of a bare
    // this.
    const auto snackBar = [self = QPointer<MediaAiSheetHost>(this)](const QString& text,
                                                                   std::chrono::milliseconds duration) {
        if (self)
            self->showSnackBar(text, duration);
    };
    const QPointer<MediaAiResultController> sheet =
        new MediaAiResultController(std::move(request), MediaAiService::instance(), snackBar, this);
    // A sheet still open for another file ends with this one.
    if (result_) {
        result_->close();
        result_->deleteLater();
    }
    result_ = sheet;
    Q_EMIT resultChanged();
    // A handler of resultChanged may have closed the sheet already, and waiting would then miss
    // the signal.
    if (!sheet->isClosed())
        co_await qCoro(sheet.data(), &MediaAiResultController::closed);
}

void MediaAiSheetHost::showSnackBar(const QString& text, std::chrono::milliseconds duration)
{
    // Without a messenger near the host the text is dropped silently.
    if (auto* messenger = widgets::SnackBarMessenger::nearest(this))
        messenger->showSnackBar({.message = text, .duration = duration});
}

} // namespace tessaly::features::chat

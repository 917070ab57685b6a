/*
 * Runs AI generations for the compose screen and streams the answer into result_. generate()
 * starts a coroutine that cancels the current run, waits for the configuration, then creates a Run
 * and hands it to read(), which collects pieces until the stream ends. endRun() settles the phase
 * of a run that was not cancelled, while stop() settles it for one the user ends. Coroutines can
 * outlive the controller, so they check a QPointer after waiting before they touch it.
 */
#include "features/ai/compose/smart_compose_controller.h"

#include "core/ai/ai_error_text.h"
#include "core/ai/ai_request_error.h"
#include "core/ai/ai_usage_scope.h"
#include "core/ai/direct_ai_client.h"
#include "core/services/guarded_zone.h"
#include "features/ai/services/room_draft_prefill.h"
#include "features/ai/widgets/ai_room_picker.h"
#include "platform/state/observable.h"
#include "shared/widgets/feedback/shown_error.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

namespace tessaly::features::ai {

using namespace Qt::StringLiterals;

namespace {

const QString kEmptyBrief = u"Hãy nhập ý chính cần soạn."_s;
const QString kNoContent = u"AI không trả về nội dung. Hãy thử lại hoặc đổi nhà cung cấp trong Cấu hình AI."_s;

} // namespace

// One generation: its stream and what it has delivered so far.
struct SmartComposeController::Run {
    // Becomes null when the controller is destroyed, which a reader still waiting on its stream
    // has to notice.
    QPointer<SmartComposeController> owner;
    std::shared_ptr<core::AiChatStream> stream;
    QString received;
    // Never set back: the next generation gets a Run of its own, so a late piece cannot pass for a
    // current one.
    bool cancelled = false;

    bool live() const { return owner && !cancelled; }
};

SmartComposeController::SmartComposeController(QObject* parent)
    : SmartComposeController(AiViewConfig::fromViewProviders("SmartComposeController"), parent)
{
}

SmartComposeController::SmartComposeController(SmartComposeDeps deps, QObject* parent)
    : QObject(parent), deps_(std::move(deps))
{
    // Without a state object there is nothing to watch; configured() still asks for the current
    // configuration on each call.
    if (deps_.configState)
        connect(deps_.configState, &platform::Observable::changed, this, &SmartComposeController::configuredChanged);
}

SmartComposeController::~SmartComposeController()
{
    // The reader holds its own reference to the Run, so the stream is not freed under it when the
    // controller goes.
    cancelRun();
}

QVariantList SmartComposeController::kinds()
{
    QVariantList rows;
    for (const ComposeKind kind : allComposeKinds())
        rows.append(QVariantMap{
            {u"name"_s, composeKindName(kind)}, {u"label"_s, composeKindLabel(kind)}, {u"hint"_s, composeKindHint(kind)}});
    return rows;
}

QString SmartComposeController::phase() const
{
    switch (phase_) {
    case Phase::idle:
        return u"idle"_s;
    case Phase::generating:
        return u"generating"_s;
    case Phase::done:
        return u"done"_s;
    case Phase::failed:
        return u"failed"_s;
    }
    return {};
}

bool SmartComposeController::configured() const
{
    return deps_.config().isConfigured();
}

void SmartComposeController::setResult(const QString& text)
{
    // Also the property's write function, so edits from QML land here and are what copy() and
    // sendToRoom() use. Ignoring equal text keeps a field bound both ways from triggering itself.
    if (text == result_)
        return;
    result_ = text;
    Q_EMIT resultChanged();
}

core::AITone SmartComposeController::effectiveTone() const
{
    // The user's choice wins. Until one is made, the tone is parsed from the configured system
    // prompt on each call and so follows configuration changes.
    return toneOverride_.value_or(core::AIResponseStyle::parse(deps_.config().systemPrompt).tone);
}

core::AILength SmartComposeController::effectiveLength() const
{
    return lengthOverride_.value_or(core::AIResponseStyle::parse(deps_.config().systemPrompt).length);
}

ComposeRequest SmartComposeController::request() const
{
    // The values must follow the member order of ComposeRequest. The recipient goes in untrimmed
    // because buildPrompt trims it.
    return {kind_, effectiveTone(), effectiveLength(), brief_.trimmed(), recipient_};
}

void SmartComposeController::chooseKind(const QString& name)
{
    for (const ComposeKind kind : allComposeKinds()) {
        if (composeKindName(kind) == name) {
            kind_ = kind;
            Q_EMIT stateChanged();
        }
    }
}

void SmartComposeController::chooseTone(const QString& name)
{
    if (const auto tone = core::aiToneFromName(name)) {
        toneOverride_ = *tone;
        Q_EMIT stateChanged();
    }
}

void SmartComposeController::chooseLength(const QString& name)
{
    if (const auto length = core::aiLengthFromName(name)) {
        lengthOverride_ = *length;
        Q_EMIT stateChanged();
    }
}

void SmartComposeController::generate()
{
    core::spawn(generateTask());
}

QCoro::Task<void> SmartComposeController::generateTask()
{
    // A blank brief only sets the error; the phase, the result and a generation already running
    // stay as they are.
    if (brief_.trimmed().isEmpty()) {
        error_ = kEmptyBrief;
        Q_EMIT stateChanged();
        co_return;
    }
    const QPointer<SmartComposeController> self(this);
    // Cancelled before the wait, so the old run adds no more text while the configuration loads.
    cancelRun();
    co_await deps_.loaded();
    if (!self)
        co_return;
    // Read after the wait, so the prompt includes what was typed or chosen in the meantime.
    const core::AIConfig config = deps_.config();
    const QString prompt = request().buildPrompt();

    phase_ = Phase::generating;
    error_.reset();
    fallbackNotice_.reset();
    stopped_ = false;
    // Cleared before the first piece because stop() tells from result_ whether this generation has
    // delivered text.
    setResult(QString());
    Q_EMIT stateChanged();

    auto run = std::make_shared<Run>();
    run->owner = this;
    // Weak, since a stream that keeps the callback would otherwise close a cycle from Run to
    // stream to callback and back, and none of them would be freed.
    const std::weak_ptr<Run> heard = run;
    auto onFallback = [heard](const core::AIConfig& configured, const core::AIConfig& answering) {
        const std::shared_ptr<Run> target = heard.lock();
        if (!target || !target->live())
            return;
        target->owner->fallbackNotice_ = core::displayName(configured.provider) + u" không phản hồi — đang trả lời bằng "_s
                                         + core::displayName(answering.provider) + u'.';
        Q_EMIT target->owner->stateChanged();
    };
    run->stream = core::AIUsageScope::stream(core::AIFeature::compose, [&] {
        return deps_.client->chatStream(config, {core::DirectAIMessage{.role = u"user"_s, .content = prompt}},
                                        std::move(onFallback));
    });
    // Set only once the stream exists, as cancelRun() calls stream->cancel() without a null check.
    run_ = run;
    // Taken off again at the end of read(), for cancelled runs too. While an old stream is closing
    // and a new one runs, the count is 2.
    ++openStreams_;
    core::spawn(read(run));
}

QCoro::Task<void> SmartComposeController::read(std::shared_ptr<Run> run)
{
    std::optional<QString> error;
    bool partial = false;
    try {
        while (const std::optional<QString> piece = co_await run->stream->next()) {
            // A stop or the controller's destruction can happen during the wait, so a piece that
            // arrives afterwards is dropped here.
            if (!run->live())
                break;
            run->received += *piece;
            // Passes the whole text received so far, so an edit made during streaming is replaced
            // by the next piece.
            run->owner->setResult(run->received);
        }
    } catch (const core::AiRequestException& failure) {
        // Only this exception type can report a partial answer; after the others partial stays
        // false and endRun() does not count the text as kept.
        error = widgets::shownError(std::current_exception());
        partial = failure.streamedPartially();
    } catch (...) {
        error = core::formatErrorFor(std::current_exception());
    }
    // Skipped for a cancelled run, whose phase belongs to stop() or to the generation that
    // replaced it.
    if (run->live())
        run->owner->endRun(run->received, error, partial);
    // The owner is looked up again because a handler of endRun's signals may have destroyed the
    // controller.
    if (SmartComposeController* owner = run->owner) {
        --owner->openStreams_;
        Q_EMIT owner->streamClosed();
    }
}

void SmartComposeController::endRun(const QString& received, const std::optional<QString>& error, bool partial)
{
    // Released before the signals, so a handler that calls stop() finds no run and does nothing.
    run_.reset();
    const QString text = received.trimmed();
    // After an error, text counts only if the failure was partial; without one, any non-blank text
    // does. If "Kính gửi" arrives and the stream then breaks partially, the phase is done, the
    // text stays and the error is shown beside it.
    const bool kept = error ? partial && !text.isEmpty() : !text.isEmpty();
    phase_ = kept ? Phase::done : Phase::failed;
    if (kept)
        setResult(text);
    error_ = error ? *error : (kept ? std::optional<QString>() : kNoContent);
    Q_EMIT stateChanged();
    Q_EMIT finished();
}

void SmartComposeController::cancelRun()
{
    if (!run_)
        return;
    // Marked first, so a reader that cancel() resumes at once already sees the run as cancelled.
    run_->cancelled = true;
    run_->stream->cancel();
    run_.reset();
}

void SmartComposeController::stop()
{
    if (!run_)
        return;
    cancelRun();
    stopped_ = true;
    // Text that has already arrived is kept and counts as done; with none, the screen returns to
    // idle.
    phase_ = result_.trimmed().isEmpty() ? Phase::idle : Phase::done;
    Q_EMIT stateChanged();
    Q_EMIT finished();
}

void SmartComposeController::copy()
{
    QGuiApplication::clipboard()->setText(result_);
    notify(u"Đã sao chép văn bản"_s);
}

void SmartComposeController::sendToRoom()
{
    core::spawn(sendToRoomTask());
}

QCoro::Task<void> SmartComposeController::sendToRoomTask()
{
    // Copied before the picker opens, so later edits to the result do not change what is sent.
    const QString text = result_.trimmed();
    if (text.isEmpty())
        co_return;
    const QPointer<SmartComposeController> self(this);
    const std::optional<core::RoomInfo> room = co_await showAIRoomPicker(view_, u"Đưa văn bản vào cuộc trò chuyện"_s);
    if (!room || !self)
        co_return;
    const bool written = co_await prefillRoomDraft(room->roomId, text);
    if (!self)
        co_return;
    // If the draft cannot be written, the text goes to the clipboard instead. The room is opened
    // in both cases.
    if (!written) {
        QGuiApplication::clipboard()->setText(text);
        notify(u"Không ghi được vào ô soạn tin — đã sao chép, hãy dán vào phòng."_s);
    }
    // Encoded so that a slash in the room id cannot split the path.
    Q_EMIT openRequested(u"/chat/"_s + QString::fromLatin1(QUrl::toPercentEncoding(room->roomId)));
}

void SmartComposeController::notify(const QString& message)
{
    if (auto* messenger = widgets::SnackBarMessenger::nearest(view_))
        messenger->showSnackBar({.message = message});
}

} // namespace tessaly::features::ai

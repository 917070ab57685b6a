/*
 * Runs the photo editor's actions: opening a picture, AI captioning, AI editing, sending to a room
 * and sharing. The longer actions check that the editor is free and then start a coroutine; these
 * flows build on shared steps for consent, rendering and the reduced AI copy, and report through
 * the error text or snack bars. This object may be destroyed while a flow waits, so each flow
 * holds its own copy of alive_ and tests it before touching members again. Questions leave as
 * signals, and their replies come back through answered.
 */
#include "features/ai/editor/media_editor_actions.h"

#include "core/media/media_file_actions.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/sending/message_send_exception.h"
#include "core/services/guarded_zone.h"
#include "features/ai/editor/ai_image_edit_service.h"
#include "features/ai/editor/edited_photo_view.h"
#include "features/ai/editor/media_editor_controller.h"
#include "features/ai/widgets/ai_room_picker.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/share_plugin.h"
#include "platform/state/observable.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <qcorosignal.h>

namespace tessaly::features::ai {

using namespace Qt::StringLiterals;

namespace {

const QString kPickFailure = u"Không chọn được ảnh: "_s;
const QString kNoPicker = u"Máy này không có hộp chọn tệp."_s;
const QString kNoCamera = u"Máy này không có camera."_s;
const QString kRendering = u"Đang xử lý ảnh..."_s;
const QString kCaptioning = u"AI đang xem ảnh..."_s;
const QString kEditing = u"AI đang sửa ảnh (có thể mất 1–2 phút)..."_s;
const QString kSending = u"Đang gửi ảnh..."_s;
const QString kEmptyPrompt = u"Hãy mô tả thay đổi bạn muốn."_s;
const QString kConsentTitle = u"Gửi ảnh cho AI?"_s;
const QString kConsentYes = u"Đồng ý gửi"_s;
const QString kPickerTitle = u"Gửi ảnh vào cuộc trò chuyện"_s;
const QString kSendTitle = u"Gửi ảnh?"_s;
const QString kSendYes = u"Gửi"_s;
const QString kSent = u"Đã gửi ảnh vào \""_s;
const QString kSendFailure = u"Gửi ảnh thất bại: "_s;
const QString kShareFailure = u"Không lưu/chia sẻ được ảnh"_s;
const QString kSaveTitle = u"Lưu / Chia sẻ"_s;
const QString kJpegType = u"image/jpeg"_s;
const QString kOpenFailure = u"Không mở được ảnh: "_s;
constexpr int kSnackMs = 4000;

MediaEditorActions::Inputs& hostInputs()
{
    // One set of host plugins serves the whole process and every instance; it is created on first
    // use.
    static MediaEditorActions::Inputs inputs;
    return inputs;
}

QString photoFallbackNote(const core::AIConfig& configured, const core::AIConfig& answering)
{
    return core::displayName(configured.provider) + u" không phản hồi — ảnh đã được xử lý bằng "_s +
           core::displayName(answering.provider) + u'.';
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only at commit. A failed open
    // or a short write stops the chain before commit, so an existing file at the path keeps its
    // old content.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

void MediaEditorActions::setInputs(Inputs inputs)
{
    hostInputs() = inputs;
}

MediaEditorActions::MediaEditorActions(QObject* parent) : QObject(parent) {}

// The flag falls before the signal, so a flow woken by answered(false) already sees that the
// object is going. Without the signal, a flow waiting in ask would get no reply.
MediaEditorActions::~MediaEditorActions()
{
    *alive_ = false;
    if (asking_)
        Q_EMIT answered(false);
}

const MediaEditorActionsDeps& MediaEditorActions::deps()
{
    // Dependencies given through setDeps win; the view's providers are looked up only when none
    // were set.
    if (!deps_)
        setDeps(AiViewConfig::fromViewProviders("MediaEditorActions"));
    return *deps_;
}

void MediaEditorActions::setDeps(MediaEditorActionsDeps deps)
{
    // The old config source is dropped first, so it cannot refresh the targets after the swap.
    // refreshTargets reads deps_, so it has to come after the assignment.
    disconnect(configConnection_);
    deps_ = std::move(deps);
    if (deps_->configState)
        configConnection_ = connect(deps_->configState, &platform::Observable::changed, this,
                                    &MediaEditorActions::refreshTargets);
    refreshTargets();
}

void MediaEditorActions::setEditor(MediaEditorController* editor)
{
    if (editor_ == editor)
        return;
    if (editor_)
        disconnect(editor_, nullptr, this, nullptr);
    editor_ = editor;
    if (editor_)
        connect(editor_, &MediaEditorController::photoChanged, this, &MediaEditorActions::photoLoaded);
    // Resolving the dependencies here also fills the target list, so it is ready before the first
    // AI action.
    if (!deps_)
        deps();
    Q_EMIT editorChanged();
}

void MediaEditorActions::setResultView(EditedPhotoView* view)
{
    resultView_ = view;
    // A view can be attached after the edit has finished, so it is handed the picture already
    // held.
    if (resultView_ && !resultImage_.isNull())
        resultView_->setPhoto(resultImage_);
    Q_EMIT resultChanged();
}

void MediaEditorActions::refreshTargets()
{
    targets_ = AIImageEditTarget::fromConfig(deps_->config());
    Q_EMIT targetsChanged();
}

QStringList MediaEditorActions::targets() const
{
    QStringList lines;
    // The lines keep the order of targets_, so a position in this list is a valid index for
    // chooseTarget.
    for (const AIImageEditTarget& target : targets_)
        lines.append(vendorDisplayName(target.vendor) + u" · "_s + target.label);
    return lines;
}

int MediaEditorActions::targetIndex() const
{
    // The choice is stored as a target rather than an index, so it survives a reordered list. If
    // it disappears from the config, the first target stands in, and the choice applies again once
    // it returns. An empty list gives -1.
    if (selected_ && targets_.contains(*selected_))
        return int(targets_.indexOf(*selected_));
    return targets_.isEmpty() ? -1 : 0;
}

std::optional<AIImageEditTarget> MediaEditorActions::currentTarget() const
{
    const int index = targetIndex();
    if (index < 0)
        return std::nullopt;
    return targets_.at(index);
}

QString MediaEditorActions::defaultModel() const
{
    const std::optional<AIImageEditTarget> target = currentTarget();
    return target ? vendorDefaultModel(target->vendor) : QString();
}

QStringList MediaEditorActions::suggestedModels() const
{
    const std::optional<AIImageEditTarget> target = currentTarget();
    return target ? vendorSuggestedModels(target->vendor) : QStringList();
}

void MediaEditorActions::chooseTarget(int index)
{
    // The comparison uses the effective index: with nothing selected yet, picking entry 0 changes
    // nothing and keeps the typed model.
    if (index < 0 || index >= targets_.size() || index == targetIndex())
        return;
    selected_ = targets_.at(index);
    // A model name belongs to the vendor it was typed for.
    model_.clear();
    Q_EMIT modelChanged();
    Q_EMIT targetsChanged();
}

void MediaEditorActions::photoLoaded()
{
    // The caption, the AI result and the error all belong to the previous photo, so they go when a
    // new one arrives.
    caption_.reset();
    Q_EMIT captionChanged();
    setResult({});
    setError({});
}

void MediaEditorActions::setError(const QString& error)
{
    if (error_ == error)
        return;
    error_ = error;
    Q_EMIT errorChanged();
}

void MediaEditorActions::setResult(QByteArray bytes)
{
    result_ = std::move(bytes);
    // Empty bytes also clear the display picture. For a new result, resultImage_ must be set
    // before this call, because the view receives it here.
    if (result_.isEmpty())
        resultImage_ = QImage();
    if (resultView_ && !resultImage_.isNull())
        resultView_->setPhoto(resultImage_);
    Q_EMIT resultChanged();
}

void MediaEditorActions::pickGallery()
{
    auto* files = hostInputs().files;
    if (!files) {
        Q_EMIT snackBarRequested(kPickFailure + kNoPicker, kSnackMs);
        return;
    }
    const QStringList paths = files->openFiles(
        u"Chọn ảnh"_s,
        {{u"Hình ảnh"_s, {u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s, u"gif"_s, u"bmp"_s, u"heic"_s}}}, false);
    // A cancelled dialog returns no paths and is not reported as a failure.
    if (paths.isEmpty() || !editor_)
        return;
    QFile file(paths.first());
    if (!file.open(QIODevice::ReadOnly)) {
        Q_EMIT snackBarRequested(kPickFailure + file.errorString(), kSnackMs);
        return;
    }
    editor_->load(file.readAll());
}

void MediaEditorActions::pickCamera()
{
    Q_EMIT snackBarRequested(kPickFailure + kNoCamera, kSnackMs);
}

void MediaEditorActions::copyText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

void MediaEditorActions::answer(bool yes)
{
    // A second answer to the same question is ignored. asking_ falls before the signals, so code
    // woken by them can already ask something else.
    if (!asking_)
        return;
    asking_ = false;
    Q_EMIT questionClosed();
    Q_EMIT answered(yes);
}

QCoro::Task<bool> MediaEditorActions::ask(QString name, QString title, QString text, QString yesLabel)
{
    // After the wait the member alive_ may be gone with the object, so only this local copy may be
    // read then.
    const std::shared_ptr<bool> alive = alive_;
    asking_ = true;
    Q_EMIT questionAsked(name, title, text, yesLabel);
    // answered does not say which question it belongs to, so this relies on only one being open at
    // a time.
    const bool yes = co_await qCoro(this, &MediaEditorActions::answered);
    co_return yes && *alive;
}

QCoro::Task<bool> MediaEditorActions::consent(QStringList providers)
{
    // The question is skipped only when every provider is already agreed to. If even one is
    // missing, the text and the recorded agreement cover the full list.
    if (consent_.missing(providers).isEmpty())
        co_return true;
    const std::shared_ptr<bool> alive = alive_;
    QCoro::Task<bool> asking = ask(u"consent"_s, kConsentTitle, consentText(providers), kConsentYes);
    const bool yes = co_await std::move(asking);
    if (yes && *alive)
        consent_.agree(providers);
    co_return yes;
}

QCoro::Task<std::optional<RenderedImage>> MediaEditorActions::render()
{
    // A missing photo and a failed render both give nullopt, and callers stop there.
    if (!editor_ || !editor_->hasPhoto())
        co_return std::nullopt;
    const std::shared_ptr<bool> alive = alive_;
    const QPointer<MediaEditorController> editor = editor_;
    editor->setBusy(true, kRendering);
    std::optional<RenderedImage> rendered;
    try {
        QCoro::Task<RenderedImage> rendering = renderAdjustedJpeg(editor->photo(), editor->adjustments());
        rendered = co_await std::move(rendering);
    } catch (const ImageRenderError&) {
        rendered.reset();
    }
    // The busy state ends here on failure too, so a flow with further work must set its own label
    // after render returns.
    if (*alive && editor)
        editor->setBusy(false);
    co_return rendered;
}

QCoro::Task<std::optional<QByteArray>> MediaEditorActions::jpegForAI()
{
    const std::shared_ptr<bool> alive = alive_;
    QCoro::Task<std::optional<RenderedImage>> rendering = render();
    const std::optional<RenderedImage> rendered = co_await std::move(rendering);
    if (!rendered || !*alive)
        co_return std::nullopt;
    try {
        // The AI copy is made from the export JPEG, so it shows the same crop and colours as a
        // sent photo. A 2048 × 1536 render shrinks to 1536 × 1152.
        QCoro::Task<QByteArray> shrinking = downscaledJpeg(rendered->bytes);
        co_return co_await std::move(shrinking);
    } catch (const ImageRenderError&) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QByteArray>> MediaEditorActions::agreedPhoto(QStringList providers, QString busyLabel)
{
    const std::shared_ptr<bool> alive = alive_;
    // Consent comes before rendering, so a refusal costs no work and no AI copy is made.
    QCoro::Task<bool> agreeing = consent(std::move(providers));
    if (!co_await std::move(agreeing) || !*alive)
        co_return std::nullopt;
    QCoro::Task<std::optional<QByteArray>> preparing = jpegForAI();
    std::optional<QByteArray> jpeg = co_await std::move(preparing);
    if (!jpeg || !*alive || !editor_)
        co_return std::nullopt;
    // On success the editor is left busy, and the calling flow must clear that when its request
    // ends. Every nullopt return happens before this point.
    editor_->setBusy(true, busyLabel);
    setError({});
    co_return jpeg;
}

void MediaEditorActions::generateCaption()
{
    if (editor_ && !editor_->busy() && !asking_)
        core::spawn(captionFlow());
}

QCoro::Task<void> MediaEditorActions::captionFlow()
{
    const std::shared_ptr<bool> alive = alive_;
    // The flow works on its own copy, so a later setDeps or the end of this object does not change
    // what it uses.
    const MediaEditorActionsDeps flowDeps = deps();
    QCoro::Task<void> loading = flowDeps.loaded();
    co_await std::move(loading);
    if (!*alive || !flowDeps.client)
        co_return;
    // The config is read only after loaded has finished, so consent and the request both use the
    // loaded values.
    const core::AIConfig config = flowDeps.config();
    QCoro::Task<std::optional<QByteArray>> preparing = agreedPhoto(captionProviders(config), kCaptioning);
    const std::optional<QByteArray> jpeg = co_await std::move(preparing);
    if (!jpeg || !*alive)
        co_return;
    const QPointer<MediaEditorController> editor = editor_;
    // The callback fills the note when a different provider answers than the configured one.
    // Shared ownership keeps the string valid for both the callback and this flow.
    auto note = std::make_shared<QString>();
    try {
        QCoro::Task<AIImageCaption> asking =
            AIImageCaption::generate(*flowDeps.client, config, *jpeg,
                                     [note](const core::AIConfig& configured, const core::AIConfig& answering) {
                                         *note = photoFallbackNote(configured, answering);
                                     });
        AIImageCaption caption = co_await std::move(asking);
        if (*alive) {
            caption_ = std::move(caption);
            Q_EMIT captionChanged();
            if (!note->isEmpty())
                Q_EMIT snackBarRequested(u"↪ "_s + *note, kSnackMs);
        }
    } catch (const AIImageEditException& error) {
        if (*alive)
            setError(error.message());
    } catch (const std::exception&) {
        if (*alive)
            setError(widgets::shownError(std::current_exception()));
    }
    if (*alive && editor)
        editor->setBusy(false);
}

void MediaEditorActions::aiEdit()
{
    if (editor_ && !editor_->busy() && !asking_)
        core::spawn(editFlow());
}

QCoro::Task<void> MediaEditorActions::editFlow()
{
    // The target is copied before the consent question, so the vendor named there is the one that
    // receives the photo, even if the selection changes meanwhile.
    const std::optional<AIImageEditTarget> target = currentTarget();
    if (!target)
        co_return;
    const QString prompt = prompt_.trimmed();
    if (prompt.isEmpty()) {
        setError(kEmptyPrompt);
        co_return;
    }
    const std::shared_ptr<bool> alive = alive_;
    QCoro::Task<std::optional<QByteArray>> preparing = agreedPhoto({vendorDisplayName(target->vendor)}, kEditing);
    const std::optional<QByteArray> jpeg = co_await std::move(preparing);
    if (!jpeg || !*alive)
        co_return;
    const QPointer<MediaEditorController> editor = editor_;
    // The earlier result goes before the request starts, so a failed edit does not leave an old
    // picture looking like the new one.
    setResult({});
    try {
        QCoro::Task<QByteArray> editing = AIImageEditService::instance().edit(*jpeg, model_, prompt, *target);
        QByteArray bytes = co_await std::move(editing);
        // Shown within the same bound as a photo the user opens.
        QCoro::Task<QImage> decoding = decodeImageBounded(bytes);
        QImage shown = co_await std::move(decoding);
        if (*alive) {
            // The image is stored first because setResult passes it to the view. The bytes are
            // kept as received, while the image is only the bounded version for display.
            resultImage_ = std::move(shown);
            setResult(std::move(bytes));
        }
    } catch (const AIImageEditException& error) {
        if (*alive)
            setError(error.message());
    } catch (const ImageRenderError& error) {
        if (*alive)
            setError(kOpenFailure + QString::fromUtf8(error.what()));
    }
    if (*alive && editor)
        editor->setBusy(false);
}

void MediaEditorActions::useResult()
{
    // The editor gets the received bytes, not the reduced display picture, so no detail is lost to
    // the preview bound.
    if (editor_ && hasResult() && !editor_->busy())
        editor_->load(result_);
}

void MediaEditorActions::discardResult()
{
    setResult({});
}

void MediaEditorActions::sendToRoom()
{
    if (editor_ && editor_->hasPhoto() && !editor_->busy() && !asking_)
        core::spawn(sendFlow());
}

QCoro::Task<void> MediaEditorActions::sendFlow()
{
    const std::shared_ptr<bool> alive = alive_;
    QCoro::Task<std::optional<core::RoomInfo>> picking = showAIRoomPicker(view_, kPickerTitle);
    const std::optional<core::RoomInfo> room = co_await std::move(picking);
    if (!room || !*alive)
        co_return;
    // The caption is read once, so the text the user confirms is the text that is sent, even if
    // the caption changes during the wait.
    const QString captionText = caption();
    QCoro::Task<bool> confirming = ask(u"send"_s, kSendTitle, sendConfirmationText(room->name, captionText), kSendYes);
    if (!co_await std::move(confirming) || !*alive)
        co_return;
    // Rendering waits for the confirmation, so the edits in place at that moment are the ones
    // sent.
    QCoro::Task<std::optional<RenderedImage>> rendering = render();
    const std::optional<RenderedImage> rendered = co_await std::move(rendering);
    if (!rendered || !*alive || !editor_)
        co_return;
    const QPointer<MediaEditorController> editor = editor_;
    editor->setBusy(true, kSending);
    try {
        core::MatrixRoomService* service = core::MatrixRoomService::existing();
        // A missing service is thrown as a send error, so it reaches the user through the same
        // handler as a failed send.
        if (!service)
            throw core::MessageSendException::roomNotFound();
        // An empty caption is passed as no caption at all. The dimensions are those of the
        // rendered picture, after crop and turns.
        QCoro::Task<QString> sending = service->sendImage(
            rendered->bytes, captionText.isEmpty() ? std::nullopt : std::optional<QString>(captionText),
            sentFileName(QDateTime::currentMSecsSinceEpoch()), kJpegType, room->roomId, rendered->width,
            rendered->height);
        co_await std::move(sending);
        if (*alive)
            Q_EMIT snackBarRequested(kSent + room->name + u'"', kSnackMs);
    } catch (const core::MessageSendException& error) {
        if (*alive)
            Q_EMIT snackBarRequested(kSendFailure + error.message(), kSnackMs);
    } catch (const std::exception&) {
        if (*alive)
            Q_EMIT snackBarRequested(kSendFailure + widgets::shownError(std::current_exception()), kSnackMs);
    }
    if (*alive && editor)
        editor->setBusy(false);
}

void MediaEditorActions::share()
{
    if (editor_ && editor_->hasPhoto() && !editor_->busy() && !asking_)
        core::spawn(shareFlow());
}

QCoro::Task<void> MediaEditorActions::shareFlow()
{
    const std::shared_ptr<bool> alive = alive_;
    QCoro::Task<std::optional<RenderedImage>> rendering = render();
    const std::optional<RenderedImage> rendered = co_await std::move(rendering);
    if (!rendered || !*alive)
        co_return;
    const QString name = sharedFileName(QDateTime::currentMSecsSinceEpoch());
    const Inputs inputs = hostInputs();
    // This stays false when the host offers neither sharing nor a file dialog, so that case also
    // ends in the failure message.
    bool done = false;
    if (inputs.share && inputs.share->isAvailable()) {
        done = core::MediaFileActions::shareDecryptedBytes(inputs.share, rendered->bytes, name, kJpegType);
    } else if (inputs.files) {
        // No share sheet on this desktop: the host's save dialog, where a cancel is no failure.
        const std::optional<QString> path = inputs.files->saveFile(kSaveTitle, name);
        if (!path)
            co_return;
        // Path and bytes are local to the flow, so the save completes even if this object has
        // gone; only the message below needs it alive.
        done = writeWhole(*path, rendered->bytes);
    }
    if (!done && *alive)
        Q_EMIT snackBarRequested(kShareFailure, kSnackMs);
}

} // namespace tessaly::features::ai

/*
 * Collects one story, made of a caption, a gradient and at most one medium, and publishes it
 * through the feed sheets gateway. The slow steps are coroutines spawned by the public methods;
 * they mark their work with picking_, aiBusy_ or publishing_ and, after an await, check a QPointer
 * before touching members again. picked_ and generated_ exclude each other: whoever fills one
 * empties the other. Once sheetClosed() has run, AI results are discarded, but a publish already
 * under way still completes.
 */
#include "features/social/screens/story_studio_controller.h"

#include "core/media/picked_photo_quality.h"
#include "core/services/guarded_zone.h"
#include "core/utils/media_extensions.h"
#include "features/social/screens/feed_sheet_labels.h"
#include "features/social/screens/feed_sheets_gateway.h"
#include "features/social/utils/social_attachment_upload.h"
#include "shared/widgets/feedback/shown_error.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace tessaly::features::social {
namespace {

const QString kCaptionSystemPrompt = QStringLiteral(
    "Bạn là trợ lý sáng tạo Tin nhanh 24h trên Tessaly@Orvex. Hãy viết 1 câu status thật ngắn gọn (dưới 25 từ), "
    "truyền cảm hứng tích cực, có emoji, không ngoặc kép.");
// The caption is appended directly, so the trailing space is needed.
const QString kCaptionAbout = QStringLiteral("Viết câu status ngắn về: ");
const QString kCaptionDefault = QStringLiteral("Viết câu chúc ngày làm việc mới tràn đầy năng lượng tại Orvex");
const QString kImageDefaultPrompt = QStringLiteral("Modern team collaboration and innovation at Orvex technology company");

} // namespace

StoryStudioController::StoryStudioController(QObject* parent) : QObject(parent) {}

void StoryStudioController::setContext(QQuickItem* context)
{
    if (context_ == context)
        return;
    context_ = context;
    Q_EMIT changed();
}

void StoryStudioController::setCaption(const QString& caption)
{
    if (caption_ == caption)
        return;
    caption_ = caption;
    Q_EMIT changed();
}

// Drops both kinds of media without a signal; the caller emits changed() once its other fields are
// set too.
void StoryStudioController::clearMedia()
{
    picked_.reset();
    generated_.clear();
}

void StoryStudioController::setTextStory(bool on)
{
    textStory_ = on;
    if (on)
        clearMedia();
    Q_EMIT changed();
}

void StoryStudioController::setGradientIndex(int index)
{
    // Out-of-range values are pulled in, with six gradients 9 becomes 5 and -1 becomes 0. The
    // index also ends up in the published reference, so it must stay valid.
    gradientIndex_ = std::clamp(index, 0, kGradientCount - 1);
    Q_EMIT changed();
}

// The AI picture comes first, then the picked medium, and an empty URL means there is nothing to
// draw. A picked path is used as a URL when it already is one, otherwise as a local file.
QUrl StoryStudioController::previewSource() const
{
    if (!generated_.isEmpty())
        return QUrl(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(generated_.toBase64()));
    if (!picked_)
        return {};
    // A camera photo has bytes but no path, so it is embedded in the URL itself.
    if (picked_->path.isEmpty())
        return QUrl(QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(picked_->bytes.toBase64()));
    if (picked_->path.startsWith(QLatin1String("http")) || picked_->path.startsWith(QLatin1String("blob:")))
        return QUrl(picked_->path);
    return QUrl::fromLocalFile(picked_->path);
}

void StoryStudioController::removeMedia()
{
    clearMedia();
    Q_EMIT changed();
}

QString StoryStudioController::label(const char* role) const { return FeedSheetLabels::text(role, languageCode_); }

void StoryStudioController::showMessage(const QString& text, bool error, QColor background) const
{
    if (widgets::SnackBarMessenger* messenger = widgets::SnackBarMessenger::nearest(context_))
        messenger->showSnackBar({.message = text, .error = error, .background = background});
}

QString StoryStudioController::videoReference(const QString& url)
{
    // The feed receives one reference string with no separate media kind, so the mark travels in
    // the URL's fragment: "x/a" becomes "x/a#video.mp4". Applying it twice changes nothing.
    return url.contains(QLatin1String("#video")) ? url : url + QStringLiteral("#video.mp4");
}

void StoryStudioController::pickPhoto()
{
    if (!picking_)
        core::spawn(runPick(false));
}

void StoryStudioController::pickVideo()
{
    if (!picking_)
        core::spawn(runPick(true));
}

QCoro::Task<void> StoryStudioController::runPick(bool video)
{
    QPointer<StoryStudioController> self(this);
    FeedSheetsGateway& gateway = FeedSheetsGateway::instance();
    std::optional<PickedMedia> chosen;
    try {
        // Called without an await, before picking_ is raised, so a cancelled or failed dialog can
        // simply return with no flag to lower.
        chosen = gateway.pickFile(label(video ? "studioPickVideo" : "studioPickPhoto"),
                                  core::mediaExtensions(video ? core::MediaExtensionKind::video
                                                              : core::MediaExtensionKind::image));
    } catch (const std::exception&) {
        showMessage(label("studioNoPicker"), true);
        co_return;
    }
    if (!chosen)
        co_return;
    const QString path = chosen->path;
    // Covers the wait for the video's duration; a photo goes straight on.
    picking_ = true;
    Q_EMIT changed();
    std::optional<qint64> durationMs;
    if (video)
        durationMs = co_await gateway.videoDurationMs(path);
    if (!self)
        co_return;
    // Lowered ahead of the checks, so a refused file leaves the pickers usable. There is no
    // further suspension below, so self needs no second check.
    picking_ = false;
    Q_EMIT changed();
    // Exactly 120000 ms is accepted and 120001 is refused. A photo, or a video whose duration is
    // absent, passes.
    if (durationMs && *durationMs > kMaxVideoMs) {
        showMessage(label("studioVideoTooLong"), true);
        co_return;
    }
    // By its size alone: a file too large is not read.
    if (socialFileTooLarge(QFileInfo(path).size())) {
        showMessage(socialUploadRefusalText(chosen->name.isEmpty() ? QFileInfo(path).fileName() : chosen->name), true);
        co_return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showMessage(label("studioFileUnreadable"), true);
        co_return;
    }
    const QByteArray bytes = file.readAll();
    // Reached only after the refusals above, so a rejected file leaves the earlier media in place.
    // The bytes are what gets uploaded; the path serves the preview. A photo that cannot be
    // re-encoded keeps its original bytes.
    picked_ = PickedFile{.path = path,
                         .name = chosen->name,
                         .bytes = video ? bytes : core::jpegAtPickQuality(bytes).value_or(bytes),
                         .video = video};
    generated_.clear();
    Q_EMIT changed();
}

void StoryStudioController::takePhoto()
{
    // The desktop's pickers read files; without a camera there is nothing to take a photo with.
    if (!FeedSheetsGateway::instance().hasCamera()) {
        showMessage(label("studioNoCamera"), false);
        return;
    }
    if (!picking_)
        core::spawn(runCamera());
}

QCoro::Task<void> StoryStudioController::runCamera()
{
    QPointer<StoryStudioController> self(this);
    picking_ = true;
    Q_EMIT changed();
    const std::optional<PickedMedia> shot = co_await FeedSheetsGateway::instance().takeCameraPhoto();
    if (!self)
        co_return;
    picking_ = false;
    if (shot) {
        // The path stays empty, which makes previewSource() draw from the bytes, and video keeps
        // its default of false.
        picked_ = PickedFile{.name = shot->name, .bytes = shot->bytes};
        generated_.clear();
    }
    Q_EMIT changed();
}

void StoryStudioController::suggestCaption()
{
    if (aiBusy_)
        return;
    // Raised before the spawn, so suggestCaption() and generateImage() both turn away further
    // presses while the answer is awaited.
    aiBusy_ = true;
    Q_EMIT changed();
    core::spawn(runCaption());
}

QCoro::Task<void> StoryStudioController::runCaption()
{
    QPointer<StoryStudioController> self(this);
    const QString about = caption_.trimmed();
    // A caption "  Thứ sáu " sends "Viết câu status ngắn về: Thứ sáu"; a blank one sends the
    // default request.
    const QString request = about.isEmpty() ? kCaptionDefault : kCaptionAbout + about;
    FeedSheetsGateway& gateway = FeedSheetsGateway::instance();
    QString answer;
    QString failure;
    try {
        answer = co_await gateway.aiChat(kCaptionSystemPrompt, request);
    } catch (const std::exception& error) {
        failure = gateway.aiErrorText(error);
    }
    if (!self)
        co_return;
    // A failure is reported even after the sheet has closed, while an answer is used only if the
    // sheet is open and the text is not blank.
    if (!failure.isEmpty())
        showMessage(label("studioAiCaptionFailed") + failure, true);
    else if (sheetOpen_ && !answer.trimmed().isEmpty())
        caption_ = answer.trimmed();
    // The signal that follows announces both the freed flag and the new caption.
    aiBusy_ = false;
    Q_EMIT changed();
}

void StoryStudioController::generateImage()
{
    // aiBusy_ is not raised here, because the user still has to confirm; runImage() raises it
    // afterwards.
    if (!aiBusy_)
        core::spawn(runImage());
}

QCoro::Task<void> StoryStudioController::runImage()
{
    QPointer<StoryStudioController> self(this);
    FeedSheetsGateway& gateway = FeedSheetsGateway::instance();
    const bool accepted = co_await gateway.confirmIllustration(context_);
    // self is tested first, since the later operands read members. aiBusy_ is tested again because
    // a caption request may have started while the confirmation was open. Leaving here changes
    // nothing.
    if (!self || !accepted || !sheetOpen_ || !context_ || aiBusy_)
        co_return;
    aiBusy_ = true;
    // A picture and a coloured-text story exclude each other, so text mode ends before the request
    // goes out.
    textStory_ = false;
    Q_EMIT changed();
    const QString prompt = caption_.trimmed().isEmpty() ? kImageDefaultPrompt : caption_.trimmed();
    QByteArray image;
    try {
        image = co_await gateway.aiIllustration(prompt, 720, 1280, gradientIndex_);
    } catch (const std::exception&) {
        // The media stay as they were.
    }
    if (!self)
        co_return;
    // An empty image covers a failed request as well as an empty answer. A picture that arrives
    // after the sheet has closed is dropped.
    if (!image.isEmpty() && sheetOpen_) {
        generated_ = image;
        picked_.reset();
    }
    aiBusy_ = false;
    Q_EMIT changed();
}

void StoryStudioController::publish()
{
    if (publishing_)
        return;
    // The trimmed caption is handed to the coroutine by value, so typing during the upload does
    // not alter the story being published.
    const QString caption = caption_.trimmed();
    // Media alone are enough, and so is a caption alone; a chosen gradient without either is not a
    // story.
    if (!hasMedia() && caption.isEmpty()) {
        showMessage(label("studioNothing"), false);
        return;
    }
    publishing_ = true;
    Q_EMIT changed();
    core::spawn(runPublish(caption));
}

QCoro::Task<void> StoryStudioController::runPublish(QString caption)
{
    QPointer<StoryStudioController> self(this);
    FeedSheetsGateway& gateway = FeedSheetsGateway::instance();
    // The media set now: an AI picture that arrives meanwhile is not this story's.
    const QByteArray generated = generated_;
    // Copies, because removeMedia() or a new pick can change the members during the upload. The
    // byte arrays are implicitly shared, so this does not duplicate the data.
    const std::optional<PickedFile> picked = picked_;
    // The reference for a story without media, for example "gradient:3"; an upload below replaces
    // it.
    QString reference = QStringLiteral("gradient:") + QString::number(gradientIndex_);
    QString failure;
    try {
        if (!generated.isEmpty()) {
            const QString name = QStringLiteral("story_ai_") + QString::number(QDateTime::currentMSecsSinceEpoch())
                + QStringLiteral(".png");
            reference = gateway.downloadUrl(co_await gateway.uploadFile(generated, name));
        } else if (picked) {
            // A picked medium may come without a name, and the upload needs one whose extension
            // fits its kind.
            const QString name = !picked->name.isEmpty() ? picked->name
                : picked->video                           ? QStringLiteral("story.mp4")
                                                          : QStringLiteral("story.jpg");
            const QString url = gateway.downloadUrl(co_await gateway.uploadFile(picked->bytes, name));
            reference = picked->video ? videoReference(url) : url;
        }
        // A blank caption is passed on as absent, not as an empty string.
        std::optional<QString> storyCaption;
        if (!caption.isEmpty())
            storyCaption = caption;
        co_await gateway.createStory(std::move(storyCaption), reference);
    } catch (const std::exception& error) {
        failure = widgets::shownError(std::current_exception());
    }
    // Up to here the coroutine has worked on locals and the gateway alone, so a controller
    // destroyed during an upload does not stop the story from being created.
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        // The button works again; every entry stays.
        publishing_ = false;
        Q_EMIT changed();
        showMessage(label("studioShareFailed") + failure, true);
        co_return;
    }
    // The user may have closed the sheet during the upload; then there is nothing to close, but
    // the success message is still shown.
    if (sheetOpen_)
        Q_EMIT closeRequested();
    showMessage(label("studioShared"), false, successColor_);
    // Nothing is left to run; the closed sheet may go.
    publishing_ = false;
    // busy() may turn false with this signal, and the sheet is kept only until then, so no member
    // is used after it.
    Q_EMIT changed();
}

// Nothing sets the flag back to true, so a controller serves a single opening of the sheet.
void StoryStudioController::sheetClosed() { sheetOpen_ = false; }

} // namespace tessaly::features::social

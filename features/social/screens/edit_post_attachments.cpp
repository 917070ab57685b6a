// The post editor's pickers and what pastes and drops bring: new media and
// files, taken through the attachment intake with its size limit.
#include "features/social/screens/edit_post_controller.h"

#include "core/services/guarded_zone.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/plugin_registry.h"
#include "shared/widgets/feedback/shown_error.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// The lists only narrow what the dialog offers; the chosen paths go on to the intake with no
// further check of the extension here.
const QStringList kImageExtensions{u"jpg"_s, u"jpeg"_s, u"png"_s, u"gif"_s, u"webp"_s, u"bmp"_s, u"heic"_s};
const QStringList kVideoExtensions{u"mp4"_s, u"mov"_s, u"webm"_s, u"m4v"_s};

} // namespace

// The throw for a missing dialog leaves the telling to the caller: pickDocuments shows its text in
// a toast, the two media pickers swallow it.
QList<QUrl> EditPostController::openFiles(const QString& title, const QStringList& extensions, bool multiple)
{
    auto* files = plugins::PluginRegistry::installedPlugin<plugins::FileSelectorPlugin>();
    if (!files || !files->isAvailable())
        throw std::runtime_error("Máy này không có hộp chọn tệp.");
    QList<plugins::FileTypeFilter> filters;
    // Without extensions there is no filter at all, which is how pickDocuments offers every type.
    if (!extensions.isEmpty())
        filters.append({title, extensions});
    QList<QUrl> urls;
    for (const QString& path : files->openFiles(title, filters, multiple))
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

void EditPostController::pickImages()
{
    try {
        take(intake_.fromLocalFiles(openFiles(label("addImages"), kImageExtensions, true)), false);
    } catch (const std::exception&) {
        // A picker that failed says nothing.
    }
}

void EditPostController::pickVideo()
{
    QList<QUrl> picked;
    try {
        picked = openFiles(label("addVideo"), kVideoExtensions, false);
    } catch (const std::exception&) {
        return;
    }
    if (!picked.isEmpty())
        core::spawn(runPickVideo(picked.front()));
}

QCoro::Task<void> EditPostController::runPickVideo(QUrl url)
{
    // The editor can be destroyed while this waits; the guarded pointer is null then and the
    // result is dropped.
    QPointer<EditPostController> self(this);
    const PostAttachmentIntakeResult result = co_await intake_.fromPickedVideo(std::move(url));
    if (self)
        take(result, false);
}

void EditPostController::pickDocuments()
{
    try {
        take(intake_.fromLocalFiles(openFiles(label("addDocuments"), {}, true)), true);
    } catch (const std::exception&) {
        Q_EMIT toastRequested(label("pickFailed") + widgets::shownError(std::current_exception()), u"error_outline"_s);
    }
}

void EditPostController::ingestIncomingFiles(const QVariantList& files)
{
    QList<SocialIncomingFile> list;
    for (const QVariant& file : files) {
        // Values of other types are skipped: a list of three with one foreign value brings two
        // files.
        if (file.canConvert<SocialIncomingFile>())
            list.append(file.value<SocialIncomingFile>());
    }
    take(intake_.fromIncoming(list), true);
}

void EditPostController::sayRefused(const QString& text)
{
    Q_EMIT toastRequested(text, u"warning"_s);
}

// The one way in for new attachments. Refusals come first because a result can hold both refusals
// and usable files: with one refused and two accepted, the warning shows and the two still join
// the lists. A failure adds nothing, and an empty result ends without a signal or a success toast.
void EditPostController::take(const PostAttachmentIntakeResult& result, bool withToast)
{
    // A file over the server's limit is named whichever way it came.
    for (const QString& refusal : result.refusals)
        sayRefused(refusal);
    if (result.failure) {
        if (withToast)
            Q_EMIT toastRequested(*result.failure, u"error_outline"_s);
        return;
    }
    if (result.count() == 0)
        return;
    newMedia_ += result.media;
    newFiles_ += result.documents;
    Q_EMIT attachmentsChanged();
    // New attachments alone can make a post worth saving, so canSave is checked again.
    changed();
    if (withToast)
        Q_EMIT toastRequested(intake_.toastText(result), u"check_circle"_s);
}

} // namespace tessaly::features::social

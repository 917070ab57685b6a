/*
 * Keeps the working copy of one post and sends it back through the feed. The first time takePost
 * is given a post, load copies its text, media and files; from then on the setters and the remove
 * methods work on those copies. Kept and new attachments live in separate lists but are shown and
 * indexed as one, kept ones first. save freezes everything in a request, and run uploads the new
 * files, appends them to the kept ones and edits the post. Changes that can affect saving end in
 * changed().
 */
#include "features/social/screens/edit_post_controller.h"

#include "core/social/feed/feed_notifier.h"
#include "core/matrix/matrix_service.h"
#include "core/social/matrix_social_service.h"
#include "core/social/actions/social_media_address.h"
#include "core/services/guarded_zone.h"
#include "features/social/screens/post_editor_labels.h"
#include "features/social/utils/post_attachment_uploads.h"
#include "features/social/utils/social_attachment_upload.h"
#include "features/social/utils/social_file_utils.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QColor>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

const QColor kSuccessGreen(0xFF10B981);

// One row of the file list, built alike for kept and new files. When formatBytes gives no text the
// detail is the badge label alone; otherwise a label "PDF" and a size text "2 MB" become "PDF • 2
// MB".
QVariantMap fileRow(const QString& name, const std::optional<QString>& mimeType, std::optional<qint64> size)
{
    const FileBadgeStyle badge = SocialFileUtils::extensionBadgeStyle(name, mimeType);
    const QString bytes = SocialFileUtils::formatBytes(size);
    return {{u"name"_s, name},
            {u"detail"_s, bytes.isEmpty() ? badge.label : badge.label + u" • "_s + bytes},
            {u"badgeColor"_s, QColor::fromRgba(badge.color)},
            {u"badgeLabel"_s, badge.label},
            {u"badgeIcon"_s, badge.icon}};
}

} // namespace

EditPostController::EditPostController(QObject* parent) : EditPostController(*platform::viewProviders(), parent) {}

EditPostController::EditPostController(platform::ProviderContainer& providers, QObject* parent)
    : PostRegionSource(providers, parent)
{
    intake_.setSurface(PostAttachmentIntake::Surface::Editor);
    // Connected before askLimit is spawned, so that the arrival of the limit reaches the readers
    // of uploadLimitBytes.
    connect(&intake_, &PostAttachmentIntake::limitBytesChanged, this, &EditPostController::uploadLimitChanged);
    follow();
    core::spawn(askLimit());
}

QCoro::Task<void> EditPostController::askLimit()
{
    QPointer<EditPostController> self(this);
    const std::optional<qint64> limit = co_await socialUploadLimitBytes();
    // Any negative number means that no limit is known, so a missing answer is stored as -1.
    if (self)
        intake_.setLimitBytes(limit.value_or(-1));
}

void EditPostController::setLanguageCode(const QString& code)
{
    if (languageCode_ == code)
        return;
    languageCode_ = code;
    Q_EMIT languageCodeChanged();
    // The fallback author name and the group line are built from labels, so their readers must
    // fetch them again in the new language.
    Q_EMIT postChanged();
}

void EditPostController::setContext(QQuickItem* context)
{
    if (context_ == context)
        return;
    context_ = context;
    Q_EMIT contextChanged();
}

QString EditPostController::label(const char* role) const
{
    return PostEditorLabels::text(role, languageCode_);
}

core::FeedNotifier& EditPostController::feed() const
{
    return providers().read(core::feedProvider);
}

// Runs for each state of the post handed over, also for none. A post that disappears after loading
// clears post_, which turns found false, but the text and lists being edited stay.
void EditPostController::takePost(const std::optional<core::PostDto>& post)
{
    if (postId().isEmpty())
        return;
    // Filled once, when the feed first holds the post: an editor opened before the feed had it would
    // otherwise save it empty. Later changes of the post leave the editor's lists alone.
    if (!loaded_ && post) {
        loaded_ = true;
        load(*post);
    }
    if (post == post_)
        return;
    post_ = post;
    Q_EMIT postChanged();
    // load does not check canSave itself, and the post's poll or event counts as content, so the
    // check belongs here, after post_ is set.
    changed();
}

void EditPostController::load(const core::PostDto& post)
{
    loadedText_ = post.content();
    text_ = loadedText_;
    keptMediaUrls_ = post.mediaUrls();
    keptMediaTypes_.clear();
    // Gives each URL exactly one type, since the two lists are paired by position. With three URLs
    // and one stored type, the second and third types are derived from their URLs; surplus stored
    // types are dropped.
    for (qsizetype i = 0; i < keptMediaUrls_.size(); ++i) {
        if (i < post.mediaTypes().size())
            keptMediaTypes_ << post.mediaTypes().at(i);
        else
            keptMediaTypes_ << (core::MatrixSocialService::isVideoMediaUrl(keptMediaUrls_.at(i)) ? u"video"_s
                                                                                                  : u"image"_s);
    }
    keptFiles_ = post.fileAttachments();
    Q_EMIT loadedTextChanged();
    Q_EMIT textChanged();
    Q_EMIT attachmentsChanged();
}

QString EditPostController::authorName() const
{
    const std::optional<QString> name = post_ ? post_->author().displayName() : std::nullopt;
    return name && !name->isEmpty() ? *name : label("member");
}

QString EditPostController::authorAvatarUrl() const
{
    return post_ ? post_->author().avatarUrl().value_or(QString()) : QString();
}

QString EditPostController::groupLine() const
{
    const QString group = post_ ? post_->groupName().value_or(QString()) : QString();
    return group.isEmpty() ? QString() : label("postedIn") + group;
}

void EditPostController::setText(const QString& text)
{
    if (text_ == text)
        return;
    text_ = text;
    Q_EMIT textChanged();
    changed();
}

QVariantList EditPostController::mediaTiles() const
{
    QVariantList tiles;
    for (qsizetype i = 0; i < keptMediaUrls_.size(); ++i) {
        const QString& url = keptMediaUrls_.at(i);
        const QString type = i < keptMediaTypes_.size() ? keptMediaTypes_.at(i) : u"image"_s;
        // Only our homeserver's media are loaded, never another site's address.
        const QString mxc = core::socialMediaMxc(url).value_or(QString());
        tiles.append(QVariantMap{
            {u"kept"_s, true},
            {u"video"_s, core::MatrixSocialService::isVideoMediaUrl(url, type)},
            {u"pictureUrl"_s, core::MatrixService::instance().mxcToNullableHttpUrl(mxc).value_or(QString())},
            {u"localSource"_s, QString()}});
    }
    // A new video gets neither a picture nor a local source, so its tile has only the video flag
    // to go by; a new picture shows from its local preview.
    for (const PostMediaEntry& entry : newMedia_) {
        const bool video = PostAttachmentIntake::isEditorVideo(entry);
        tiles.append(QVariantMap{{u"kept"_s, false},
                                 {u"video"_s, video},
                                 {u"pictureUrl"_s, QString()},
                                 {u"localSource"_s, video ? QString() : entry.previewUrl().toString()}});
    }
    return tiles;
}

QVariantList EditPostController::fileRows() const
{
    QVariantList rows;
    for (const core::SocialFileAttachment& file : keptFiles_)
        rows.append(fileRow(file.name(), file.mimeType(), file.sizeBytes()));
    for (const SocialIncomingFile& file : newFiles_)
        rows.append(fileRow(file.name(), file.mimeType(), file.size()));
    return rows;
}

// Text of nothing but spaces does not count, so clearing the text is allowed only while an
// attachment, a poll or an event remains.
bool EditPostController::hasSomethingToSave() const
{
    return !text_.trimmed().isEmpty() || !keptMediaUrls_.isEmpty() || !keptFiles_.isEmpty() || !newMedia_.isEmpty()
           || !newFiles_.isEmpty() || (post_ && (post_->pollData() || post_->eventData()));
}

// The index runs over the kept media and then the new ones. With two kept and three new, index 1
// removes the second kept one and index 3 the second new one; -1 and 5 are ignored.
void EditPostController::removeMedia(int index)
{
    const qsizetype kept = keptMediaUrls_.size();
    if (index < 0 || index >= kept + newMedia_.size())
        return;
    if (index < kept) {
        keptMediaUrls_.removeAt(index);
        // Both lists must lose the same position, or each later medium would take the type of its
        // neighbour.
        if (index < keptMediaTypes_.size())
            keptMediaTypes_.removeAt(index);
    } else {
        newMedia_.removeAt(index - kept);
    }
    Q_EMIT attachmentsChanged();
    changed();
}

void EditPostController::removeFile(int index)
{
    const qsizetype kept = keptFiles_.size();
    if (index < 0 || index >= kept + newFiles_.size())
        return;
    if (index < kept)
        keptFiles_.removeAt(index);
    else
        newFiles_.removeAt(index - kept);
    Q_EMIT attachmentsChanged();
    changed();
}

// Signals only when the answer flips. couldSave_ holds the last answer told, so typing a second
// letter emits nothing, while deleting the last content does.
void EditPostController::changed()
{
    if (canSave() == couldSave_)
        return;
    couldSave_ = canSave();
    Q_EMIT canSaveChanged();
}

void EditPostController::setProgress(const QString& label)
{
    progressLabel_ = label;
    Q_EMIT savingChanged();
}

void EditPostController::save()
{
    if (!canSave())
        return;
    // Set before setProgress, whose savingChanged signal also announces this flag; from here
    // canSave is false and a second save returns at once.
    saving_ = true;
    const qsizetype uploads = newMedia_.size() + newFiles_.size();
    // Shows the first step, such as 1/3 for two media and one file, before the upload reports any
    // progress of its own.
    setProgress(uploads > 0 ? uploadStep(1, int(uploads)) : label("saving"));
    changed();
    // Copies: what is added or removed while it runs belongs to the next save.
    SaveRequest request{.postId = postId(),
                        .text = text_.trimmed(),
                        .mediaUrls = keptMediaUrls_,
                        .mediaTypes = keptMediaTypes_,
                        .files = keptFiles_,
                        .newMedia = newMedia_,
                        .newFiles = newFiles_};
    core::spawn(run(std::move(request)));
}

QString EditPostController::uploadStep(int k, int n) const
{
    return label("uploadingPrefix") + QString::number(k) + u'/' + QString::number(n) + u"..."_s;
}

// The request is taken by value so that it lives in the coroutine across its waits. After each
// wait self is checked before a member is touched; the edit itself goes on even when the editor is
// gone.
QCoro::Task<void> EditPostController::run(SaveRequest request)
{
    QPointer<EditPostController> self(this);
    // Fetched before the first wait, because the editor that gives access to the feed may no
    // longer exist when the edit is sent.
    core::FeedNotifier& feed = this->feed();
    QString failure;
    try {
        if (!request.newMedia.isEmpty() || !request.newFiles.isEmpty()) {
            std::function<void(int, int)> onStep = [self](int k, int n) {
                if (self)
                    self->setProgress(self->uploadStep(k, n));
            };
            const PostAttachmentUploadResult uploaded = co_await uploadPostAttachments(
                request.newMedia, request.newFiles, PostAttachmentIntake::isEditorVideo, std::move(onStep));
            if (self)
                setProgress(label("saving"));
            // Uploaded media go behind the kept ones, URLs and types together. This keeps the
            // pairing only because load gave the kept lists equal lengths.
            request.mediaUrls += uploaded.mediaUrls;
            request.mediaTypes += uploaded.mediaTypes;
            request.files += uploaded.fileAttachments;
        }
        co_await feed.editPost(request.postId, request.text, request.mediaUrls, request.mediaTypes, request.files);
    } catch (...) {
        failure = socialFailureText(std::current_exception());
    }
    // The editor went away meanwhile: nothing is left to tell.
    if (!self)
        co_return;
    saving_ = false;
    setProgress(QString());
    changed();
    // Looked up only now, as the context may have gone during the wait; without a messenger the
    // outcome is not shown, but the editor still closes after a success.
    widgets::SnackBarMessenger* messenger = widgets::SnackBarMessenger::nearest(context_);
    if (!failure.isEmpty()) {
        if (messenger)
            messenger->showSnackBar({.message = label("failed") + failure, .error = true});
        // A failure leaves the editor open with its text and lists untouched, so the author can
        // save again.
        co_return;
    }
    if (messenger)
        messenger->showSnackBar({.message = label("saved"), .background = kSuccessGreen});
    Q_EMIT closeRequested();
}

} // namespace tessaly::features::social

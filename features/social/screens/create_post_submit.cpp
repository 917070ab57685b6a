/*
 * Checks and publishes the composed post in two stages. submit() turns away a second run or a post
 * with nothing in it, settles the text and the first status line, then starts the coroutine
 * runSubmit(), which uploads the attachments, creates the post and reports the outcome.
 * submitting_ is set before the coroutine starts and cleared on success and failure alike, so one
 * attempt runs at a time.
 */
#include "features/social/screens/create_post_controller.h"

#include "core/social/feed/feed_notifier.h"
#include "core/services/guarded_zone.h"
#include "features/social/utils/post_attachment_uploads.h"
#include "features/social/utils/social_attachment_upload.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

void CreatePostController::submit()
{
    if (submitting_)
        return;
    QString text = text_.trimmed();
    if (!canSubmit()) {
        showSnackBar(label("nothingToPost"));
        return;
    }
    // Typed text wins; only an empty one is replaced, with the poll tried before the event. With
    // pictures alone the text stays empty.
    if (text.isEmpty() && poll_)
        text = u"📊 Khảo sát ý kiến: "_s + poll_->question();
    else if (text.isEmpty() && event_)
        text = u"📅 Sự kiện: "_s + event_->title();
    const int total = attachmentCount();
    submitting_ = true;
    // The first upload is announced before the coroutine reports a step: three attachments in
    // English give "Uploading 1/3...".
    statusText_ = total < 1 ? label("publishing") : label("uploading") + u"1/"_s + QString::number(total) + u"..."_s;
    Q_EMIT changed();
    core::spawn(runSubmit(std::move(text)));
}

QCoro::Task<void> CreatePostController::runSubmit(QString text)
{
    // The controller can be destroyed during a co_await, so its members are touched afterwards
    // only once self is checked.
    QPointer<CreatePostController> self(this);
    // What the post carries is taken now: the fields stay as they are whatever happens.
    core::FeedNotifier::PostOptions options{.eventData = event_,
                                            .feeling = feeling_,
                                            .location = location_,
                                            .mentions = taggedUserIds_,
                                            .pollData = poll_,
                                            .targetGroupName = targetName_,
                                            .targetGroupRoomId = targetRoomId_,
                                            .visibility = visibility_};
    // FRIENDS counts as public for this flag; the exact choice travels in options.visibility.
    const bool isPublic = visibility_ != u"PRIVATE"_s;
    // Fetched before the first wait, so the post is still created when the composer is gone by
    // then.
    core::FeedNotifier& holder = feed();
    // Each attempt uploads every attachment again.
    QList<PostMediaEntry> media = media_;
    QList<SocialIncomingFile> files = files_;
    QString failure;
    try {
        if (!media.isEmpty() || !files.isEmpty()) {
            const auto onStep = [self](int k, int n) {
                if (!self)
                    return;
                self->statusText_ = self->label("uploading") + QString::number(k) + u'/' + QString::number(n) + u"..."_s;
                Q_EMIT self->changed();
            };
            PostAttachmentUploadResult uploaded = co_await uploadPostAttachments(
                std::move(media), std::move(files), &PostAttachmentIntake::isComposerVideo, onStep);
            options.mediaUrls = std::move(uploaded.mediaUrls);
            options.mediaTypes = std::move(uploaded.mediaTypes);
            options.fileAttachments = std::move(uploaded.fileAttachments);
        }
        if (self) {
            statusText_ = label("publishing");
            Q_EMIT changed();
        }
        co_await holder.createPost(std::move(text), isPublic, std::move(options));
    } catch (...) {
        failure = socialFailureText(std::current_exception());
    }
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        submitting_ = false;
        statusText_.clear();
        Q_EMIT changed();
        showSnackBar(label("publishFailed") + failure, Tone::error);
        co_return;
    }
    // Reached only once the post is created; after a failure the stored draft is left alone.
    clearSavedDraft();
    const QString message = targetName_ ? label("publishedWall") + u'"' + *targetName_ + u"\"!"_s
                                        : label("publishedOwn");
    // The opener is preferred because the composer is asked to close right after.
    if (widgets::SnackBarMessenger* messenger = widgets::SnackBarMessenger::nearest(openerView_ ? openerView_.data() : view()))
        messenger->showSnackBar({.message = message, .background = successColor_});
    submitting_ = false;
    statusText_.clear();
    Q_EMIT changed();
    Q_EMIT closeRequested();
}

} // namespace tessaly::features::social

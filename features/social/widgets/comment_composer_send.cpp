/*
 * Sends the draft and works out the names and picture shown around it. submit() marks the send as
 * running and spawns runSend(), which copies the draft, uploads the picture and then hands the
 * comment to the feed. A failed upload or a failed comment leaves the draft in place and shows the
 * reason. The controller may be destroyed during a co_await, so runSend() goes on with its copies
 * and checks self before it touches a member.
 */
#include "features/social/widgets/comment_composer_controller.h"

#include "core/social/feed/feed_action_rules.h"
#include "core/social/feed/feed_notifier.h"
#include "core/matrix/matrix_service.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "features/social/widgets/comment_composer_rules.h"
#include "features/social/widgets/comment_people.h"
#include "features/social/utils/social_attachment_upload.h"

#include <QDateTime>
#include <QPointer>

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

std::optional<core::PostDto> CommentComposerController::post() const
{
    return core::findPost(feed().state().posts, postId_);
}

QString CommentComposerController::postAuthorName() const
{
    const std::optional<core::PostDto> shown = post();
    if (!shown)
        return {};
    const core::PostAuthorDto& author = shown->author();
    // resolveCleanName falls back to this id when the display name is unusable, so the Matrix id
    // is preferred and the plain id stands in when there is none.
    return resolveCleanName(people(), author.matrixId().isEmpty() ? author.id() : author.matrixId(),
                            author.displayName());
}

QString CommentComposerController::ownName() const
{
    const std::optional<core::MatrixProfile> own = feed().backend().cachedCurrentUserProfile();
    // Without a cached profile no stored name is passed, and the name comes from the cache of
    // names or the id until loadOwnProfile() signals a change.
    return resolveCleanName(people(), feed().me(), own ? own->displayName : std::nullopt);
}

QString CommentComposerController::ownAvatarUrl() const
{
    const std::optional<core::MatrixProfile> own = feed().backend().cachedCurrentUserProfile();
    const std::optional<core::PostDto> shown = post();
    // The post's room lets the member's avatar serve as the last source; without a post the room
    // is empty.
    return resolveAvatarUrl(people(), feed().me(), own ? own->avatarUrl : std::nullopt,
                            shown ? shown->roomId().value_or(QString()) : QString())
        .value_or(QString());
}

QCoro::Task<void> CommentComposerController::loadOwnProfile()
{
    QPointer<CommentComposerController> self(this);
    if (feed().me().isEmpty())
        co_return;
    try {
        (void)co_await feed().backend().currentUserProfile();
    } catch (const std::exception& error) {
        core::debugConsole(u"⚠️ Own profile for the comment composer: "_s + QString::fromUtf8(error.what()));
    }
    // Emitted after a failed fetch too, so the view reads again whatever is cached by then.
    if (self)
        Q_EMIT ownProfileChanged();
}

void CommentComposerController::submit()
{
    const QString text = text_.trimmed();
    // Spaces count as no text: "  " alone sends nothing, but with a picture it goes out with an
    // empty text.
    if (sending_ || (text.isEmpty() && !hasImage()))
        return;
    // Set before the coroutine starts, so a second submit() returns above while this one runs.
    sending_ = true;
    Q_EMIT changed();
    core::spawn(runSend(text));
}

QCoro::Task<void> CommentComposerController::runSend(QString text)
{
    // A surface closed meanwhile still has its comment sent; only the surface's own fields are left alone.
    QPointer<CommentComposerController> self(this);
    // What this send carries, fixed now: the user may go on editing meanwhile.
    const QString postId = postId_;
    const QByteArray imageBytes = imageBytes_;
    const QString imageName = imageName_;
    const QString replyId = replyToCommentId_;
    const QString replyName = replyToName_;
    const QStringList mentions = mentionedUserIds_;
    // Taken before the first co_await, because feed() can't be called on a controller that is
    // gone.
    core::FeedNotifier& holder = feed();

    std::optional<QString> imageUrl;
    if (!imageBytes.isEmpty()) {
        const QString name = comment_composer::uploadNameFor(imageName, QDateTime::currentMSecsSinceEpoch());
        QString failure;
        try {
            // The upload can outlast the controller, so the callback holds the guarded pointer and
            // drops late reports.
            std::function<void(double)> progress = [self](double fraction) {
                if (!self)
                    return;
                self->uploadProgress_ = fraction;
                Q_EMIT self->changed();
            };
            const QString uri = co_await uploadSocialFile(imageBytes, name, std::move(progress));
            imageUrl = socialMediaLink(uri);
        } catch (const SocialUploadError& error) {
            failure = error.text();
        }
        if (!failure.isEmpty()) {
            // Nothing goes out; text, picture, reply and mentions stay for another try.
            if (self) {
                uploadProgress_ = -1;
                sending_ = false;
                Q_EMIT changed();
                showSnackBar(sendFailurePrefix_ + failure, Tone::error);
            }
            co_return;
        }
        // Progress returns to -1 while sending_ stays true, since the comment itself is still to
        // go out.
        if (self) {
            uploadProgress_ = -1;
            Q_EMIT changed();
        }
    }

    // The answered thread opens now, so the reply shows in it as soon as the feed has it.
    if (self && !replyId.isEmpty())
        Q_EMIT replyGoingOut(replyId);
    std::exception_ptr failure;
    try {
        std::optional<QString> addressee;
        std::optional<QString> target;
        if (!replyId.isEmpty()) {
            addressee = replyName;
            target = replyId;
        }
        core::FeedNotifier::CommentOptions options{.imageUrl = imageUrl, .mentions = mentions};
        co_await holder.addComment(postId, text, std::move(addressee), std::move(target), std::move(options));
    } catch (...) {
        // Kept for below, so one check of self covers both success and failure.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    sending_ = false;
    if (failure) {
        Q_EMIT changed();
        showSnackBar(sendFailurePrefix_ + core::feedActionErrorText(failure), Tone::error);
        co_return;
    }
    // The composer may show another post by now. If "a" was sent and postId_ is "b", the draft
    // stays, and sent() is still emitted.
    if (postId_ == postId)
        clearDraft();
    Q_EMIT sent();
}

} // namespace tessaly::features::social

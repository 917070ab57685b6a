#include "features/social/widgets/comment_composer_controller.h"

#include "core/feed/feed_action_rules.h"
#include "core/feed/feed_notifier.h"
#include "core/matrix/matrix_service.h"
#include "core/matrix/matrix_social_service/matrix_social_service.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/display_name_sanitizer.h"
#include "features/social/widgets/comment_composer_rules.h"
#include "features/social/widgets/comment_image_upload.h"

#include <QDateTime>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

namespace {

// A stored name unless it is a placeholder or raw, then the cached one,
// then the id's local part.
QString cleanName(const QString& userId, const std::optional<QString>& stored)
{
    const QString name = stored.value_or(QString()).trimmed();
    if (!name.isEmpty() && name != u"Tôi"_s && name != u"Thành viên"_s
        && !core::DisplayNameSanitizer::isRawOrInvalid(name))
        return name;
    if (const std::optional<QString> cached = core::MatrixSocialService::instance().getCachedDisplayName(userId))
        return *cached;
    return core::DisplayNameSanitizer::cleanMatrixId(userId, u"Thành viên"_s);
}

// The root of the comment's thread; a loop of parents stops at the first repeated id.
QString rootOf(const QList<core::PostComment>& comments, QString id)
{
    QSet<QString> seen;
    while (!seen.contains(id)) {
        seen.insert(id);
        const auto found = std::find_if(comments.begin(), comments.end(),
                                        [&id](const core::PostComment& comment) { return comment.id() == id; });
        if (found == comments.end() || !found->replyToCommentId() || found->replyToCommentId()->isEmpty())
            return id;
        id = *found->replyToCommentId();
    }
    return id;
}

} // namespace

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
    return cleanName(author.matrixId().isEmpty() ? author.id() : author.matrixId(), author.displayName());
}

QString CommentComposerController::ownName() const
{
    const std::optional<core::MatrixProfile> own = core::MatrixService::instance().cachedCurrentUserProfile();
    return cleanName(core::MatrixService::instance().userId().value_or(QString()), own ? own->displayName : std::nullopt);
}

QString CommentComposerController::ownAvatarUrl() const
{
    const std::optional<core::MatrixProfile> own = core::MatrixService::instance().cachedCurrentUserProfile();
    return own ? own->avatarUrl.value_or(QString()) : QString();
}

QCoro::Task<void> CommentComposerController::loadOwnProfile()
{
    QPointer<CommentComposerController> self(this);
    if (!core::MatrixService::instance().isLoggedIn())
        co_return;
    try {
        (void)co_await core::MatrixService::instance().getCurrentUserProfile();
    } catch (const std::exception& error) {
        core::debugConsole(u"⚠️ Own profile for the comment composer: "_s + QString::fromUtf8(error.what()));
    }
    if (self)
        Q_EMIT ownProfileChanged();
}

void CommentComposerController::submit()
{
    const QString text = text_.trimmed();
    if (sending_ || (text.isEmpty() && !hasImage()))
        return;
    sending_ = true;
    Q_EMIT changed();
    core::spawn(runSend(text));
}

QCoro::Task<void> CommentComposerController::runSend(QString text)
{
    QPointer<CommentComposerController> self(this);
    // What this send carries, fixed now: the user may go on editing meanwhile.
    const QString postId = postId_;
    const QByteArray imageBytes = imageBytes_;
    const QString imageName = imageName_;
    const QString replyId = replyToCommentId_;
    const QString replyName = replyToName_;
    const QStringList mentions = mentionedUserIds_;
    core::FeedNotifier& holder = feed();

    std::optional<QString> imageUrl;
    if (!imageBytes.isEmpty()) {
        const QString name = comment_composer::uploadNameFor(imageName, QDateTime::currentMSecsSinceEpoch());
        QString failure;
        try {
            // Named before the waits: GCC 12 destroys temporaries of a co_await expression twice.
            std::function<void(double)> progress = [self](double fraction) {
                if (!self)
                    return;
                self->uploadProgress_ = fraction;
                Q_EMIT self->changed();
            };
            const QString uri = co_await uploadCommentImage(imageBytes, name, std::move(progress));
            imageUrl = core::MatrixService::instance().mxcToHttpUrl(uri);
        } catch (const CommentImageUploadError& error) {
            failure = error.text();
        }
        if (!self)
            co_return;
        uploadProgress_ = -1;
        if (!failure.isEmpty()) {
            // Nothing goes out; text, picture, reply and mentions stay for another try.
            sending_ = false;
            Q_EMIT changed();
            showSnackBar(sendFailurePrefix_ + failure, Tone::error);
            co_return;
        }
        Q_EMIT changed();
    }

    if (!replyId.isEmpty()) {
        const QString root = rootOf(holder.state().commentsByPost.value(postId), replyId);
        if (!expandedRootIds_.contains(root))
            expandedRootIds_.append(root);
    }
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
    if (postId_ == postId)
        clearDraft();
    Q_EMIT sent();
}

} // namespace tessaly::features::social

#include "features/social/widgets/comment_composer_controller.h"

#include "core/feed/feed_notifier.h"
#include "core/media/picked_photo_quality.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/display_name_sanitizer.h"
#include "core/utils/media_extensions.h"
#include "features/social/screens/feed_sheets_gateway.h"
#include "features/social/widgets/comment_composer_rules.h"
#include "features/social/widgets/comment_people.h"
#include "features/social/utils/social_file_utils.h"
#include "platform/state/view_providers.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace tessaly::features::social {

using namespace Qt::StringLiterals;
namespace rules = comment_composer;

namespace {

// A small PNG of the picture as a data URL, so the thumbnail never reads a
// file; empty when the bytes do not decode.
QUrl thumbnailOf(const QByteArray& bytes)
{
    QBuffer source;
    source.setData(bytes);
    QImageReader reader(&source);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid())
        reader.setScaledSize(size.scaled(100, 100, Qt::KeepAspectRatioByExpanding));
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer target(&png);
    target.open(QIODevice::WriteOnly);
    image.save(&target, "PNG");
    return QUrl(u"data:image/png;base64,"_s + QString::fromLatin1(png.toBase64()));
}

QString suggestionName(const core::MatrixProfile& profile)
{
    return core::DisplayNameSanitizer::cleanMatrixId(profile.displayName.value_or(profile.userId),
                                                     u"Thành viên"_s);
}

} // namespace

CommentComposerController::CommentComposerController(QObject* parent)
    : CommentComposerController(*platform::viewProviders(), parent)
{
}

CommentComposerController::CommentComposerController(platform::ProviderContainer& providers, QObject* parent)
    : widgets::PageController(providers, parent)
{
    feedSubscription_ = providers.listen(core::feedProvider, [this](auto&) { Q_EMIT postChanged(); });
}

void CommentComposerController::activate()
{
    if (!postId_.isEmpty())
        core::spawn(feed().fetchCommentsForPost(postId_));
    showOwnProfile();
}

void CommentComposerController::showOwnProfile() { core::spawn(loadOwnProfile()); }

core::FeedNotifier& CommentComposerController::feed() const { return providers().read(core::feedProvider); }

CommentPeople& CommentComposerController::people() const { return providers().read(commentPeopleProvider); }

void CommentComposerController::setPostId(const QString& postId)
{
    if (postId == postId_)
        return;
    const bool another = !postId_.isEmpty();
    postId_ = postId;
    Q_EMIT postChanged();
    // What was written for one post is not another's; a send under way finishes on its own post.
    if (another)
        clearDraft();
}

void CommentComposerController::clearDraft()
{
    mentionedUserIds_.clear();
    replyToCommentId_.clear();
    replyToName_.clear();
    imageBytes_.clear();
    imageName_.clear();
    imagePreview_.clear();
    showEmojiBar_ = false;
    applyEdit(QString(), 0);
    Q_EMIT changed();
}

void CommentComposerController::setRoomIdHint(const QString& roomId)
{
    if (roomId == roomIdHint_)
        return;
    roomIdHint_ = roomId;
    Q_EMIT postChanged();
}

bool CommentComposerController::canSend() const
{
    return !sending_ && (!text_.trimmed().isEmpty() || hasImage());
}

QStringList CommentComposerController::quickEmojis() const { return rules::quickEmojis(); }

QString CommentComposerController::mentionRoomId() const
{
    const std::optional<core::PostDto> shown = post();
    if (shown && shown->groupId() && !shown->groupId()->isEmpty())
        return *shown->groupId();
    if (shown && shown->roomId() && !shown->roomId()->isEmpty())
        return *shown->roomId();
    return roomIdHint_;
}

void CommentComposerController::textEdited(const QString& text, int cursor)
{
    const bool textChanged = text != text_;
    text_ = text;
    cursor_ = cursor;
    const std::optional<rules::MentionTrigger> trigger = rules::mentionTriggerAt(text, cursor);
    if (!trigger) {
        closeMentions();
        if (textChanged)
            Q_EMIT changed();
        return;
    }
    const QString room = mentionRoomId();
    const QList<core::MatrixProfile> found = people().knownColleagues(room, trigger->query);
    mentionQuery_ = trigger->query;
    mentionStart_ = trigger->start;
    mentionSuggestions_.clear();
    for (const core::MatrixProfile& profile : found.mid(0, kMaxSuggestions))
        mentionSuggestions_.append(QVariantMap{{u"userId"_s, profile.userId},
                                               {u"name"_s, suggestionName(profile)},
                                               {u"avatarUrl"_s, profile.avatarUrl.value_or(QString())}});
    Q_EMIT changed();
}

void CommentComposerController::closeMentions()
{
    if (!mentionQuery_ && mentionSuggestions_.isEmpty())
        return;
    mentionQuery_.reset();
    mentionSuggestions_.clear();
    Q_EMIT changed();
}

void CommentComposerController::applyEdit(const QString& text, int cursor)
{
    text_ = text;
    cursor_ = cursor;
    Q_EMIT edited(text, cursor);
    // The field reports the new text back; detection runs on what it then holds.
    textEdited(text, cursor);
}

bool CommentComposerController::keyPressed(int key, int modifiers)
{
    if (!rules::isSendKey(key, Qt::KeyboardModifiers(modifiers)))
        return false;
    submit();
    return true;
}

void CommentComposerController::applyMention(int index)
{
    if (index < 0 || index >= mentionSuggestions_.size())
        return;
    const QVariantMap chosen = mentionSuggestions_.at(index).toMap();
    const std::optional<rules::TextEdit> edit =
        rules::applyMention(text_, mentionStart_, cursor_, chosen.value(u"name"_s).toString());
    if (!edit)
        return;
    const QString userId = chosen.value(u"userId"_s).toString().trimmed();
    if (!userId.isEmpty() && !mentionedUserIds_.contains(userId))
        mentionedUserIds_.append(userId);
    applyEdit(edit->text, edit->cursor);
    closeMentions();
    Q_EMIT changed();
}

void CommentComposerController::insertEmoji(const QString& emoji, int selectionStart, int selectionEnd)
{
    const rules::TextEdit edit = rules::insertText(text_, selectionStart, selectionEnd, emoji);
    applyEdit(edit.text, edit.cursor);
}

void CommentComposerController::appendMentionSign()
{
    const rules::TextEdit edit = rules::appendMentionSign(text_);
    applyEdit(edit.text, edit.cursor);
    Q_EMIT focusRequested();
}

void CommentComposerController::toggleEmojiBar()
{
    showEmojiBar_ = !showEmojiBar_;
    Q_EMIT changed();
}

void CommentComposerController::setReplyTarget(const QString& commentId, const QString& authorName)
{
    replyToCommentId_ = commentId;
    replyToName_ = authorName;
    Q_EMIT changed();
    Q_EMIT focusRequested();
}

void CommentComposerController::clearReplyTarget()
{
    replyToCommentId_.clear();
    replyToName_.clear();
    Q_EMIT changed();
}

void CommentComposerController::pickImage()
{
    std::optional<PickedMedia> chosen;
    try {
        chosen = FeedSheetsGateway::instance().pickFile(pickImageTitle_, core::mediaExtensions(core::MediaExtensionKind::image));
    } catch (const std::exception& error) {
        core::debugConsole(u"Error picking image for comment: "_s + QString::fromUtf8(error.what()));
        return;
    }
    if (!chosen)
        return;
    QFile file(chosen->path);
    if (!file.open(QIODevice::ReadOnly)) {
        core::debugConsole(u"Error picking image for comment: "_s + file.errorString());
        return;
    }
    QByteArray bytes = file.readAll();
    // A photo goes as the gallery picker gives it at the comment's quality; other pictures as they are.
    if (const std::optional<QByteArray> jpeg = core::jpegAtPickQuality(bytes, kPickQuality))
        bytes = *jpeg;
    attachImage(bytes, chosen->name.isEmpty() ? QFileInfo(chosen->path).fileName() : chosen->name);
}

void CommentComposerController::attachImage(const QByteArray& bytes, const QString& fileName)
{
    if (bytes.isEmpty())
        return;
    imageBytes_ = bytes;
    imageName_ = fileName;
    imagePreview_ = thumbnailOf(bytes);
    Q_EMIT changed();
    Q_EMIT focusRequested();
}

void CommentComposerController::receiveFiles(const QVariantList& files)
{
    for (const QVariant& entry : files) {
        const SocialIncomingFile file = entry.value<SocialIncomingFile>();
        if (file.kind() == SocialAttachmentKind::image && !file.bytes().isEmpty()) {
            attachImage(file.bytes(), file.name());
            return;
        }
    }
}

void CommentComposerController::removeImage()
{
    imageBytes_.clear();
    imageName_.clear();
    imagePreview_.clear();
    Q_EMIT changed();
}

} // namespace tessaly::features::social

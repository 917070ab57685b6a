/*
 * Holds the draft of a comment: its text and cursor, the mentioned users, the reply target and one
 * attached picture. Text that changes from this side goes through applyEdit, which sends it to the
 * field with edited; typing comes in through textEdited, and both ways end in the mention
 * detection. Pictures from the picker or from received files meet in attachImage. activate loads
 * the comments and the user's own profile, after a frame when there is a window, and feed changes
 * are passed on as postChanged.
 */
#include "features/social/widgets/comment_composer_controller.h"

#include "core/social/feed/feed_notifier.h"
#include "core/media/picked_photo_quality.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/media_extensions.h"
#include "features/social/screens/feed_sheets_gateway.h"
#include "features/social/widgets/comment_composer_rules.h"
#include "features/social/widgets/comment_people.h"
#include "features/social/utils/social_attachment_upload.h"
#include "features/social/utils/social_file_utils.h"
#include "platform/state/view_providers.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QQuickWindow>

#include <memory>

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
    // Scaling is set before decoding: 4000 × 3000 becomes 133 × 100, so both sides cover at least
    // 100. Without a known size the picture is read in full.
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

} // namespace

CommentComposerController::CommentComposerController(QObject* parent)
    : CommentComposerController(*platform::viewProviders(), parent)
{
}

CommentComposerController::CommentComposerController(platform::ProviderContainer& providers, QObject* parent)
    : widgets::PageController(providers, parent)
{
    // Fires for each change of the feed, whether or not it touches this post.
    feedSubscription_ = providers.listen(core::feedProvider, [this](auto&) { Q_EMIT postChanged(); });
}

void CommentComposerController::activate()
{
    // The fetch may read and merge stored history on this thread: the sheet's first frame goes out first.
    QQuickWindow* window = view() ? view()->window() : nullptr;
    if (!window) {
        startLoading();
        return;
    }
    // The lambda is made before connect returns, so it shares the connection through a pointer
    // that is filled in afterwards.
    const auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(
        window, &QQuickWindow::frameSwapped, this,
        [this, once] {
            // Queued, because frameSwapped can come from the render thread and this must run on
            // the controller's own.
            disconnect(*once);
            startLoading();
        },
        Qt::QueuedConnection);
    // Asks for a frame even when nothing needs repainting, as otherwise frameSwapped might not
    // come.
    window->update();
}

void CommentComposerController::startLoading()
{
    // Without a post there is nothing to fetch, but the user's own profile is loaded all the same.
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
    // The first id set leaves the draft alone; only a change away from an earlier post clears it.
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
    // With the cursor at 0 no mention can be found, so this also closes an open suggestion list.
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
    // A picture alone is enough; text of white space alone is not.
    return !sending_ && (!text_.trimmed().isEmpty() || hasImage());
}

QStringList CommentComposerController::quickEmojis() const { return rules::quickEmojis(); }

QString CommentComposerController::mentionRoomId() const
{
    // The group comes first, then the post's room, then the hint; an empty id counts as missing at
    // each step.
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
    const QString room = mentionRoomId();
    // follow calls the lookup before it returns, so capturing room by reference holds. It also
    // reports true when just the cursor moved within a mention, so changed may come without new
    // text.
    const bool listChanged = mentions_.follow(
        text, cursor, [&](const QString& query) { return people().knownColleagues(room, query); }, kMaxSuggestions);
    if (listChanged || textChanged)
        Q_EMIT changed();
}

void CommentComposerController::closeMentions()
{
    if (mentions_.close())
        Q_EMIT changed();
}

void CommentComposerController::applyEdit(const QString& text, int cursor)
{
    // Set before the signal, so a slot that reads back at once sees the new text and cursor.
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
    const std::optional<mentions::MentionSuggestions::Choice> choice = mentions_.choose(index, text_, cursor_);
    if (!choice)
        return;
    // Someone mentioned twice is listed once, and an entry without an id still inserts its name.
    if (!choice->userId.isEmpty() && !mentionedUserIds_.contains(choice->userId))
        mentionedUserIds_.append(choice->userId);
    applyEdit(choice->edit.text, choice->edit.cursor);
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
    // Detection runs on the new text through applyEdit, so the added sign can open the suggestions
    // at once.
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
    // No choice and a failed picker both leave the draft as it was; only the failure is logged.
    try {
        chosen = FeedSheetsGateway::instance().pickFile(pickImageTitle_, core::mediaExtensions(core::MediaExtensionKind::image));
    } catch (const std::exception& error) {
        core::debugConsole(u"Error picking image for comment: "_s + QString::fromUtf8(error.what()));
        return;
    }
    if (!chosen)
        return;
    const QString name = chosen->name.isEmpty() ? QFileInfo(chosen->path).fileName() : chosen->name;
    // By its size alone: a picture too large is not read.
    if (socialFileTooLarge(QFileInfo(chosen->path).size())) {
        showSnackBar(socialUploadRefusalText(name), Tone::error);
        return;
    }
    QFile file(chosen->path);
    if (!file.open(QIODevice::ReadOnly)) {
        core::debugConsole(u"Error picking image for comment: "_s + file.errorString());
        return;
    }
    QByteArray bytes = file.readAll();
    // A photo goes as the gallery picker gives it at the comment's quality; other pictures as they are.
    if (const std::optional<QByteArray> jpeg = core::jpegAtPickQuality(bytes, kPickQuality))
        bytes = *jpeg;
    attachImage(bytes, name);
}

void CommentComposerController::attachImage(const QByteArray& bytes, const QString& fileName)
{
    // Empty bytes keep the picture already attached; others replace it. Bytes that do not decode
    // are attached too, just without a preview.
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
    // The first usable picture wins, since the draft holds one: of a document and two photos, the
    // first photo is attached and the rest is ignored.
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
    // Bytes, name and preview belong together and are cleared as one.
    imageBytes_.clear();
    imageName_.clear();
    imagePreview_.clear();
    Q_EMIT changed();
}

} // namespace tessaly::features::social

/*
 * Holds what the user prepares as a reply in the open thread: text, quote and one picked image.
 * The pane calls bindDraft as its state changes, which ties the text to a stored draft for the
 * room and root, and reset when the thread is left. Work that finishes later, such as a pick,
 * compares room, root, generation and login with those at its start before it touches any member.
 * The pane is read through the functions in Pane, so each check sees its present state.
 */
#include "features/home/right_pane/pane_thread_composer.h"

#include "core/matrix/matrix_service.h"
#include "core/providers/session_providers.h"
#include "core/utils/media_extensions.h"
#include "features/chat/attachments/chat_attachment_controller.h"
#include "features/chat/composer/bind_composer_draft.h"
#include "features/chat/composer/composer_draft_session.h"
#include "platform/plugins/file_selector_plugin.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>

namespace tessaly::features::chat {
namespace {

// The host's open dialog, one picture.
QCoro::Task<std::optional<PaneThreadComposer::PickedFile>> pickFromGallery()
{
    // An error thrown here surfaces at the co_await in pick, which turns it into a snack bar.
    plugins::FileSelectorPlugin* files = ChatAttachmentController::filePicker();
    if (!files)
        throw std::runtime_error("Không có trình chọn tệp");
    const QStringList paths =
        files->openFiles(QStringLiteral("Chọn hình ảnh"),
                         {{QStringLiteral("Hình ảnh"), core::mediaExtensions(core::MediaExtensionKind::image)}}, false);
    if (paths.isEmpty())
        co_return std::nullopt;
    co_return PaneThreadComposer::PickedFile{paths.first(), QFileInfo(paths.first()).fileName()};
}

} // namespace

PaneThreadComposer::PaneThreadComposer(platform::ProviderContainer& providers, Pane pane, QObject* parent)
    : QObject(parent), providers_(providers), pane_(std::move(pane))
{
    // The counter moves with each change the controller reports, including text set by code such
    // as appendEmoji or reset.
    connect(&text_, &TextEditingController::changed, this, [this] {
        ++edits_;
        Q_EMIT textChanged();
    });
}

PaneThreadComposer::~PaneThreadComposer()
{
    if (draft_)
        draft_->dispose();
}

void PaneThreadComposer::setText(const QString& text)
{
    // An equal text is not written back, so a field that echoes its own value through the binding
    // does not count as an edit.
    if (text != text_.text())
        text_.setText(text);
}

QVariantMap PaneThreadComposer::replyTarget() const
{
    if (!replyTarget_)
        return {};
    return {{QStringLiteral("eventId"), replyTarget_->eventId},
            {QStringLiteral("senderName"), replyTarget_->senderName},
            {QStringLiteral("text"), replyTarget_->body.isEmpty() ? QStringLiteral("[Phương tiện]") : replyTarget_->body}};
}

QString PaneThreadComposer::imageSource() const
{
    if (!imageBytes_)
        return {};
    // The type is read from the bytes, not from the file name, so a PNG named photo.jpg still gets
    // image/png in its data URL.
    const QString mime = QMimeDatabase().mimeTypeForData(*imageBytes_).name();
    return QStringLiteral("data:") + mime + QStringLiteral(";base64,") + QString::fromLatin1(imageBytes_->toBase64());
}

std::optional<core::MediaSendIntent> PaneThreadComposer::captureIntent(const QString& roomId) const
{
    core::MatrixService* session = providers_.read(core::matrixServiceProvider).value();
    if (!session)
        return std::nullopt;
    return core::MediaSendIntent::capture(*session, session->userId(), roomId);
}

bool PaneThreadComposer::intentIsCurrent(const core::MediaSendIntent& intent) const
{
    core::MatrixService* session = providers_.read(core::matrixServiceProvider).value();
    return session && intent.isCurrent(*session, session->userId());
}

void PaneThreadComposer::bindDraft()
{
    const QString room = pane_.threadRoomId();
    const QString root = pane_.threadRootId();
    // While the pane moves between rooms, the thread's room can differ from the pane's; no draft
    // is bound until the two agree.
    if (room.isEmpty() || root.isEmpty() || room != pane_.roomId())
        return;
    // This runs on every change of the pane, so a live draft of the same thread must be kept; a
    // draft that is no longer active is replaced.
    if (draft_ && draftRoomId_ == room && draftRootId_ == root && draft_->isActive())
        return;
    if (draft_) {
        draft_->dispose();
        draft_.reset();
    }
    draftRoomId_ = room;
    draftRootId_ = root;
    core::MatrixService* matrix = providers_.read(core::matrixServiceProvider).value();
    // Without a session draft_ stays null, so the next call gets past the check above and tries
    // again.
    if (!matrix)
        return;
    QPointer<PaneThreadComposer> self(this);
    draft_ = bindComposerDraft(
        text_, [self] { return !self.isNull(); },
        [self, room, root] {
            // The draft counts as on view only while the pane still shows the room and root it was
            // bound for; both were copied at binding time.
            return self && self->pane_.roomId() == room && self->pane_.threadRootId() == root;
        },
        [self] { return self ? self->pane_.timeline() : std::vector<core::TimelineMessage>(); },
        [self](std::optional<core::TimelineMessage> message) {
            if (!self)
                return;
            self->replyTarget_ = std::move(message);
            Q_EMIT self->changed();
        },
        room, *matrix, root);
}

void PaneThreadComposer::reset()
{
    // The draft goes first, while text_ still holds what it has to save.
    if (draft_) {
        // Saves what is pending before it lets go.
        draft_->dispose();
        draft_.reset();
    }
    draftRoomId_.clear();
    draftRootId_.clear();
    // A pick still waiting for its dialog remembers the old number, so its result is dropped even
    // if the same thread is opened again.
    ++generation_;
    text_.setText(QString());
    replyTarget_.reset();
    imageBytes_.reset();
    imageIntent_.reset();
    imageName_.clear();
    imageRoomId_.clear();
    sending_ = false;
    Q_EMIT changed();
}

void PaneThreadComposer::setReply(const QString& eventId)
{
    // When the message is not accepted as a quote, neither signal goes out and the focus stays
    // where it is.
    if (!quoteInDraft(draft_.get(), pane_.findMessage(eventId), replyTarget_))
        return;
    Q_EMIT changed();
    Q_EMIT focusRequested();
}

void PaneThreadComposer::clearReply()
{
    unquoteInDraft(draft_.get(), replyTarget_);
    Q_EMIT changed();
}

void PaneThreadComposer::clearImage()
{
    imageBytes_.reset();
    imageIntent_.reset();
    imageName_.clear();
    Q_EMIT changed();
}

void PaneThreadComposer::appendEmoji(const QString& emoji)
{
    text_.setText(text_.text() + emoji);
}

bool PaneThreadComposer::handleKey(int key, int modifiers, bool composing)
{
    // During input method composition, Enter and Escape belong to the composition, so the composer
    // leaves them alone.
    if (composing)
        return false;
    const auto held = Qt::KeyboardModifiers(modifiers);
    // Only Shift, Control and Alt hold the send back. Enter on the number pad carries the keypad
    // modifier and still sends.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        !(held & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        send();
        return true;
    }
    if (key != Qt::Key_Escape)
        return false;
    // Escape takes off one thing at a time: the image first, the quote on the next press. With
    // neither left it returns false and the key is free for others.
    if (imageBytes_) {
        clearImage();
        return true;
    }
    if (replyTarget_) {
        clearReply();
        return true;
    }
    return false;
}

void PaneThreadComposer::pickImage()
{
    pick(picker_ ? picker_ : ImagePicker(pickFromGallery));
}

// The picker is taken by value so that the coroutine owns the function, with its captures, while
// the dialog is open.
QCoro::Task<void> PaneThreadComposer::pick(ImagePicker picker)
{
    QPointer<PaneThreadComposer> self(this);
    const QString room = pane_.roomId();
    const QString root = pane_.threadRootId();
    const int generation = generation_;
    const std::optional<core::MediaSendIntent> intent = captureIntent(room);
    // With generation 3 at the start, one reset makes it 4 and the pick no longer counts. Testing
    // self first keeps the other checks off a destroyed composer.
    const auto current = [self, room, root, generation, intent] {
        return self && intent && self->pane_.roomId() == room && self->pane_.threadRootId() == root &&
               self->generation_ == generation && self->intentIsCurrent(*intent);
    };
    try {
        std::optional<PickedFile> file = co_await picker();
        if (!file || !current())
            co_return;
        QFile source(file->path);
        if (!source.open(QIODevice::ReadOnly))
            throw std::runtime_error(source.errorString().toStdString());
        const QByteArray bytes = source.readAll();
        if (!current())
            co_return;
        // The members are set only after the whole file was read, so a failed pick leaves an
        // earlier image in place.
        self->imageRoomId_ = room;
        self->imageIntent_ = intent;
        self->imageBytes_ = bytes;
        self->imageName_ = file->name.isEmpty() ? QStringLiteral("thread_image_") +
                                                      QString::number(QDateTime::currentMSecsSinceEpoch()) +
                                                      QStringLiteral(".jpg")
                                                : file->name;
        Q_EMIT self->changed();
    } catch (const std::exception&) {
        if (current())
            Q_EMIT self->snackBar(QStringLiteral("Lỗi chọn hình: ") + widgets::shownError(std::current_exception()),
                                  4000);
    }
}

} // namespace tessaly::features::chat

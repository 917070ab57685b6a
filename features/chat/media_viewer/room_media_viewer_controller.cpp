/*
 * Serves a room's media to QML as list rows and carries out what the user does with an item.
 * start() builds a RoomMediaRepository and copies its list into items_; its changed signal then
 * leads to onRepoUpdated, which takes a fresh copy. Moving the current index asks the repository
 * for older history. Turns and failures are keyed by event id, so they stay with an item when rows
 * shift. Copying, sharing and opening run as coroutines that hold a copy of the message and a
 * QPointer to the controller, tested after the wait.
 */
#include "features/chat/media_viewer/room_media_viewer_controller.h"

#include "core/media/external_open.h"
#include "core/media/media_mime_resolver.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/media/cache/local_media_cache_service.h"
#include "core/services/guarded_zone.h"
#include "features/chat/media_viewer/chat_media_files.h"
#include "features/chat/media_viewer/room_media_repository.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tessaly::features::chat {
namespace {

using core::MessageType;
using core::TimelineMessage;

const QString kUnknown = QStringLiteral("Không rõ");

// Narrower than isVideo: the MIME type is not looked at. Default file names and MIME types below
// go by this test.
bool isVideoType(const TimelineMessage& message)
{
    return message.type == MessageType::video;
}

// An empty array counts as a miss, so a value returned here has at least one byte.
std::optional<QByteArray> memoryBytes(const QString& eventId)
{
    std::optional<QByteArray> bytes = core::LocalMediaCacheService::instance().getMemoryMedia(eventId);
    return bytes && !bytes->isEmpty() ? bytes : std::nullopt;
}

// Memory first, then the room service while one exists.
QCoro::Task<std::optional<QByteArray>> itemBytes(QString roomId, TimelineMessage message)
{
    // The parameters are taken by value because this coroutine can outlive the caller's variables
    // while it waits for the fetch.
    if (std::optional<QByteArray> held = memoryBytes(message.eventId))
        co_return held;
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    if (!rooms)
        co_return std::nullopt;
    std::optional<QByteArray> bytes;
    try {
        bytes = co_await rooms->getMediaBytes(roomId, message);
    } catch (const std::exception&) {
        // None: the caller says so.
    }
    co_return bytes && !bytes->isEmpty() ? bytes : std::nullopt;
}

} // namespace

RoomMediaViewerController::RoomMediaViewerController(QObject* parent) : QAbstractListModel(parent) {}

RoomMediaViewerController::~RoomMediaViewerController()
{
    // repo_ is null until start() has run, which happens when QML completes the component.
    if (repo_)
        repo_->dispose();
}

bool RoomMediaViewerController::isVideo(const TimelineMessage& message)
{
    return isVideoType(message) || message.mimetype.value_or(QString()).startsWith(QStringLiteral("video/"));
}

bool RoomMediaViewerController::isUnsupported(const TimelineMessage& message)
{
    // Lower case first, so "SCAN.RAW" and "scan.raw" give the same answer. Without a filename
    // nameOf falls back to the body, so a body ending in ".bin" counts too.
    const QString mime = message.mimetype.value_or(QString()).toLower();
    const QString name = nameOf(message).toLower();
    return mime.contains(QStringLiteral("unknown")) || mime.contains(QStringLiteral("raw"))
           || mime.endsWith(QStringLiteral(".raw")) || name.endsWith(QStringLiteral(".raw"))
           || name.endsWith(QStringLiteral(".bin"));
}

QString RoomMediaViewerController::nameOf(const TimelineMessage& message)
{
    return message.filename.value_or(message.body);
}

QString RoomMediaViewerController::sizeText(std::optional<qint64> size)
{
    // A missing, zero or negative size is shown as unknown rather than as "0.0 KB".
    if (!size || *size <= 0)
        return kUnknown;
    // 1572864 bytes are 1536 KB, more than 1024, so they read "1.50 MB". 1048576 bytes are exactly
    // 1024 KB, which is not more, so they stay "1024.0 KB".
    const double kb = double(*size) / 1024.0;
    if (kb > 1024.0)
        return QString::number(kb / 1024.0, 'f', 2) + QStringLiteral(" MB");
    return QString::number(kb, 'f', 1) + QStringLiteral(" KB");
}

void RoomMediaViewerController::setRoomId(const QString& roomId)
{
    if (roomId_ == roomId)
        return;
    roomId_ = roomId;
    // Sent before the restart below, so a directly connected handler still finds the old rows and
    // index.
    Q_EMIT roomIdChanged();
    // Another room: its own media from the start.
    if (started_) {
        // start() returns at once while started_ is set, so the flag has to fall first. Before the
        // component is complete this block is skipped and the id is just stored for start() to
        // use.
        started_ = false;
        repo_->dispose();
        quarterTurns_.clear();
        failed_.clear();
        start();
    }
}

void RoomMediaViewerController::componentComplete()
{
    // QML has assigned the initial properties by now, so roomId and initialEventId are both known,
    // whatever order they were written in.
    start();
}

void RoomMediaViewerController::start()
{
    if (started_)
        return;
    started_ = true;
    // On a restart this assignment destroys the previous repository, and its connection to this
    // controller goes with it. The service may be null, which leaves the list empty.
    repo_ = std::make_unique<RoomMediaRepository>(roomId_, core::MatrixRoomService::existing());
    connect(repo_.get(), &RoomMediaRepository::changed, this, &RoomMediaViewerController::onRepoUpdated);
    beginResetModel();
    items_ = repo_->mediaMessages();
    endResetModel();
    const int length = int(items_.size());
    // Gives -1 when the event is not in the cached media, for instance because it is older than
    // what has been loaded; the viewer then opens on the newest item.
    int start = repo_->indexOfEvent(initialEventId_);
    if (start < 0)
        start = 0;
    if (length > 0 && start >= length)
        start = length - 1;
    // With an empty list this is 0, which points at no row; itemAt answers that with nothing, so
    // current() is an empty map.
    currentIndex_ = start;
    Q_EMIT countChanged();
    Q_EMIT currentChanged();
    // Opening near the end of the list starts paging now, without waiting for the user to swipe.
    repo_->checkAndLoadMoreIfNeeded(start);
}

// Tells growth at the end from any other change. With A, B held, a new list A, B, C inserts row 2
// and leaves the existing pages alone; N, A, B or a list that lost A resets the model. Ids alone
// are compared, so an item whose content changed still counts as the same row.
void RoomMediaViewerController::onRepoUpdated()
{
    const std::vector<TimelineMessage>& latest = repo_->mediaMessages();
    const size_t held = items_.size();
    // The size test must come first: std::equal reads as many elements from latest as items_ has,
    // and would run past the end of a shorter list.
    const bool appended = latest.size() >= held
                          && std::equal(items_.begin(), items_.end(), latest.begin(),
                                        [](const TimelineMessage& a, const TimelineMessage& b) {
                                            return a.eventId == b.eventId;
                                        });
    if (appended) {
        // Older history: the pages already built stay.
        if (latest.size() > held) {
            // The last row is inclusive: from 2 held to 5 in all, rows 2 to 4 are new. items_ has
            // to change between the begin and end calls, or views would see a row count that
            // contradicts the signals.
            beginInsertRows({}, int(held), int(latest.size()) - 1);
            items_ = latest;
            endInsertRows();
        } else {
            // Same ids in the same order, but the messages under them may have changed, so the
            // copy is still replaced.
            items_ = latest;
        }
        // Refreshes the rows that stayed, in every role, since it is not known which of them
        // changed. With nothing held there is no last row to name.
        if (held > 0)
            Q_EMIT dataChanged(index(0), index(int(held) - 1));
    } else {
        // Something was removed, or a newer item came in at the front, so the old row numbers no
        // longer hold.
        beginResetModel();
        items_ = latest;
        endResetModel();
    }
    // A shorter list pulls the index back to its last row: index 4 with 3 items left becomes 2.
    // For an empty list the index is left as it is.
    if (!items_.empty() && currentIndex_ >= int(items_.size()))
        currentIndex_ = int(items_.size()) - 1;
    Q_EMIT countChanged();
    // Sent even when the index did not move, because current() contains the total: "3 / 20" may
    // now have to read "3 / 35".
    Q_EMIT currentChanged();
}

void RoomMediaViewerController::setCurrentIndex(int index)
{
    // Out-of-range values such as -1 are dropped here, so the index keeps pointing at the last
    // valid choice.
    if (index == currentIndex_ || index < 0 || index >= int(items_.size()))
        return;
    currentIndex_ = index;
    // The lock belonged to the zoomed picture on the page just left; kept, it would block swiping
    // on a page that is not zoomed.
    if (pageLocked_) {
        pageLocked_ = false;
        Q_EMIT pageLockedChanged();
    }
    Q_EMIT currentChanged();
    if (repo_)
        repo_->checkAndLoadMoreIfNeeded(index);
}

// Returns a copy, so the caller's message stays intact when onRepoUpdated replaces items_ later.
std::optional<TimelineMessage> RoomMediaViewerController::itemAt(int index) const
{
    if (index < 0 || index >= int(items_.size()))
        return std::nullopt;
    return items_[size_t(index)];
}

// Searches anew on each call, because a row number noted earlier may be wrong after an update.
int RoomMediaViewerController::rowOf(const QString& eventId) const
{
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].eventId == eventId)
            return int(i);
    }
    return -1;
}

// Does nothing when the event has left the list. Naming the roles lets views refresh just those
// values.
void RoomMediaViewerController::changedRow(const QString& eventId, const QList<int>& roles)
{
    const int row = rowOf(eventId);
    if (row >= 0)
        Q_EMIT dataChanged(index(row), index(row), roles);
}

// A snapshot for the viewer's header, empty without an item. The counter starts at one: index 2 of
// 10 items reads "3 / 10".
QVariantMap RoomMediaViewerController::current() const
{
    const std::optional<TimelineMessage> shown = currentMessage();
    if (!shown)
        return {};
    return {{QStringLiteral("eventId"), shown->eventId},
            {QStringLiteral("senderName"), shown->senderName},
            {QStringLiteral("timeText"), shown->timestamp.toString(QStringLiteral("HH:mm dd/MM/yyyy"))},
            {QStringLiteral("counterText"),
             QString::number(currentIndex_ + 1) + QStringLiteral(" / ") + QString::number(items_.size())},
            {QStringLiteral("isImageType"), shown->type == MessageType::image},
            {QStringLiteral("isVideo"), isVideo(*shown)}};
}

int RoomMediaViewerController::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant RoomMediaViewerController::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, which itemAt turns into no item.
    const std::optional<TimelineMessage> item = itemAt(index.row());
    if (!item)
        return {};
    switch (role) {
    case EventIdRole:
        return item->eventId;
    case NameRole:
        return nameOf(*item);
    case FileNameRole:
        return item->filename.value_or(QString());
    case MimeTypeRole:
        return item->mimetype.value_or(QString());
    case MediaUrlRole:
        return item->mediaUrl.value_or(QString());
    case IsVideoRole:
        return isVideo(*item);
    case IsImageTypeRole:
        return item->type == MessageType::image;
    case IsUnsupportedRole:
        return isUnsupported(*item);
    case QuarterTurnsRole:
        // An item that was never turned gives 0, and the lookup adds no entry.
        return quarterTurns_.value(item->eventId);
    case FailedRole:
        return failed_.contains(item->eventId);
    case InMemoryRole:
        // Asked from the cache at each read and not stored here, so the answer can change without
        // a change in items_; noteLoaded makes views ask again.
        return memoryBytes(item->eventId).has_value();
    default:
        return {};
    }
}

QHash<int, QByteArray> RoomMediaViewerController::roleNames() const
{
    return {{EventIdRole, "eventId"},         {NameRole, "name"},
            {FileNameRole, "fileName"},       {MimeTypeRole, "mimeType"},
            {MediaUrlRole, "mediaUrl"},       {IsVideoRole, "isVideo"},
            {IsImageTypeRole, "isImageType"}, {IsUnsupportedRole, "isUnsupported"},
            {QuarterTurnsRole, "quarterTurns"}, {FailedRole, "failed"},
            {InMemoryRole, "inMemory"}};
}

void RoomMediaViewerController::reportZoom(int index, bool zoomed)
{
    // A report equal to the present lock is dropped too, so pageLockedChanged fires just on real
    // changes.
    if (index != currentIndex_ || zoomed == pageLocked_)
        return;
    pageLocked_ = zoomed;
    Q_EMIT pageLockedChanged();
}

void RoomMediaViewerController::markFailed(const QString& eventId)
{
    if (eventId.isEmpty() || failed_.contains(eventId))
        return;
    failed_.insert(eventId);
    changedRow(eventId, {FailedRole});
}

void RoomMediaViewerController::retry(const QString& eventId)
{
    // remove() tells whether the item was marked, so retrying one that had not failed signals
    // nothing.
    if (failed_.remove(eventId))
        changedRow(eventId, {FailedRole});
}

void RoomMediaViewerController::noteLoaded(const QString& eventId)
{
    // Nothing is stored: the signal alone makes views read InMemoryRole again.
    changedRow(eventId, {InMemoryRole});
}

void RoomMediaViewerController::rotateCurrent()
{
    const std::optional<TimelineMessage> shown = currentMessage();
    if (!shown)
        return;
    // The fourth turn is upright again: 3 + 1 = 4, and 4 % 4 = 0.
    quarterTurns_[shown->eventId] = (quarterTurns_.value(shown->eventId) + 1) % 4;
    changedRow(shown->eventId, {QuarterTurnsRole});
}

void RoomMediaViewerController::copyCurrent()
{
    const std::optional<TimelineMessage> shown = currentMessage();
    if (!shown)
        return;
    if (shown->type != MessageType::image) {
        Q_EMIT toastRequested(QStringLiteral("Chỉ hỗ trợ sao chép hình ảnh"));
        return;
    }
    core::spawn(runCopy(QPointer<RoomMediaViewerController>(this), *shown));
}

QCoro::Task<void> RoomMediaViewerController::runCopy(QPointer<RoomMediaViewerController> self, TimelineMessage message)
{
    // roomId_ is read before the coroutine can suspend. Afterwards the controller may be gone,
    // hence the test that follows.
    const std::optional<QByteArray> bytes = co_await itemBytes(self->roomId_, message);
    if (!self)
        co_return;
    // The bytes serve just to decide between the two toasts; they are not placed on the clipboard.
    if (!bytes) {
        Q_EMIT self->toastRequested(QStringLiteral("Không thể lấy dữ liệu ảnh để sao chép"));
        co_return;
    }
    // The clipboard takes text only: the picture's name.
    QGuiApplication::clipboard()->setText(nameOf(message));
    Q_EMIT self->toastRequested(QStringLiteral("📋 Đã sao chép tên hình ảnh"));
}

void RoomMediaViewerController::downloadCurrent()
{
    if (const std::optional<TimelineMessage> shown = currentMessage())
        download(*shown);
}

// Also the way out for runOpen and confirmOpen when an item cannot be opened. Without a filename
// the event id goes into the name, so two unnamed items get different names.
void RoomMediaViewerController::download(const TimelineMessage& message)
{
    const QString name = message.filename.value_or(
        isVideoType(message) ? QStringLiteral("video_") + message.eventId + QStringLiteral(".mp4")
                             : QStringLiteral("image_") + message.eventId + QStringLiteral(".jpg"));
    ChatMediaFiles::save(view_, message.eventId, name, message.mediaUrl.value_or(QString()), roomId_,
                         message.mimetype);
}

void RoomMediaViewerController::shareCurrent()
{
    if (const std::optional<TimelineMessage> shown = currentMessage())
        core::spawn(runShare(QPointer<RoomMediaViewerController>(this), *shown));
}

QCoro::Task<void> RoomMediaViewerController::runShare(QPointer<RoomMediaViewerController> self,
                                                      TimelineMessage message)
{
    const bool video = isVideoType(message);
    const QString name = message.filename.value_or(video ? QStringLiteral("video.mp4") : QStringLiteral("image.jpg"));
    const QString mime = message.mimetype.value_or(video ? QStringLiteral("video/mp4") : QStringLiteral("image/jpeg"));
    ChatMediaFiles::tell(self->view_, QStringLiteral("Đang chuẩn bị tệp để chia sẻ..."), 2000);
    const MediaShareOutcome outcome = co_await ChatMediaFiles::shareEvent(message.eventId, name, self->roomId_, mime);
    // Speaks up just when no file could be prepared.
    if (self && !outcome.prepared)
        ChatMediaFiles::tell(self->view_, QStringLiteral("Không thể chia sẻ tệp media này."), 4000);
}

QVariantMap RoomMediaViewerController::aiRequestForCurrent() const
{
    const std::optional<TimelineMessage> shown = currentMessage();
    if (!shown)
        return {};
    const bool video = isVideoType(*shown);
    const QString name = shown->filename.value_or(video ? QStringLiteral("video.mp4") : QStringLiteral("image.jpg"));
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    // Empty without a service or when the room is not found. "encrypted" is true just when the
    // room is found and has an m.room.encryption state.
    const auto room = rooms ? rooms->getRoomById(roomId_) : std::nullopt;
    return {{QStringLiteral("eventId"), shown->eventId},
            {QStringLiteral("fileName"), name},
            {QStringLiteral("encrypted"), room && room->state("m.room.encryption").has_value()},
            {QStringLiteral("mimeType"),
             core::MediaMimeResolver::resolve(name, video ? QStringLiteral("video/mp4") : QStringLiteral("image/jpeg"))}};
}

QVariantList RoomMediaViewerController::infoRows() const
{
    const std::optional<TimelineMessage> shown = currentMessage();
    if (!shown)
        return {};
    // Both sides are needed; one alone is shown as unknown.
    const QString dimensions = shown->width && shown->height
                                   ? QString::number(*shown->width) + QStringLiteral(" × ") + QString::number(*shown->height)
                                   : kUnknown;
    const QString type = shown->mimetype.value_or(isVideoType(*shown) ? QStringLiteral("Video")
                                                                       : QStringLiteral("Hình ảnh"));
    // The labels are UTF-8 literals, so they must be decoded as such to keep their Vietnamese
    // letters.
    const auto row = [](const char* label, const QString& value) {
        return QVariantMap{{QStringLiteral("label"), QString::fromUtf8(label)}, {QStringLiteral("value"), value}};
    };
    return {row("Tên tệp:", nameOf(*shown)),
            row("Loại media:", type),
            row("Kích thước ảnh/video:", dimensions),
            row("Dung lượng:", sizeText(shown->size)),
            row("Người gửi:", shown->senderName + QStringLiteral(" (") + shown->senderId + u')'),
            row("Thời gian:", shown->timestamp.toString(QStringLiteral("HH:mm:ss - dd/MM/yyyy"))),
            row("Mã sự kiện (Event ID):", shown->eventId)};
}

void RoomMediaViewerController::openExternally(const QString& eventId)
{
    // An unknown id gives row -1, then no item, so nothing happens.
    if (const std::optional<TimelineMessage> item = itemAt(rowOf(eventId)))
        core::spawn(runOpen(QPointer<RoomMediaViewerController>(this), *item));
}

QCoro::Task<void> RoomMediaViewerController::runOpen(QPointer<RoomMediaViewerController> self, TimelineMessage message)
{
    const std::optional<QByteArray> bytes = co_await itemBytes(self->roomId_, message);
    if (!self)
        co_return;
    // The type is judged from the bytes, not from the name or MIME type the message claims.
    // Missing bytes give no type and so end in the download as well.
    const std::optional<core::OpenableMedia> type = bytes ? core::ExternalOpen::openableType(*bytes) : std::nullopt;
    if (!type) {
        // Not a known picture or film: saved, never run.
        self->download(message);
        co_return;
    }
    // Stored before the signal, because a handler may call confirmOpen right away. A second
    // request before the answer replaces the first.
    self->pendingOpen_ = std::make_pair(message, *bytes);
    Q_EMIT self->openConfirmationRequested(nameOf(message), type->mimeType);
}

void RoomMediaViewerController::confirmOpen(bool confirmed)
{
    // Emptied whatever the answer, so a no also lets go of the bytes and a repeated yes finds
    // nothing to open.
    std::optional<std::pair<TimelineMessage, QByteArray>> pending = std::exchange(pendingOpen_, std::nullopt);
    if (!pending || !confirmed)
        return;
    // If the copy cannot be opened, the item is saved instead.
    if (!core::ExternalOpen::openCopy(pending->second))
        download(pending->first);
}

} // namespace tessaly::features::chat

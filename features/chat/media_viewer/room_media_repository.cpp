/*
 * Keeps a room's pictures and videos as a gallery, newest first. byEventId_ holds the entries and
 * mediaMessages_ is a sorted copy of it, so a merge that changes something must be followed by
 * rebuildSortedList(). Entries come from the cached messages, the timeline stream and loadMore(),
 * and listeners hear of them through changed(). Only one page load runs at a time, and callers
 * arriving meanwhile share its result.
 */
#include "features/chat/media_viewer/room_media_repository.h"

#include "core/rooms/matrix_room_service.h"
#include "core/rooms/timeline_stream.h"
#include "core/services/guarded_zone.h"
#include "core/utils/media_extensions.h"
#include "core/utils/shared_completion.h"

#include <algorithm>

namespace tessaly::features::chat {
namespace {

using core::MessageType;
using core::TimelineMessage;

// Only these three fields count, so a message differing elsewhere does not replace the known
// entry.
bool sameMedia(const TimelineMessage& a, const TimelineMessage& b)
{
    return a.timestamp == b.timestamp && a.mediaUrl == b.mediaUrl && a.thumbnailUrl == b.thumbnailUrl;
}

} // namespace

// Shared by the loading coroutine and its waiters, so the result can be read even after the
// repository is gone.
struct RoomMediaRepository::Load {
    std::shared_ptr<core::SharedCompletion> done = std::make_shared<core::SharedCompletion>();
    bool result = false;
};

RoomMediaRepository::RoomMediaRepository(QString roomId, core::MatrixRoomService* roomService, QObject* parent)
    : QObject(parent), roomId_(std::move(roomId)), roomService_(roomService)
{
    // Without a service the gallery stays empty and loadMore() returns false.
    if (!roomService_) {
        hasMore_ = false;
        return;
    }
    merge(roomService_->getCachedMessages(roomId_));
    rebuildSortedList();
    const QPointer<RoomMediaRepository> self = this;
    subscription_ = roomService_->getTimelineStream(roomId_).listen(
        [self](const core::TimelineMessages& messages) {
            if (self)
                self->onTimelineUpdate(messages);
        },
        [self](const QString&) {
            // An error alters no entry, yet listeners are still told.
            if (self)
                self->notify();
        });
}

RoomMediaRepository::~RoomMediaRepository()
{
    dispose();
}

bool RoomMediaRepository::isMediaMessage(const TimelineMessage& message)
{
    const MessageType type = message.type;
    // These exclusions come first, so an audio message is refused whatever its MIME type or file
    // name says.
    if (message.isRedacted || type == MessageType::poll || message.poll || type == MessageType::audio
        || message.isVoiceMessage || type == MessageType::text || type == MessageType::notice
        || type == MessageType::emote || type == MessageType::location)
        return false;
    if (type == MessageType::image || type == MessageType::video)
        return true;
    const QString mime = message.mimetype.value_or(QString()).toLower();
    if (mime.startsWith(QStringLiteral("image/")) || mime.startsWith(QStringLiteral("video/")))
        return true;
    // Reached by other types, such as a file sent without a MIME type; the body stands in for a
    // missing file name.
    return core::namesPictureOrFilm(message.filename.value_or(message.body));
}

// Adds, replaces or removes entries and tells whether any did change. Entries absent from the
// given messages stay; only a redaction removes one.
bool RoomMediaRepository::merge(const std::vector<TimelineMessage>& messages)
{
    bool changed = false;
    for (const TimelineMessage& message : messages) {
        // Tested before isMediaMessage(), which refuses redacted messages and would leave the old
        // entry in place.
        if (message.isRedacted) {
            if (byEventId_.remove(message.eventId))
                changed = true;
            continue;
        }
        if (!isMediaMessage(message))
            continue;
        const auto known = byEventId_.constFind(message.eventId);
        if (known != byEventId_.constEnd() && sameMedia(*known, message))
            continue;
        byEventId_.insert(message.eventId, message);
        changed = true;
    }
    return changed;
}

void RoomMediaRepository::onTimelineUpdate(const std::vector<TimelineMessage>& messages)
{
    if (disposed_ || !merge(messages))
        return;
    rebuildSortedList();
    notify();
}

void RoomMediaRepository::rebuildSortedList()
{
    std::vector<TimelineMessage> sorted(byEventId_.cbegin(), byEventId_.cend());
    // Messages with equal timestamps keep the order in which byEventId_ yields them.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TimelineMessage& a, const TimelineMessage& b) { return a.timestamp > b.timestamp; });
    mediaMessages_ = std::move(sorted);
}

void RoomMediaRepository::notify()
{
    if (!disposed_)
        Q_EMIT changed();
}

// True means that at least one page arrived without failure, even if it held no media.
QCoro::Task<bool> RoomMediaRepository::loadMore()
{
    if (disposed_)
        co_return false;
    std::shared_ptr<Load> load = inFlight_;
    if (!load) {
        if (!hasMore_)
            co_return false;
        load = std::make_shared<Load>();
        // Set before the load starts, because executeLoadMore() clears it at its end and may get
        // there within the call below.
        inFlight_ = load;
        core::spawn(executeLoadMore(this, load));
    }
    co_await core::SharedCompletion::wait(load->done);
    co_return load->result;
}

QCoro::Task<void> RoomMediaRepository::executeLoadMore(QPointer<RoomMediaRepository> self, std::shared_ptr<Load> load)
{
    self->isLoadingMore_ = true;
    self->notify();
    // Copied out so that the loop can use them without going through self.
    const QPointer<core::MatrixRoomService> rooms = self->roomService_;
    const QString roomId = self->roomId_;
    const qsizetype before = self->byEventId_.size();
    bool paged = false;
    bool failed = false;
    // A page of only text does not end the gallery: the next one may hold media.
    while (rooms) {
        bool pageLoaded = false;
        try {
            pageLoaded = co_await rooms->loadMoreMessages(roomId);
        } catch (const std::exception&) {
            failed = true;
        }
        // self is tested first because the repository may be gone after the wait. A page that
        // arrives too late is not counted.
        if (!self || self->disposed_ || failed || !pageLoaded || !rooms)
            break;
        paged = true;
        self->merge(rooms->getCachedMessages(roomId));
        // With 10 entries before, a page of text leaves 10 and the next is requested; an 11th
        // entry ends the loop, as does the end of the history.
        if (self->byEventId_.size() > before || !rooms->canRequestHistory(roomId))
            break;
    }
    if (self && !self->disposed_) {
        // A failure leaves hasMore_ as it was, so a later call can try again.
        if (!failed && (!rooms || !rooms->canRequestHistory(roomId)))
            self->hasMore_ = false;
        self->rebuildSortedList();
        self->isLoadingMore_ = false;
        // Cleared before the waiters resume, so one that calls loadMore() again starts a new load
        // instead of joining this one.
        self->inFlight_.reset();
        self->notify();
    }
    // Done even when the repository is gone, or the waiters would never resume.
    load->result = paged && !failed;
    load->done->complete();
}

void RoomMediaRepository::checkAndLoadMoreIfNeeded(int index)
{
    // With 20 entries the load starts at index 17, one of the last three. An empty gallery does
    // not start one here.
    if (disposed_ || mediaMessages_.empty() || index < int(mediaMessages_.size()) - 3 || isLoadingMore_ || !hasMore_)
        return;
    core::spawn(loadInBackground(this));
}

QCoro::Task<void> RoomMediaRepository::loadInBackground(QPointer<RoomMediaRepository> self)
{
    const bool paged = co_await self->loadMore();
    Q_UNUSED(paged);
}

// Gives -1 for an unknown event. The position is valid only until the next rebuild, as newer media
// is placed in front.
int RoomMediaRepository::indexOfEvent(const QString& eventId) const
{
    const auto found = std::find_if(mediaMessages_.begin(), mediaMessages_.end(),
                                    [&](const TimelineMessage& message) { return message.eventId == eventId; });
    return found == mediaMessages_.end() ? -1 : int(found - mediaMessages_.begin());
}

// May be called early and again by the destructor. A load still running sees disposed_ after its
// wait and stops.
void RoomMediaRepository::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    subscription_.reset();
}

} // namespace tessaly::features::chat

/*
 * Turns one room's providers and timeline into the rows and facts that a room screen binds to.
 * Nothing is subscribed until the view is complete and has a room id: start() takes up the first
 * room, resetForRoomChange() a later one, and both call subscribe(). Timeline, preference, upload
 * and filter changes run through rebuildRows(), which recomputes visible_ and gives the model new
 * rows. previousMessages_ and visible_ hold the last state, which is how onTimelineState() tells
 * arrivals from known messages.
 */
#include "features/chat/room_shell/chat_detail_controller.h"

#include "core/l10n/app_localizations.h"
#include "core/matrix/matrix_service.h"
#include "core/notifications/in_app_notification_service.h"
#include "core/providers/appearance_settings_provider.h"
#include "core/providers/chat_preferences_provider.h"
#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/people/direct_peer_profile_repository.h"
#include "core/rooms/timeline/timeline_visibility.h"
#include "core/utils/display_name_sanitizer.h"
#include "features/chat/message_actions/hidden_message_store.h"
#include "features/chat/room_shell/room_timeline_visibility.h"
#include "features/chat/room_shell/timeline_list_rows.h"
#include "platform/matrix/matrix_client.h"
#include "platform/state/view_providers.h"

#include <QDebug>
#include <QPointer>
#include <algorithm>

namespace tessaly::features::chat {
namespace {

using core::PendingMediaMessage;
using core::TimelineMessage;

constexpr int kFeedbackMs = 4000;

// An invalid QVariant reaches QML as undefined, so a binding can tell a missing colour from a real
// one.
QVariant colourOrNone(const std::optional<QColor>& colour)
{
    return colour ? QVariant(*colour) : QVariant();
}

} // namespace

ChatDetailController::ChatDetailController(QObject* parent) : ChatDetailController(*platform::viewProviders(), parent) {}

ChatDetailController::ChatDetailController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers), l10n_(core::lookupL10n(QStringLiteral("vi")))
{
    connect(&uploads_, &PendingUploadRows::changed, this, &ChatDetailController::rebuildRows);
}

ChatDetailController::~ChatDetailController()
{
    // A screen that never completed has registered nothing, so there is nothing to undo.
    if (!completed_ || roomId_.isEmpty())
        return;
    opening_.close();
    core::InAppNotificationService::instance().clearActiveRoomId(roomId_);
    // Uses the account the screen started with, because onUserChanged() may have replaced userId_
    // since.
    OpenThreadRegistry::resetAccount(screenUserId_);
    if (core::MatrixRoomService* service = core::MatrixRoomService::existing()) {
        service->clearActiveRoomId(roomId_);
        service->trimTimelinesLru();
    }
    scroll_.saveOffset(roomId_);
}

core::MatrixRoomService* ChatDetailController::rooms() const
{
    return core::MatrixRoomService::existing();
}

core::MatrixService* ChatDetailController::session() const
{
    return providers_.read(core::matrixServiceProvider).value();
}

const core::TimelineState* ChatDetailController::state() const
{
    return notifier_ ? &notifier_->state() : nullptr;
}

void ChatDetailController::componentComplete()
{
    // Set before start(), because subscribe() ends up in onJumpRequest(), which ignores requests
    // while this is false.
    completed_ = true;
    userId_ = providers_.read(core::currentUserIdProvider).value();
    screenUserId_ = userId_.value_or(QString());
    // The room id may come before or after completion; whichever is second calls start(), here or
    // in setRoomId().
    if (!roomId_.isEmpty())
        start();
}

// The view may be given its room only after it was made.
void ChatDetailController::start()
{
    OpenThreadRegistry::activeAccountKey = userId_.value_or(QString());
    core::InAppNotificationService::instance().setActiveRoomId(roomId_);
    if (core::MatrixRoomService* service = rooms())
        service->setActiveRoomId(roomId_);
    hiddenEventIds_.unite(HiddenMessageStore::load(userId_.value_or(QString()), roomId_));
    // Has to come before subscribe(), which can run onTimelineState() at once and so read the
    // scroll state.
    scroll_.enterRoom();
    subscribe();
    composer_.bindDraft();
    openAfterFirstFrame();
}

// Once the room is on screen: it is read, and the opening's work starts.
void ChatDetailController::openAfterFirstFrame()
{
    // A zero timer fires when control is back in the event loop. The captured id guards against a
    // switch in between: going from room A to B before it fires makes A's call return, and B's own
    // timer does the work. Using this as context cancels the call if the controller is destroyed.
    QTimer::singleShot(0, this, [this, room = roomId_] {
        if (roomId_ != room)
            return;
        // The empty list means no particular messages arrived, so the test for thread-only replies
        // in markRead() does not apply.
        markRead({});
        opening_.open(roomId_);
    });
}

void ChatDetailController::setRoomId(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    const QString previous = roomId_;
    roomId_ = roomId;
    Q_EMIT roomIdChanged();
    if (!completed_)
        return;
    // With no earlier room there is nothing to save or close, so this takes the same path as a
    // view completed with its room.
    if (previous.isEmpty()) {
        start();
        return;
    }
    if (core::MatrixRoomService* service = rooms())
        service->clearActiveRoomId(previous);
    // roomId_ already names the new room, so the offset is saved under the previous id, and before
    // resetForRoomChange() calls enterRoom().
    scroll_.saveOffset(previous);
    opening_.close();
    resetForRoomChange();
    openAfterFirstFrame();
}

void ChatDetailController::setEmbedded(bool embedded)
{
    if (embedded == embedded_)
        return;
    embedded_ = embedded;
    routes_.setFramed(embedded);
    Q_EMIT embeddedChanged();
}

QString ChatDetailController::languageCode() const
{
    return l10n_->languageCode();
}

void ChatDetailController::setLanguageCode(const QString& code)
{
    const QString language = core::resolveL10nLanguage(code);
    // Compares the resolved language, so two codes that resolve to the same one cause no rebuild.
    if (language == l10n_->languageCode())
        return;
    l10n_ = core::lookupL10n(language);
    Q_EMIT languageCodeChanged();
    Q_EMIT roomChanged();
    // Row texts are built with l10n(), so a new language needs new rows as well as new bindings.
    rebuildRows();
}

void ChatDetailController::resetForRoomChange()
{
    composer_.reset();
    threads_.dismissNotice();
    jumps_.cancel();
    // Emptied so that the new room's first messages count as a first state: no anchor requests and
    // no count of arrivals.
    previousMessages_.clear();
    scroll_.enterRoom();
    core::MatrixRoomService* service = rooms();
    if (service)
        service->setActiveRoomId(roomId_);
    OpenThreadRegistry::activeAccountKey = userId_.value_or(QString());
    if (service)
        service->trimTimelinesLru();
    subscribe();
    composer_.bindDraft();
}

void ChatDetailController::subscribe()
{
    // The listeners share this one vector, so clearing it drops those of the previous room before
    // the new ones are added.
    subscriptions_.clear();
    auto roomFacts = [this](auto&) { Q_EMIT roomChanged(); };
    subscriptions_.push_back(providers_.listen(core::roomInfoByIdProvider(roomId_), [this](auto& holder) {
        if (const auto& info = holder.value(); info && info->directPeerUserId && !info->isPeerUnavailable()) {
            // The coroutine lambda captures nothing and takes its data as parameters. Parameters
            // are copied into the coroutine frame, while captures would die with the temporary
            // lambda at the first suspension.
            if (core::DirectPeerProfileRepository* repository =
                    providers_.read(core::directPeerProfileRepositoryProvider).value())
                [](core::DirectPeerProfileRepository* profiles, QString userId) -> QCoro::Task<void> {
                    try {
                        co_await profiles->requestVisible(userId);
                    } catch (...) {
                        // The name falls back to the room's title.
                    }
                }(repository, *info->directPeerUserId);
        }
        Q_EMIT roomChanged();
    }));
    subscriptions_.push_back(providers_.listen(core::roomPresentationProvider(roomId_), roomFacts));
    subscriptions_.push_back(providers_.listen(core::directPeerProfileRevisionProvider, roomFacts));
    subscriptions_.push_back(providers_.listen(core::matrixStateProvider, [this](auto&) { onSessionChanged(); }));
    subscriptions_.push_back(providers_.listen(core::currentUserIdProvider, [this](auto&) { onUserChanged(); }));
    subscriptions_.push_back(providers_.listen(core::chatPreferencesProvider, [this](auto&) { rebuildRows(); }));
    subscriptions_.push_back(providers_.listen(core::appearanceSettingsProvider, [this](auto&) {
        rebuildRows();
        Q_EMIT appearanceChanged();
    }));
    subscriptions_.push_back(providers_.listen(core::chatJumpToEventProvider, [this](auto&) { onJumpRequest(); }));
    auto attach = [this](const std::shared_ptr<core::TimelineNotifier>& notifier) {
        // The provider may report the holder that is already attached; returning here keeps a
        // single connection and avoids a needless rebuild.
        if (notifier == notifier_)
            return;
        if (notifier_)
            disconnect(notifier_.get(), nullptr, this, nullptr);
        notifier_ = notifier;
        if (notifier_)
            connect(notifier_.get(), &platform::Observable::changed, this, &ChatDetailController::onTimelineState);
        // Also runs for a null holder, so the rows of the previous one are replaced rather than
        // left standing.
        onTimelineState();
    };
    subscriptions_.push_back(providers_.listen(core::timelineNotifierProvider(roomId_),
                                               [attach](auto& holder) { attach(holder.value()); }));
    attach(providers_.read(core::timelineNotifierProvider(roomId_)).value());
    uploads_.rebind();
    // A jump may have been requested before this room was subscribed, so the provider's current
    // value is checked too.
    onJumpRequest();
    Q_EMIT roomChanged();
    Q_EMIT appearanceChanged();
}

void ChatDetailController::onSessionChanged()
{
    composer_.bindDraft();
    uploads_.bindQueue();
    Q_EMIT roomChanged();
}

// screenUserId_ deliberately stays as it is: the destructor needs the starting account, not the
// current one.
void ChatDetailController::onUserChanged()
{
    userId_ = providers_.read(core::currentUserIdProvider).value();
    jumps_.forget();
    uploads_.bindQueue();
}

void ChatDetailController::onJumpRequest()
{
    auto& request = providers_.read(core::chatJumpToEventProvider);
    const std::optional<core::JumpToEventTarget> target = request.value();
    // A request for another room is left in the provider, where a screen for that room can still
    // find it.
    if (!target || target->roomId != roomId_ || !completed_)
        return;
    if (target->threadRootId)
        threads_.requestUnloaded(*target->threadRootId, target->eventId);
    else
        jumps_.jumpToEvent(target->eventId, target->searchText.value_or(QString()));
    // This may be running inside the provider's own listener, so the request is cleared on a later
    // turn of the event loop. If clearing it leads back here, the missing target ends the call at
    // once.
    QPointer<ChatDetailController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->providers_.read(core::chatJumpToEventProvider).set(std::nullopt);
    });
}

void ChatDetailController::onTimelineState()
{
    const core::TimelineState* current = state();
    // previousMessages_ is left alone here, so after a reload the messages are compared with the
    // last loaded state and known ones do not count as new.
    if (!current || current->messages.empty() || current->isLoading) {
        rebuildRows();
        return;
    }
    QSet<QString> seen;
    for (const TimelineMessage& message : previousMessages_)
        seen.insert(message.eventId);
    std::vector<TimelineMessage> fresh;
    for (const TimelineMessage& message : current->messages)
        if (!seen.contains(message.eventId))
            fresh.push_back(message);
    // Needs the old list, so it runs before previousMessages_ is overwritten below.
    threads_.noteReplies(current->messages, previousMessages_, userId_.value_or(QString()));
    // Taken before rebuildRows() replaces visible_. The list runs newest first, so front() is the
    // newest message shown so far.
    const std::optional<QDateTime> newestBefore =
        visible_.empty() ? std::nullopt : std::optional<QDateTime>(visible_.front().timestamp);
    QSet<QString> freshIds;
    for (const TimelineMessage& message : fresh)
        freshIds.insert(message.eventId);
    const bool firstState = previousMessages_.empty();
    previousMessages_ = current->messages;
    // The two requests must enclose rebuildRows(): the view measures its rows while the old ones
    // are still in place, then restores them against the new ones. At the newest end, or on the
    // first state, there is no position to hold.
    const bool keepAnchor = !firstState && !scroll_.atNewest();
    if (keepAnchor)
        Q_EMIT anchorCaptureRequested();
    rebuildRows();
    if (keepAnchor)
        Q_EMIT anchorRestoreRequested();
    // Comes after rebuildRows() because the message to mark is picked from the new visible_.
    markRead(fresh);
    if (firstState || scroll_.readingBack())
        return;
    // Counts only new messages that are shown and later than the newest one before. If that was
    // from 10:00, a message from 10:02 counts, while an older page from 09:00 loaded in the same
    // update does not. If nothing was visible before, every new visible message counts.
    const int arrived = static_cast<int>(std::count_if(visible_.begin(), visible_.end(), [&](const TimelineMessage& m) {
        return freshIds.contains(m.eventId) && (!newestBefore || m.timestamp > *newestBefore);
    }));
    if (arrived > 0)
        scroll_.messagesArrived(arrived);
}

void ChatDetailController::markRead(const std::vector<TimelineMessage>& fresh)
{
    core::MatrixRoomService* service = rooms();
    // Replies in threads alone leave the room as it was; an edit or a reaction marks it. While the
    // list's newest message is not the room's, nothing is read by reading it.
    if (!service || scroll_.newestOutOfList() || (!fresh.empty() && std::all_of(fresh.begin(), fresh.end(), [](const TimelineMessage& m) {
                                               return m.threadRootId.has_value();
                                           })))
        return;
    // The first visible message outside a thread is the newest one of the room itself. An edited
    // message is named by its edit: if E edited A, the id passed on is E's. With no such message
    // the id stays unset.
    std::optional<QString> newest;
    for (const TimelineMessage& message : visible_) {
        if (!message.threadRootId) {
            newest = message.editedEventId.value_or(message.eventId);
            break;
        }
    }
    // Room id and event id are passed by value so that they survive the suspensions, even if the
    // screen changes room meanwhile. The second call waits for the first and is skipped if that
    // throws; a standard exception is only logged.
    [](core::MatrixRoomService* rooms, QString roomId, std::optional<QString> visibleId) -> QCoro::Task<void> {
        try {
            co_await rooms->markAsRead(roomId, false, false, true, visibleId);
            co_await rooms->markAsRead(roomId, false, true);
        } catch (const std::exception& error) {
            qDebug() << "Error marking the room read:" << error.what();
        }
    }(service, roomId_, newest);
}

void ChatDetailController::rebuildRows()
{
    const core::ChatPreferences preferences = providers_.read(core::chatPreferencesProvider).value();
    const core::AppearanceSettings appearance = providers_.read(core::appearanceSettingsProvider).value();
    const std::vector<TimelineMessage>& messages = this->messages();
    // Filtered first, because the receipts and the rows below are both worked out from visible_.
    visible_ = RoomTimelineVisibility::visibleMessages(hiddenEventIds_, isSelfChat(), messages, vaultFilter_,
                                                       preferences);
    QHash<QString, std::vector<core::ReadReceiptInfo>> receipts;
    core::MatrixRoomService* service = rooms();
    // When receipts are switched off or there is no client, the map stays empty and the rows are
    // built without them.
    if (preferences.showReadReceipts && service && service->clientOrNull())
        receipts = service->compactReadReceiptsFor(roomId_, visible_);
    TimelineRowSources sources;
    // sources holds plain pointers, one of them to the local receipts, so the rows have to be
    // built before this method returns.
    sources.visible = &visible_;
    sources.all = &messages;
    sources.pending = &uploads_.pending();
    sources.receipts = &receipts;
    sources.preferences = preferences;
    sources.bubbleRadius = appearance.bubbleRadius;
    sources.compact = appearance.isCompactMode;
    sources.now = QDateTime::currentDateTime();
    // Worked out on the first rebuild and reused by later ones.
    static const QUrl mapSearchBase = mapSearchBaseUrl();
    sources.mapSearchBase = mapSearchBase;
    sources.hasOlder = service && service->canRequestHistory(roomId_);
    if (service && service->clientOrNull()) {
        sources.canRetry = [service, this](const TimelineMessage& message) {
            return bool(service->messageRetry(roomId_, message.eventId));
        };
        // The room is looked up once per rebuild and captured, rather than once for each sender.
        sources.senderStatusLabel = [room = service->getRoomById(roomId_)](const QString& senderId) {
            return core::MatrixRoomService::senderAccountStatusLabel(room, senderId).value_or(QString());
        };
    }
    model_.setRows(buildTimelineRows(sources, l10n()));
    // listState and errorText are notified by this signal, so it follows the model's update and
    // bindings see both in step.
    Q_EMIT timelineChanged();
}

QString ChatDetailController::listState() const
{
    const core::TimelineState* current = state();
    // Anything to show wins over loading and errors: one pending upload in a timeline that is
    // still loading gives "list", and so do loaded messages when a later load fails.
    if (!uploads_.pending().empty() || (current && !current->messages.empty()))
        return QStringLiteral("list");
    if (!current || current->isLoading)
        return QStringLiteral("loading");
    return current->error ? QStringLiteral("error") : QStringLiteral("empty");
}

QString ChatDetailController::errorText() const
{
    const core::TimelineState* current = state();
    return current && current->error ? QStringLiteral("Lỗi tải tin nhắn: ") + *current->error : QString();
}

// Prefers the partner's cached profile name. If there is no partner, no cached profile or only a
// raw or invalid name, the room's presentation title is used.
QString ChatDetailController::chatName() const
{
    const std::optional<core::RoomInfo> info = providers_.read(core::roomInfoByIdProvider(roomId_)).value();
    if (info && info->directPeerUserId && !info->directPeerUserId->isEmpty()) {
        if (core::DirectPeerProfileRepository* repository =
                providers_.read(core::directPeerProfileRepositoryProvider).value()) {
            const auto cached = repository->cached(*info->directPeerUserId);
            if (cached && !core::DisplayNameSanitizer::isRawOrInvalid(cached->displayName))
                return *cached->displayName;
        }
    }
    return providers_.read(core::roomPresentationProvider(roomId_)).value().title;
}

bool ChatDetailController::isSelfChat() const
{
    core::MatrixRoomService* service = rooms();
    return service && service->isPersonalVault(roomId_);
}

bool ChatDetailController::isGroup() const
{
    if (isSelfChat())
        return false;
    const std::optional<core::RoomInfo> info = providers_.read(core::roomInfoByIdProvider(roomId_)).value();
    // Unknown room facts also give false, so a false value alone does not mean a direct chat.
    return info && !info->isDirectChat;
}

QString ChatDetailController::directPeerUserId() const
{
    if (isSelfChat())
        return {};
    const std::optional<core::RoomInfo> info = providers_.read(core::roomInfoByIdProvider(roomId_)).value();
    return info && info->isDirectChat ? info->directPeerUserId.value_or(QString()) : QString();
}

bool ChatDetailController::isEncrypted() const
{
    const std::optional<core::RoomInfo> info = providers_.read(core::roomInfoByIdProvider(roomId_)).value();
    return info && info->isEncrypted;
}

QVariantMap ChatDetailController::appearance() const
{
    const core::AppearanceSettings appearance = providers_.read(core::appearanceSettingsProvider).value();
    QVariantMap map{{QStringLiteral("compact"), appearance.isCompactMode},
                    {QStringLiteral("showQuickReactions"), appearance.showQuickReactions}};
    // The custom keys are added only when there are image bytes. The image travels inside the map
    // as a base64 data URL, so the view needs no file for it.
    const std::optional<QByteArray> bytes = appearance.customWallpaperBytes();
    if (bytes && !bytes->isEmpty()) {
        map.insert(QStringLiteral("customSource"),
                   QString(QStringLiteral("data:application/octet-stream;base64,") + QString::fromLatin1(bytes->toBase64())));
        // Keeps a custom wallpaper at least faintly visible: 0 becomes 0.05 and 1.4 becomes 1.0. A
        // negative blur becomes 0 below.
        map.insert(QStringLiteral("customOpacity"), std::clamp(appearance.customWallpaperOpacity, 0.05, 1.0));
        map.insert(QStringLiteral("customBlur"), appearance.customWallpaperBlur > 0 ? appearance.customWallpaperBlur : 0.0);
    }
    const core::ChatWallpaperPreset& preset = appearance.currentWallpaper();
    // The two colour keys are present in every map, with an empty value when the preset's colour
    // is invalid, while the gradient keys are left out when there is no gradient.
    map.insert(QStringLiteral("lightColor"), colourOrNone(preset.lightColor.isValid() ? std::optional(preset.lightColor) : std::nullopt));
    map.insert(QStringLiteral("darkColor"), colourOrNone(preset.darkColor.isValid() ? std::optional(preset.darkColor) : std::nullopt));
    if (preset.lightGradient) {
        map.insert(QStringLiteral("lightFrom"), preset.lightGradient->from);
        map.insert(QStringLiteral("lightTo"), preset.lightGradient->to);
    }
    if (preset.darkGradient) {
        map.insert(QStringLiteral("darkFrom"), preset.darkGradient->from);
        map.insert(QStringLiteral("darkTo"), preset.darkGradient->to);
    }
    return map;
}

void ChatDetailController::setVaultFilter(int filter)
{
    if (filter == vaultFilter_)
        return;
    vaultFilter_ = filter;
    Q_EMIT vaultFilterChanged();
    rebuildRows();
}

void ChatDetailController::retry()
{
    // Without a timeline holder there is nothing to refresh, and the call does nothing.
    if (notifier_)
        notifier_->refresh();
}

const std::vector<TimelineMessage>& ChatDetailController::messages() const
{
    // The method returns a reference, so the empty case needs a vector that outlives the call.
    static const std::vector<TimelineMessage> kNone;
    return state() ? state()->messages : kNone;
}

bool ChatDetailController::visibleContains(const QString& eventId) const
{
    return std::any_of(visible_.begin(), visible_.end(), [&](const TimelineMessage& m) { return m.eventId == eventId; });
}

// Searches all loaded messages, including those the filters hide, and returns a copy;
// visibleContains() looks only at the rows shown.
std::optional<TimelineMessage> ChatDetailController::messageById(const QString& eventId) const
{
    for (const TimelineMessage& message : messages())
        if (message.eventId == eventId)
            return message;
    return std::nullopt;
}

void ChatDetailController::tell(const QString& text, bool error)
{
    Q_EMIT feedback(text, kFeedbackMs, error);
}

bool ChatDetailController::messageActionAllowed(const QString& eventId)
{
    // A pending upload has only a local id, so the action is refused with a message; other ids
    // pass.
    if (!PendingMediaMessage::isLocalId(eventId))
        return true;
    tell(PendingMediaMessage::actionRefusal(), true);
    return false;
}

void ChatDetailController::hideForMe(const QString& eventId)
{
    // An id already hidden returns early, which spares a rebuild that would change nothing.
    if (eventId.isEmpty() || hiddenEventIds_.contains(eventId))
        return;
    hiddenEventIds_.insert(eventId);
    rebuildRows();
}

int ChatDetailController::sessionGeneration() const
{
    core::MatrixService* matrix = session();
    // Reads 0 while there is no session, so callers need no null check of their own.
    return matrix ? matrix->sessionGeneration() : 0;
}

} // namespace tessaly::features::chat

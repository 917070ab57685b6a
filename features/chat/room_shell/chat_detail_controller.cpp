#include "features/chat/room_shell/chat_detail_controller.h"

#include "core/l10n/app_localizations.h"
#include "core/matrix/matrix_service.h"
#include "core/media/media_upload_queue.h"
#include "core/notifications/in_app_notification_service.h"
#include "core/providers/appearance_settings_provider.h"
#include "core/providers/chat_preferences_provider.h"
#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/people/direct_peer_profile_repository.h"
#include "core/rooms/timeline/timeline_visibility.h"
#include "core/utils/display_name_sanitizer.h"
#include "features/chat/models/bind_composer_draft.h"
#include "features/chat/models/hidden_message_store.h"
#include "features/chat/models/message_history_locator.h"
#include "features/chat/room_shell/chat_room_shortcuts.h"
#include "features/chat/room_shell/room_timeline_visibility.h"
#include "features/chat/room_shell/timeline_list_rows.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/plugins/process_memory.h"
#include "platform/state/view_providers.h"

#include <QCoroTimer>
#include <QDebug>
#include <algorithm>
#include <chrono>

namespace tessaly::features::chat {
namespace {

using core::PendingMediaMessage;
using core::TimelineMessage;

const QString kNotFound = QStringLiteral("Không tìm thấy tin nhắn trong lịch sử đã tải");
constexpr int kFeedbackMs = 4000;
constexpr int kMemoryReleaseMs = 300;
constexpr int kOlderLoadWaitSteps = 100;
constexpr std::chrono::milliseconds kOlderLoadWaitStep{50};
constexpr int kPageArrivalSteps = 20;

QVariantMap messageMap(const std::optional<TimelineMessage>& message)
{
    if (!message)
        return {};
    return {{QStringLiteral("eventId"), message->eventId},
            {QStringLiteral("senderId"), message->senderId},
            {QStringLiteral("senderName"), message->senderName},
            {QStringLiteral("body"), stripReplyFallbackAndHtml(message->body)},
            {QStringLiteral("isMe"), message->isMe},
            {QStringLiteral("isMedia"), isMediaMessage(*message)},
            {QStringLiteral("isVideo"), message->type == core::MessageType::video},
            {QStringLiteral("fileName"), message->filename.value_or(QString())}};
}

QVariant colourOrNone(const std::optional<QColor>& colour)
{
    return colour ? QVariant(*colour) : QVariant();
}

} // namespace

ChatDetailController::ChatDetailController(QObject* parent) : ChatDetailController(*platform::viewProviders(), parent) {}

ChatDetailController::ChatDetailController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers), l10n_(core::lookupL10n(QStringLiteral("vi")))
{
    connect(&composer_, &TextEditingController::changed, this, &ChatDetailController::composerTextChanged);
    threadNoticeTimer_.setSingleShot(true);
    threadNoticeTimer_.setInterval(kThreadNoticeMs);
    connect(&threadNoticeTimer_, &QTimer::timeout, this, &ChatDetailController::dismissThreadNotice);
    flashTimer_.setSingleShot(true);
    flashTimer_.setInterval(kFlashMs);
    connect(&flashTimer_, &QTimer::timeout, this, &ChatDetailController::clearFlash);
    // Paging makes and drops rows by the hundred; what they held goes back to
    // the system once a reader stops paging.
    memoryRelease_.setSingleShot(true);
    memoryRelease_.setInterval(kMemoryReleaseMs);
    connect(&memoryRelease_, &QTimer::timeout, this, [] { plugins::releaseFreedMemory(); });
}

ChatDetailController::~ChatDetailController()
{
    if (draft_)
        draft_->dispose();
    if (!completed_ || roomId_.isEmpty())
        return;
    opening_.close();
    core::InAppNotificationService::instance().clearActiveRoomId(roomId_);
    OpenThreadRegistry::resetAccount(screenUserId_);
    if (core::MatrixRoomService* service = core::MatrixRoomService::existing()) {
        service->clearActiveRoomId(roomId_);
        service->trimTimelinesLru();
    }
    saveScrollOffset(roomId_);
}

QHash<QString, double>& ChatDetailController::savedScrollOffsets()
{
    static QHash<QString, double> offsets;
    return offsets;
}

void ChatDetailController::saveScrollOffset(const QString& roomId)
{
    if (offsetReported_)
        savedScrollOffsets().insert(roomId, lastOffset_ > kSavedOffsetMin ? lastOffset_ : -1);
}

void ChatDetailController::takeSavedOffset()
{
    lastOffset_ = 0;
    offsetReported_ = false;
    restoreOffset_ = savedScrollOffsets().value(roomId_, -1);
    Q_EMIT restoreOffsetChanged();
}

void ChatDetailController::scrollRestored()
{
    if (restoreOffset_ < 0)
        return;
    restoreOffset_ = -1;
    Q_EMIT restoreOffsetChanged();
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
    completed_ = true;
    userId_ = providers_.read(core::currentUserIdProvider).value();
    screenUserId_ = userId_.value_or(QString());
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
    takeSavedOffset();
    subscribe();
    bindDraft();
    openAfterFirstFrame();
}

// Once the room is on screen: it is read, and the opening's work starts.
void ChatDetailController::openAfterFirstFrame()
{
    QTimer::singleShot(0, this, [this, room = roomId_] {
        if (roomId_ != room)
            return;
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
    if (previous.isEmpty()) {
        start();
        return;
    }
    if (core::MatrixRoomService* service = rooms())
        service->clearActiveRoomId(previous);
    saveScrollOffset(previous);
    opening_.close();
    resetForRoomChange();
    openAfterFirstFrame();
}

void ChatDetailController::setEmbedded(bool embedded)
{
    if (embedded == embedded_)
        return;
    embedded_ = embedded;
    Q_EMIT embeddedChanged();
}

QString ChatDetailController::languageCode() const
{
    return l10n_->languageCode();
}

void ChatDetailController::setLanguageCode(const QString& code)
{
    const QString language = core::resolveL10nLanguage(code);
    if (language == l10n_->languageCode())
        return;
    l10n_ = core::lookupL10n(language);
    Q_EMIT languageCodeChanged();
    Q_EMIT roomChanged();
    rebuildRows();
}

void ChatDetailController::resetForRoomChange()
{
    if (draft_) {
        draft_->dispose();
        draft_.reset();
        Q_EMIT draftSessionChanged();
    }
    composer_.setText(QString());
    replyingTo_.reset();
    editing_.reset();
    Q_EMIT replyEditChanged();
    threadNoticeTimer_.stop();
    threadNotice_.reset();
    Q_EMIT threadNoticeChanged();
    setAway(false, 0);
    cancelJump();
    previousMessages_.clear();
    takeSavedOffset();
    core::MatrixRoomService* service = rooms();
    if (service)
        service->setActiveRoomId(roomId_);
    OpenThreadRegistry::activeAccountKey = userId_.value_or(QString());
    if (service)
        service->trimTimelinesLru();
    subscribe();
    bindDraft();
}

void ChatDetailController::cancelJump()
{
    ++jumpGeneration_;
    positioning_.reset();
    setLocating(false);
    clearFlash();
}

void ChatDetailController::subscribe()
{
    subscriptions_.clear();
    auto roomFacts = [this](auto&) { Q_EMIT roomChanged(); };
    subscriptions_.push_back(providers_.listen(core::roomInfoByIdProvider(roomId_), [this](auto& holder) {
        if (const auto& info = holder.value(); info && info->directPeerUserId && !info->isPeerUnavailable()) {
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
        if (notifier == notifier_)
            return;
        if (notifier_)
            disconnect(notifier_.get(), nullptr, this, nullptr);
        notifier_ = notifier;
        if (notifier_)
            connect(notifier_.get(), &platform::Observable::changed, this, &ChatDetailController::onTimelineState);
        onTimelineState();
    };
    subscriptions_.push_back(providers_.listen(core::timelineNotifierProvider(roomId_),
                                               [attach](auto& holder) { attach(holder.value()); }));
    attach(providers_.read(core::timelineNotifierProvider(roomId_)).value());
    boundQueue_.clear();
    bindUploadQueue();
    onJumpRequest();
    Q_EMIT roomChanged();
    Q_EMIT appearanceChanged();
}

// The account's upload queue; another account's replaces it, and a queue
// that closed is let go after the signal, when the room service holds the next.
void ChatDetailController::bindUploadQueue()
{
    core::MatrixRoomService* service = rooms();
    core::MediaUploadQueue* queue = service ? service->mediaUploadQueue() : nullptr;
    if (queue != boundQueue_) {
        for (const QMetaObject::Connection& connection : connections_)
            disconnect(connection);
        connections_.clear();
        boundQueue_ = queue;
        if (queue) {
            connections_.push_back(connect(queue, &core::MediaUploadQueue::jobs, this, [this] { onPendingJobs(); }));
            connections_.push_back(connect(queue, &core::MediaUploadQueue::closed, this,
                                           &ChatDetailController::bindUploadQueue, Qt::QueuedConnection));
        }
    }
    onPendingJobs();
}

void ChatDetailController::onSessionChanged()
{
    bindDraft();
    bindUploadQueue();
    Q_EMIT roomChanged();
}

void ChatDetailController::onUserChanged()
{
    userId_ = providers_.read(core::currentUserIdProvider).value();
    ++jumpGeneration_;
    positioning_.reset();
    clearFlash();
    bindUploadQueue();
}

void ChatDetailController::onPendingJobs()
{
    core::MediaUploadQueue* queue = boundQueue_.data();
    std::vector<PendingMediaMessage> next;
    if (queue)
        next = PendingMediaMessage::project(queue->snapshot(), roomId_, std::nullopt);
    if (next == pending_)
        return;
    pending_ = std::move(next);
    rebuildRows();
}

void ChatDetailController::onJumpRequest()
{
    auto& request = providers_.read(core::chatJumpToEventProvider);
    const std::optional<core::JumpToEventTarget> target = request.value();
    if (!target || target->roomId != roomId_ || !completed_)
        return;
    if (target->threadRootId)
        Q_EMIT threadRequested(*target->threadRootId, false, target->eventId);
    else
        jumpToEvent(target->eventId, target->searchText.value_or(QString()));
    QPointer<ChatDetailController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->providers_.read(core::chatJumpToEventProvider).set(std::nullopt);
    });
}

void ChatDetailController::onTimelineState()
{
    const core::TimelineState* current = state();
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
    const QString room = roomId_;
    const auto replies = ThreadReplyNotice::incomingReplies(
        [room](const QString& root) { return OpenThreadRegistry::isOpen(room, root); }, userId_.value_or(QString()),
        current->messages, previousMessages_);
    if (!replies.empty()) {
        threadNotice_ = ThreadReplyNotice::merge(threadNotice_, replies);
        Q_EMIT threadNoticeChanged();
        threadNoticeTimer_.start();
    }
    const std::optional<QDateTime> newestBefore =
        visible_.empty() ? std::nullopt : std::optional<QDateTime>(visible_.front().timestamp);
    QSet<QString> freshIds;
    for (const TimelineMessage& message : fresh)
        freshIds.insert(message.eventId);
    const bool firstState = previousMessages_.empty();
    previousMessages_ = current->messages;
    const bool keepAnchor = !firstState && lastOffset_ > 1;
    if (keepAnchor)
        Q_EMIT anchorCaptureRequested();
    rebuildRows();
    if (keepAnchor)
        Q_EMIT anchorRestoreRequested();
    markRead(fresh);
    if (firstState || readingBack_)
        return;
    const int arrived = static_cast<int>(std::count_if(visible_.begin(), visible_.end(), [&](const TimelineMessage& m) {
        return freshIds.contains(m.eventId) && (!newestBefore || m.timestamp > *newestBefore);
    }));
    if (arrived == 0)
        return;
    if (lastOffset_ <= 1)
        Q_EMIT scrollToNewestRequested(false);
    else
        setAway(true, unseenNewCount_ + arrived);
}

void ChatDetailController::markRead(const std::vector<TimelineMessage>& fresh)
{
    core::MatrixRoomService* service = rooms();
    // Replies in threads alone leave the room as it was; an edit or a reaction marks it. While the
    // list's newest message is not the room's, nothing is read by reading it.
    if (!service || newestOutOfList() || (!fresh.empty() && std::all_of(fresh.begin(), fresh.end(), [](const TimelineMessage& m) {
                                               return m.threadRootId.has_value();
                                           })))
        return;
    std::optional<QString> newest;
    for (const TimelineMessage& message : visible_) {
        if (!message.threadRootId) {
            newest = message.editedEventId.value_or(message.eventId);
            break;
        }
    }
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
    static const std::vector<TimelineMessage> kNone;
    const std::vector<TimelineMessage>& messages = state() ? state()->messages : kNone;
    visible_ = RoomTimelineVisibility::visibleMessages(hiddenEventIds_, isSelfChat(), messages, vaultFilter_,
                                                       preferences);
    QHash<QString, std::vector<core::ReadReceiptInfo>> receipts;
    core::MatrixRoomService* service = rooms();
    if (preferences.showReadReceipts && service && service->clientOrNull())
        receipts = service->compactReadReceiptsFor(roomId_, visible_);
    TimelineRowSources sources;
    sources.visible = &visible_;
    sources.all = &messages;
    sources.pending = &pending_;
    sources.receipts = &receipts;
    sources.preferences = preferences;
    sources.bubbleRadius = appearance.bubbleRadius;
    sources.compact = appearance.isCompactMode;
    sources.now = QDateTime::currentDateTime();
    static const QUrl mapSearchBase = mapSearchBaseUrl();
    sources.mapSearchBase = mapSearchBase;
    sources.hasOlder = service && service->canRequestHistory(roomId_);
    if (service && service->clientOrNull()) {
        sources.canRetry = [service, this](const TimelineMessage& message) {
            return bool(service->messageRetry(roomId_, message.eventId));
        };
        sources.senderStatusLabel = [room = service->getRoomById(roomId_)](const QString& senderId) {
            return core::MatrixRoomService::senderAccountStatusLabel(room, senderId).value_or(QString());
        };
    }
    model_.setRows(buildTimelineRows(sources, l10n()));
    Q_EMIT timelineChanged();
}

void ChatDetailController::bindDraft()
{
    if (draft_ && draft_->isActive())
        return;
    if (draft_) {
        draft_->dispose();
        draft_.reset();
    }
    core::MatrixService* matrix = session();
    if (matrix && !roomId_.isEmpty()) {
        QPointer<ChatDetailController> self(this);
        const QString room = roomId_;
        draft_ = bindComposerDraft(
            composer_, [self] { return !self.isNull(); }, [self, room] { return self && self->roomId_ == room; },
            [self] {
                const core::TimelineState* current = self ? self->state() : nullptr;
                return current ? current->messages : std::vector<TimelineMessage>();
            },
            [self](std::optional<TimelineMessage> message) {
                if (!self)
                    return;
                self->replyingTo_ = std::move(message);
                Q_EMIT self->replyEditChanged();
            },
            room, *matrix);
    }
    Q_EMIT draftSessionChanged();
}

QString ChatDetailController::listState() const
{
    const core::TimelineState* current = state();
    if (!pending_.empty() || (current && !current->messages.empty()))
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

bool ChatDetailController::isInvite() const
{
    core::MatrixRoomService* service = rooms();
    const auto room = service ? service->getRoomById(roomId_) : std::nullopt;
    return room && room->membership() == "invite";
}

bool ChatDetailController::isGroup() const
{
    if (isSelfChat())
        return false;
    const std::optional<core::RoomInfo> info = providers_.read(core::roomInfoByIdProvider(roomId_)).value();
    return info && !info->isDirectChat;
}

bool ChatDetailController::isEncrypted() const
{
    const std::optional<core::RoomInfo> info = providers_.read(core::roomInfoByIdProvider(roomId_)).value();
    return info && info->isEncrypted;
}

QVariantMap ChatDetailController::bannerTexts() const
{
    const StrangerBannerTexts texts = strangerBannerTexts(isGroup(), chatName(), l10n());
    return {{QStringLiteral("heading"), texts.heading},           {QStringLiteral("title"), texts.title},
            {QStringLiteral("body"), texts.body},                 {QStringLiteral("declineLabel"), texts.declineLabel},
            {QStringLiteral("acceptLabel"), texts.acceptLabel},   {QStringLiteral("confirmTitle"), texts.confirmTitle},
            {QStringLiteral("confirmText"), texts.confirmText},   {QStringLiteral("confirmButton"), texts.confirmButton}};
}

QString ChatDetailController::jumpChipText() const
{
    if (unseenNewCount_ < 1)
        return QStringLiteral("Mới nhất");
    return QString::number(unseenNewCount_) + QStringLiteral(" tin mới");
}

QString ChatDetailController::threadNoticeLabel() const
{
    return threadNotice_ ? threadNotice_->label() : QString();
}

QVariantMap ChatDetailController::replyingTo() const
{
    return messageMap(replyingTo_);
}

QVariantMap ChatDetailController::editingMessage() const
{
    return messageMap(editing_);
}

void ChatDetailController::setComposerText(const QString& text)
{
    if (text == composer_.text())
        return;
    TextEditingValue value = composer_.value();
    value.text = text;
    value.selection = TextRange::collapsed(static_cast<int>(text.size()));
    value.composing = {};
    composer_.setValue(std::move(value));
}

QVariantMap ChatDetailController::appearance() const
{
    const core::AppearanceSettings appearance = providers_.read(core::appearanceSettingsProvider).value();
    QVariantMap map{{QStringLiteral("compact"), appearance.isCompactMode},
                    {QStringLiteral("showQuickReactions"), appearance.showQuickReactions}};
    const std::optional<QByteArray> bytes = appearance.customWallpaperBytes();
    if (bytes && !bytes->isEmpty()) {
        map.insert(QStringLiteral("customSource"),
                   QString(QStringLiteral("data:application/octet-stream;base64,") + QString::fromLatin1(bytes->toBase64())));
        map.insert(QStringLiteral("customOpacity"), std::clamp(appearance.customWallpaperOpacity, 0.05, 1.0));
        map.insert(QStringLiteral("customBlur"), appearance.customWallpaperBlur > 0 ? appearance.customWallpaperBlur : 0.0);
    }
    const core::ChatWallpaperPreset& preset = appearance.currentWallpaper();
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

void ChatDetailController::setLoadingOlder(bool loading)
{
    if (loading == loadingOlder_)
        return;
    loadingOlder_ = loading;
    Q_EMIT loadingOlderChanged();
    if (!loading)
        memoryRelease_.start();
}

void ChatDetailController::setLocating(bool locating)
{
    if (locating == locating_)
        return;
    locating_ = locating;
    Q_EMIT locatingChanged();
}

void ChatDetailController::setAway(bool away, int unseen)
{
    if (away == away_ && unseen == unseenNewCount_)
        return;
    away_ = away;
    unseenNewCount_ = unseen;
    Q_EMIT awayChanged();
}

void ChatDetailController::clearFlash()
{
    flashTimer_.stop();
    if (!flashEventId_ && !flashSearchQuery_)
        return;
    flashEventId_.reset();
    flashSearchQuery_.reset();
    Q_EMIT flashChanged();
}

void ChatDetailController::loadOlderMessages()
{
    if (loadingOlder_)
        return;
    setLoadingOlder(true);
    [](QPointer<ChatDetailController> self, QString roomId) -> QCoro::Task<void> {
        try {
            if (core::MatrixRoomService* service = self ? self->rooms() : nullptr)
                co_await service->loadMoreMessages(roomId);
        } catch (const std::exception& error) {
            qDebug() << "Error loading older messages: " << error.what();
        }
        if (self)
            self->setLoadingOlder(false);
    }(this, roomId_);
}

void ChatDetailController::retry()
{
    if (notifier_)
        notifier_->refresh();
}

void ChatDetailController::viewScrolled(double offset, double maxOffset)
{
    lastOffset_ = offset;
    offsetReported_ = true;
    const bool away = offset > kAwayDistance || newestOutOfList();
    if (away != away_)
        setAway(away, away ? unseenNewCount_ : 0);
    if (offset >= maxOffset - kOlderPageDistance && !loadingOlder_ && !locating_)
        loadOlderMessages();
    else if (offset <= kNewerPageDistance && !locating_ && newestOutOfList())
        bringBackNewer(false);
}

bool ChatDetailController::newestOutOfList() const
{
    core::MatrixRoomService* service = rooms();
    return service && service->canRequestNewer(roomId_);
}

void ChatDetailController::bringBackNewer(bool newest)
{
    core::MatrixRoomService* service = rooms();
    if (!service)
        return;
    readingBack_ = true;
    if (newest)
        service->showNewestMessages(roomId_);
    else
        service->loadNewerMessages(roomId_);
    readingBack_ = false;
}

void ChatDetailController::jumpToNewest()
{
    cancelJump();
    bringBackNewer(true);
    Q_EMIT scrollToNewestRequested(true);
}

bool ChatDetailController::visibleContains(const QString& eventId) const
{
    return std::any_of(visible_.begin(), visible_.end(), [&](const TimelineMessage& m) { return m.eventId == eventId; });
}

std::optional<TimelineMessage> ChatDetailController::messageById(const QString& eventId) const
{
    if (const core::TimelineState* current = state()) {
        for (const TimelineMessage& message : current->messages)
            if (message.eventId == eventId)
                return message;
    }
    return std::nullopt;
}

void ChatDetailController::jumpToEvent(const QString& eventId, const QString& searchQuery)
{
    clearFlash();
    runJump(eventId, searchQuery);
}

QCoro::Task<void> ChatDetailController::runJump(QString eventId, QString searchQuery)
{
    QPointer<ChatDetailController> self(this);
    const int generation = ++jumpGeneration_;
    positioning_.reset();
    const int sessionAtStart = sessionGeneration();
    const QString room = roomId_;
    std::function<bool()> cancelled = [self, generation, sessionAtStart, room] {
        return !self || self->roomId_ != room || self->jumpGeneration_ != generation ||
               self->sessionGeneration() != sessionAtStart;
    };
    if (!visibleContains(eventId)) {
        // A message newer than what older pages left in the list is searched from the newest end.
        if (core::MatrixRoomService* service = rooms(); service && service->isStoredAfterLoaded(roomId_, eventId))
            bringBackNewer(true);
    }
    if (!visibleContains(eventId)) {
        setLocating(true);
        std::function<QCoro::Task<bool>()> loadPage = [self, cancelled, room]() -> QCoro::Task<bool> {
            for (int step = 0; step < kOlderLoadWaitSteps && self && self->loadingOlder_ && !cancelled(); ++step)
                co_await QCoro::sleepFor(kOlderLoadWaitStep);
            if (cancelled() || self->loadingOlder_)
                co_return false;
            core::MatrixRoomService* service = self->rooms();
            if (!service)
                co_return false;
            const size_t before = self->state() ? self->state()->messages.size() : 0;
            const bool more = co_await service->loadMoreMessages(room);
            // The page reaches the list through the timeline holder a moment later.
            for (int step = 0; step < kPageArrivalSteps && more && !cancelled(); ++step) {
                if (self->state() && self->state()->messages.size() != before)
                    break;
                co_await QCoro::sleepFor(kOlderLoadWaitStep);
            }
            co_return more;
        };
        bool found = false;
        try {
            std::function<bool()> contains = [self, eventId] { return self && self->visibleContains(eventId); };
            found = co_await MessageHistoryLocator::find(contains, cancelled, loadPage);
        } catch (...) {
            found = false;
        }
        if (cancelled())
            co_return;
        setLocating(false);
        if (!found) {
            Q_EMIT feedback(kNotFound, kFeedbackMs, true);
            co_return;
        }
    }
    setLocating(true);
    positioning_ = eventId;
    positioningQuery_ = searchQuery;
    Q_EMIT positionRequested(model_.indexOfKey(eventId), eventId);
}

void ChatDetailController::jumpPositioned(const QString& eventId, bool shown)
{
    if (positioning_ != eventId)
        return;
    positioning_.reset();
    setLocating(false);
    if (shown)
        flashMessage(eventId, positioningQuery_);
    else
        Q_EMIT feedback(kNotFound, kFeedbackMs, true);
}

void ChatDetailController::flashMessage(const QString& eventId, const QString& searchQuery)
{
    flashTimer_.stop();
    flashEventId_ = eventId;
    flashSearchQuery_ = searchQuery.isEmpty() ? std::nullopt : std::optional<QString>(searchQuery);
    Q_EMIT flashChanged();
    flashTimer_.start();
}

bool ChatDetailController::messageActionAllowed(const QString& eventId)
{
    if (!PendingMediaMessage::isLocalId(eventId))
        return true;
    Q_EMIT feedback(PendingMediaMessage::actionRefusal(), kFeedbackMs, true);
    return false;
}

void ChatDetailController::hideForMe(const QString& eventId)
{
    if (eventId.isEmpty() || hiddenEventIds_.contains(eventId))
        return;
    hiddenEventIds_.insert(eventId);
    rebuildRows();
}

void ChatDetailController::setReplyingTo(const QString& eventId)
{
    const std::optional<TimelineMessage> message = messageById(eventId);
    if (!message || !core::canReplyTo(*message) || PendingMediaMessage::isLocalId(message->eventId))
        return;
    if (draft_) {
        draft_->setEditing(false);
        draft_->setReply(message->eventId);
    }
    replyingTo_ = message;
    editing_.reset();
    Q_EMIT replyEditChanged();
    Q_EMIT composerFocusRequested();
}

void ChatDetailController::setEditing(const QString& eventId)
{
    const std::optional<TimelineMessage> message = messageById(eventId);
    if (!message || !message->isMe || PendingMediaMessage::isLocalId(message->eventId))
        return;
    if (draft_)
        draft_->setEditing(true);
    editing_ = message;
    replyingTo_.reset();
    composer_.setText(stripReplyFallbackAndHtml(message->body));
    Q_EMIT replyEditChanged();
    Q_EMIT composerFocusRequested();
}

void ChatDetailController::editMyLastMessage()
{
    if (!composer_.text().isEmpty() || editing_ || !state())
        return;
    if (const std::optional<TimelineMessage> message = lastOwnEditableMessage(state()->messages))
        setEditing(message->eventId);
}

void ChatDetailController::clearReplyingTo()
{
    if (draft_)
        draft_->setReply(std::nullopt);
    replyingTo_.reset();
    Q_EMIT replyEditChanged();
}

void ChatDetailController::clearEditing()
{
    if (draft_)
        draft_->setEditing(false);
    editing_.reset();
    Q_EMIT replyEditChanged();
}

void ChatDetailController::clearReplyEdit()
{
    clearReplyingTo();
    clearEditing();
}

void ChatDetailController::openThread(const QString& rootEventId)
{
    if (!messageActionAllowed(rootEventId))
        return;
    Q_EMIT threadRequested(rootEventId, true, QString());
}

void ChatDetailController::openThreadNotice()
{
    if (!threadNotice_)
        return;
    const QString root = threadNotice_->latestRootId().value_or(QString());
    const QString latest = threadNotice_->latest().eventId;
    dismissThreadNotice();
    if (messageById(root))
        openThread(root);
    else
        Q_EMIT threadRequested(root, false, latest);
}

void ChatDetailController::dismissThreadNotice()
{
    threadNoticeTimer_.stop();
    if (!threadNotice_)
        return;
    threadNotice_.reset();
    Q_EMIT threadNoticeChanged();
}

int ChatDetailController::sessionGeneration() const
{
    core::MatrixService* matrix = session();
    return matrix ? matrix->sessionGeneration() : 0;
}

void ChatDetailController::acceptInvite()
{
    core::MatrixRoomService* service = rooms();
    if (!service || !service->getRoomById(roomId_) || !service->clientOrNull())
        return;
    const StrangerBannerTexts texts = strangerBannerTexts(isGroup(), chatName(), l10n());
    [](QPointer<ChatDetailController> self, std::shared_ptr<platform::matrix::MatrixApi> api, QString roomId,
       QString accepted) -> QCoro::Task<void> {
        try {
            const std::string id = roomId.toStdString();
            co_await api->join(id);
        } catch (const std::exception& error) {
            if (self)
                Q_EMIT self->feedback(QStringLiteral("Lỗi: ") + QString::fromUtf8(error.what()), kFeedbackMs, true);
            co_return;
        }
        if (!self)
            co_return;
        Q_EMIT self->roomChanged();
        Q_EMIT self->feedback(accepted, kFeedbackMs, false);
    }(this, service->clientOrNull()->api(), roomId_, texts.acceptedText);
}

void ChatDetailController::declineInvite(int sessionGenerationAtConfirm)
{
    if (sessionGenerationAtConfirm != sessionGeneration())
        return;
    const StrangerBannerTexts texts = strangerBannerTexts(isGroup(), chatName(), l10n());
    [](QPointer<ChatDetailController> self, int generation, QString roomId, QString declined) -> QCoro::Task<void> {
        bool left = false;
        try {
            if (core::MatrixRoomService* service = self->rooms())
                left = co_await service->leaveRoom(roomId);
        } catch (const std::exception& error) {
            if (self)
                Q_EMIT self->feedback(QStringLiteral("Lỗi: ") + QString::fromUtf8(error.what()), kFeedbackMs, true);
            co_return;
        }
        if (!self || self->sessionGeneration() != generation)
            co_return;
        if (!left) {
            Q_EMIT self->feedback(QStringLiteral("Không thể từ chối lời mời. Vui lòng thử lại."), kFeedbackMs, true);
            co_return;
        }
        Q_EMIT self->feedback(declined, kFeedbackMs, false);
        Q_EMIT self->roomClosed();
    }(this, sessionGenerationAtConfirm, roomId_, texts.declinedText);
}

void ChatDetailController::retryPendingUpload(const QString& rowKey)
{
    core::MatrixRoomService* service = rooms();
    core::MediaUploadQueue* queue = service ? service->mediaUploadQueue() : nullptr;
    for (const PendingMediaMessage& pending : pending_)
        if (queue && pending.localId() == rowKey && pending.canRetry())
            queue->retry(pending.job().id());
}

void ChatDetailController::cancelPendingUpload(const QString& rowKey)
{
    core::MatrixRoomService* service = rooms();
    core::MediaUploadQueue* queue = service ? service->mediaUploadQueue() : nullptr;
    for (const PendingMediaMessage& pending : pending_)
        if (queue && pending.localId() == rowKey && pending.canCancel())
            queue->cancel(pending.job().id());
}

} // namespace tessaly::features::chat

/*
 * Feeds a view with the rows of a room list, in a desktop and a narrow form. follow() subscribes
 * to the providers, and a change there or in the search, filter, space or language leads to
 * rebuild(). It reads the providers afresh, works out counts and loading state, and passes the new
 * rows to setEntries(), which announces only what differs and resets the model where keys repeat.
 * listChanged comes last, when rows and counts agree. Marking rooms read, loading pages and
 * jumping to events are handed on to services and providers without holding up the caller.
 */
#include "features/home/room_list/room_list_model.h"

#include "core/l10n/app_localizations.h"
#include "core/providers/chat_room_sort_options_provider.h"
#include "core/providers/session_providers.h"
#include "core/rooms/list/chat_room_sorter.h"
#include "core/rooms/room_title_resolver.h"
#include "core/services/first_list_gate.h"
#include "core/services/guarded_zone.h"
#include "features/chat/thread_state/thread_read_marking.h"
#include "features/home/room_list/room_list_names.h"
#include "features/home/room_list/room_row_texts.h"
#include "platform/matrix/matrix_log.h"
#include "platform/state/view_providers.h"

#include <QTimer>
#include <utility>

namespace tessaly::features::home {
namespace {

using core::RoomInfo;

// A message that reports refused rooms stays twice as long as one of plain success.
constexpr int kMarkAllReadSnackBarMs = 2000;
constexpr int kMarkAllRefusedSnackBarMs = 4000;

// The container the one-argument constructor works on. qFatal ends the program, so the reference
// handed back is to an installed container.
platform::ProviderContainer& roomListProviders()
{
    platform::ProviderContainer* providers = platform::viewProviders();
    if (!providers)
        qFatal("RoomListModel: the app installs its view providers before views are built");
    return *providers;
}

// The words are what delegates compare the "kind" role with. The switch has no default, so a
// compiler that warns about unhandled enumerators points here when a kind is added.
QString kindName(RoomListEntryKind kind)
{
    switch (kind) {
    case RoomListEntryKind::header:
        return QStringLiteral("header");
    case RoomListEntryKind::spacer:
        return QStringLiteral("spacer");
    case RoomListEntryKind::placeholder:
        return QStringLiteral("placeholder");
    case RoomListEntryKind::room:
        break;
    }
    return QStringLiteral("room");
}

// Empty for an ordinary member.
QString roleName(RoomRole role)
{
    if (role == RoomRole::admin)
        return QStringLiteral("admin");
    return role == RoomRole::moderator ? QStringLiteral("mod") : QString();
}

// Identity and order of the rows without their content: two lists with equal keys differ at most
// in what the rows show.
std::vector<QString> keysOf(const std::vector<RoomListEntry>& entries)
{
    std::vector<QString> keys;
    keys.reserve(entries.size());
    for (const RoomListEntry& entry : entries)
        keys.push_back(entry.key());
    return keys;
}

} // namespace

RoomListModel::RoomListModel(QObject* parent) : RoomListModel(roomListProviders(), parent) {}

RoomListModel::RoomListModel(platform::ProviderContainer& providers, QObject* parent)
    : QAbstractListModel(parent), providers_(&providers), l10n_(core::lookupL10n(QStringLiteral("vi")))
{
    // mobile_ is still false here, so a model starts as the desktop list and has its rows before a
    // view attaches; setMobile(true) subscribes anew.
    follow();
}

// Defaulted here and not in the header, where core::L10n is only declared: the unique_ptr needs
// the complete type to delete it.
RoomListModel::~RoomListModel() = default;

void RoomListModel::follow()
{
    // The earlier subscriptions go first, or a switch between the two forms would leave the shared
    // providers wired twice and rebuild twice for one change.
    subscriptions_.clear();
    // What changed does not matter: rebuild() reads the current values itself, so one handler
    // serves providers of different types.
    const auto onChange = [this](const auto&) { rebuild(); };
    subscriptions_.push_back(providers_->listen(core::roomListStreamProvider, onChange));
    subscriptions_.push_back(providers_->listen(core::chatRoomSortOptionsProvider, onChange));
    subscriptions_.push_back(providers_->listen(core::matrixCurrentStateProvider, onChange));
    if (mobile_) {
        subscriptions_.push_back(providers_->listen(core::roomListProvider, onChange));
        subscriptions_.push_back(providers_->listen(core::slidingRoomListProvider, onChange));
    }
    rebuild();
}

// Computes the whole state from the providers and query_, keeping nothing from the previous run
// but the rows to compare with. The fields are set before setEntries(), so a handler of a row
// signal already reads the new counts and loading state.
void RoomListModel::rebuild()
{
    const auto& stream = providers_->read(core::roomListStreamProvider).value();
    // Before the account's first sync no room shows yet, and that is no empty list.
    const core::MatrixRoomService* service = core::MatrixRoomService::existing();
    // Without a service nothing is pending. On the desktop a stream that delivered an empty list
    // still counts as loading while this is true; once it is false the same empty list counts as
    // loaded.
    const bool firstSyncPending = service && service->awaitsFirstSync();
    if (mobile_) {
        errorText_.clear();
        const std::vector<RoomInfo>& rooms = providers_->read(core::roomListProvider).value();
        const auto& items = providers_->read(core::slidingRoomListProvider).value();
        // The counts come from the full room list, while the rows and hasRooms_ come from the
        // sliding one, so unread and invite counts also cover rooms that have no row yet.
        counts_ = QuickRoomFilterCounts::from(rooms);
        hasRooms_ = !items.empty();
        loading_ = firstSyncPending && !hasRooms_;
        // The narrow list is not narrowed by a space. selectedSpaceId_ itself stays, and takes
        // effect again when the model returns to the desktop form.
        query_.spaceRoomIds.reset();
        setEntries(mobileRoomListEntries(items, query_, l10n()));
        Q_EMIT listChanged();
        return;
    }
    const core::MatrixServiceState state = providers_->read(core::matrixCurrentStateProvider).value();
    loading_ = state == core::MatrixServiceState::initializing || state == core::MatrixServiceState::loggingIn ||
               stream.isLoading() || (firstSyncPending && (!stream.hasData() || stream.value->empty()));
    errorText_ = stream.hasError()
                     ? QStringLiteral("Lỗi tải danh sách: ") + QString::fromStdString(platform::matrix::describeException(stream.error))
                     : QString();
    const std::vector<RoomInfo> rooms = stream.hasData() ? *stream.value : std::vector<RoomInfo>();
    // Counted before the query applies, so searching or choosing a filter does not change the
    // unread and invite counts.
    counts_ = QuickRoomFilterCounts::from(rooms);
    hasRooms_ = !rooms.empty();
    if (selectedSpaceId_.isEmpty()) {
        query_.spaceRoomIds.reset();
    } else {
        // Without a service the set stays empty but is still assigned. An empty set lists no room,
        // whereas an unset one lists rooms of every space.
        QSet<QString> ids;
        if (core::MatrixRoomService* service = core::MatrixRoomService::existing())
            for (const RoomInfo& room : service->getRoomsInSpace(selectedSpaceId_))
                ids.insert(room.roomId);
        query_.spaceRoomIds = ids;
    }
    const core::ChatRoomSortOptions options = providers_->read(core::chatRoomSortOptionsProvider).value();
    setEntries(desktopRoomListEntries(core::ChatRoomSorter::sort(rooms, options), query_, l10n()));
    Q_EMIT listChanged();
}

// Takes the model from the rows shown to the next ones in one of two ways: a reset, or row moves
// followed by dataChanged for rows whose content differs. Indexes and delegates of rows that stay
// survive only the second.
void RoomListModel::setEntries(std::vector<RoomListEntry> next)
{
    // Set before the comparison below, since equality of entries includes the time text. A row
    // whose text has aged is thus noticed even when its room is unchanged.
    for (RoomListEntry& entry : next)
        entry.timeText = formatRoomListTime(entry.room.lastMessageTime);
    // Rows keep their delegates while their rooms stay listed, wherever they move.
    if (keysOf(next) != keysOf(entries_) && !reshapeTo(next)) {
        // Reached only when the keys differ and one repeats in the old or the new list, so rows
        // cannot be matched by key.
        beginResetModel();
        entries_ = std::move(next);
        endResetModel();
        return;
    }
    // Only the rows that show something else are told, so that a list
    // emitted again as it was draws nothing anew.
    const std::vector<RoomListEntry> shown = std::exchange(entries_, std::move(next));
    // Both lists have the same keys in the same order here, whether they matched from the start or
    // reshapeTo() arranged them, so one row number fits both. Rows just inserted are already equal
    // to their new entry and are passed over.
    for (int row = 0; row < int(entries_.size()); ++row) {
        const RoomListEntry& now = entries_[size_t(row)];
        if (shown[size_t(row)] == now)
            continue;
        // The old row is given the new time and compared again: if it now equals the new row, only
        // the time differed and the view rereads that one role. The empty list tells it to reread
        // all roles.
        RoomListEntry timed = shown[size_t(row)];
        timed.timeText = now.timeText;
        Q_EMIT dataChanged(index(row), index(row), timed == now ? QList<int>{TimeTextRole} : QList<int>{});
    }
}

// The reference lasts until setLanguageCode() replaces the object, so don't keep it across a
// language change.
const core::L10n& RoomListModel::l10n() const
{
    return *l10n_;
}

int RoomListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant RoomListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(entries_.size()))
        return {};
    const RoomListEntry& entry = entries_[size_t(index.row())];
    const RoomInfo& room = entry.room;
    // A placeholder row fills entry.placeholder and not entry.room, so the id, title and count
    // roles choose their source by kind.
    const bool placeholder = entry.kind == RoomListEntryKind::placeholder;
    const bool invite = isInvitation(room);
    switch (role) {
    case KindRole:
        return kindName(entry.kind);
    case KeyRole:
        return entry.key();
    case RoomIdRole:
        return placeholder ? entry.placeholder.roomId : room.roomId;
    case TitleRole:
        return placeholder ? entry.placeholder.displayName : core::RoomTitleResolver::resolve(room).title;
    case AvatarUrlRole:
        return room.avatarUrl.value_or(QString());
    case HeaderTextRole:
        return entry.kind == RoomListEntryKind::header ? entry.text : QString();
    case InvitationHeaderRole:
        return entry.invitation;
    case IsDirectRole:
        return room.isDirectChat;
    case IsEncryptedRole:
        return room.isEncrypted;
    case IsInviteRole:
        return invite;
    case IsJoinedRole:
        return room.membership == QStringLiteral("join");
    case IsFavouriteRole:
        return room.isFavourite;
    case IsMutedRole:
        return room.isMuted;
    case IsUnreadRole:
        // An invitation counts as unread whatever its counters say.
        return invite || isUnreadRow(room);
    case UnreadCountRole:
        return room.unreadCount;
    case CountTextRole:
        return countText(placeholder ? entry.placeholder.notificationCount : room.unreadCount);
    case HighlightCountRole:
        return room.highlightCount;
    case MentionTextRole:
        return mentionText(room.highlightCount);
    case ShowDotRole:
        // The dot stands in for a number: an unread room with both counts at 0 shows it, one with
        // 3 unread messages does not.
        return isUnreadRow(room) && room.unreadCount == 0 && room.highlightCount == 0;
    case PreviewTextRole:
        return previewText(room, mobile_ ? QStringLiteral("...") : QStringLiteral("Chưa có tin nhắn"));
    case PreviewNotEncryptedRole:
        return !invite && room.lastMessageNotEncrypted;
    case SenderPrefixRole:
        return mobile_ ? senderPrefix(room) : QString();
    case TimeTextRole:
        return entry.timeText;
    case PeerAvailabilityRole:
        return int(room.peerAvailability);
    case PeerUnavailableRole:
        return room.isDirectChat && room.isPeerUnavailable();
    case RoleChipRole:
        return roleName(ownRole(room));
    case PlaceholderCountRole:
        return entry.placeholder.notificationCount;
    default:
        return {};
    }
}

QHash<int, QByteArray> RoomListModel::roleNames() const
{
    // Delegates bind to these names, so renaming one here breaks them without a compile error. A
    // new role needs its enumerator, its case in data() and its line here.
    return {
        {KindRole, "kind"},
        {KeyRole, "key"},
        {RoomIdRole, "roomId"},
        {TitleRole, "title"},
        {AvatarUrlRole, "avatarUrl"},
        {HeaderTextRole, "headerText"},
        {InvitationHeaderRole, "invitationHeader"},
        {IsDirectRole, "isDirect"},
        {IsEncryptedRole, "isEncrypted"},
        {IsInviteRole, "isInvite"},
        {IsJoinedRole, "isJoined"},
        {IsFavouriteRole, "isFavourite"},
        {IsMutedRole, "isMuted"},
        {IsUnreadRole, "isUnread"},
        {UnreadCountRole, "unreadCount"},
        {CountTextRole, "countText"},
        {HighlightCountRole, "highlightCount"},
        {MentionTextRole, "mentionText"},
        {ShowDotRole, "showDot"},
        {PreviewTextRole, "previewText"},
        {PreviewNotEncryptedRole, "previewNotEncrypted"},
        {SenderPrefixRole, "senderPrefix"},
        {TimeTextRole, "timeText"},
        {PeerAvailabilityRole, "peerAvailability"},
        {PeerUnavailableRole, "peerUnavailable"},
        {RoleChipRole, "roleChip"},
        {PlaceholderCountRole, "placeholderCount"},
    };
}

void RoomListModel::setMobile(bool mobile)
{
    if (mobile_ == mobile)
        return;
    mobile_ = mobile;
    Q_EMIT mobileChanged();
    // After mobile_ is set, because follow() chooses the subscriptions and rebuild() the rows by
    // it.
    follow();
    // The previews and sender names of the rows read the list's kind.
    if (!entries_.empty())
        Q_EMIT dataChanged(index(0), index(int(entries_.size()) - 1));
}

QString RoomListModel::section() const
{
    return nameOf(section_);
}

void RoomListModel::setSection(const QString& section)
{
    // An unknown name falls back to all chats.
    const core::WebNavSection next = webNavSectionNamed(section).value_or(core::WebNavSection::allChats);
    // Also on an equal section at start, so the filter is the section's own.
    const bool sectionChanged = next != section_;
    section_ = next;
    if (sectionChanged)
        Q_EMIT this->sectionChanged();
    // Runs even when the section stays the same: choosing the current section again drops a filter
    // picked by hand. An unchanged filter returns early without a rebuild.
    setCurrentFilter(nameOf(filterForSection(next)));
    // title() follows the section but is announced by listChanged, so this is needed when the
    // filter stayed equal and nothing was rebuilt.
    Q_EMIT listChanged();
}

void RoomListModel::setSelectedSpaceId(const QString& spaceId)
{
    if (selectedSpaceId_ == spaceId)
        return;
    selectedSpaceId_ = spaceId;
    Q_EMIT selectedSpaceIdChanged();
    rebuild();
}

void RoomListModel::setSearchText(const QString& text)
{
    if (searchText_ == text)
        return;
    searchText_ = text;
    // The typed text is kept beside it for the field: "  Anna " stays as typed while rooms are
    // matched against "anna".
    query_.searchWords = text.trimmed().toLower();
    Q_EMIT searchChanged();
    rebuild();
}

QString RoomListModel::currentFilter() const
{
    return nameOf(query_.filter);
}

void RoomListModel::setCurrentFilter(const QString& filter)
{
    // An unknown name means no filtering.
    const QuickRoomFilter next = quickRoomFilterNamed(filter).value_or(QuickRoomFilter::all);
    if (next == query_.filter)
        return;
    query_.filter = next;
    Q_EMIT currentFilterChanged();
    rebuild();
}

QString RoomListModel::languageCode() const
{
    return l10n_->languageCode();
}

void RoomListModel::setLanguageCode(const QString& code)
{
    const QString language = core::resolveL10nLanguage(code);
    // Compared after resolving, so a different code that resolves to the language in use rebuilds
    // nothing.
    if (language == l10n_->languageCode())
        return;
    l10n_ = core::lookupL10n(language);
    Q_EMIT languageCodeChanged();
    rebuild();
}

QString RoomListModel::emptyText() const
{
    if (mobile_) {
        if (!query_.searchWords.isEmpty())
            return QStringLiteral("Không tìm thấy kết quả");
        // The narrow list's empty texts are Vietnamese whatever languageCode says.
        return localizedEmptyMessage(query_.filter, core::L10nVi());
    }
    if (!query_.searchWords.isEmpty())
        return RoomListTexts::of(l10n()).noSearchResults;
    return localizedEmptyMessage(query_.filter, l10n());
}

QString RoomListModel::title() const
{
    return sectionTitle(section_, l10n());
}

QVariantMap RoomListModel::texts() const
{
    const RoomListTexts texts = RoomListTexts::of(l10n());
    return {
        {QStringLiteral("searchHint"), texts.searchHint},
        {QStringLiteral("inviteChip"), texts.inviteChip},
        {QStringLiteral("adminChip"), texts.adminChip},
        {QStringLiteral("adminTooltip"), texts.adminTooltip},
        {QStringLiteral("moderatorChip"), texts.moderatorChip},
        {QStringLiteral("moderatorTooltip"), texts.moderatorTooltip},
        {QStringLiteral("emptyTitle"), texts.emptyTitle},
        {QStringLiteral("newMessage"), texts.newMessage},
    };
}

QVariantList RoomListModel::createOptions() const
{
    QVariantList options;
    for (const CreateOption& option : createOptionsOf(l10n()))
        options.append(QVariantMap{{QStringLiteral("icon"), option.icon},
                                   {QStringLiteral("title"), option.title},
                                   {QStringLiteral("subtitle"), option.subtitle},
                                   {QStringLiteral("route"), option.route}});
    return options;
}

void RoomListModel::loadNextPage()
{
    const auto controller = providers_->read(core::slidingRoomListControllerProvider).value();
    // The loading check keeps a view that asks repeatedly while scrolling from starting the same
    // page twice.
    if (controller && controller->hasMore() && !controller->state().isLoading)
        core::spawn(controller->loadNextPage());
}

void RoomListModel::activate(const QString& roomId)
{
    // Only room rows match, so a placeholder's click marks nothing read but is still announced
    // below.
    const auto entry = std::find_if(entries_.begin(), entries_.end(), [&roomId](const RoomListEntry& e) {
        return e.kind == RoomListEntryKind::room && e.room.roomId == roomId;
    });
    if (entry != entries_.end() && entry->room.membership == QStringLiteral("join"))
        if (core::MatrixRoomService* service = core::MatrixRoomService::existing())
            core::spawn(service->markAsRead(roomId, false, true));
    Q_EMIT roomActivated(roomId);
}

void RoomListModel::markAllAsRead()
{
    core::spawn(runMarkAllAsRead(this));
}

// Static and given a QPointer because the list may be destroyed while this waits. The work on
// rooms and threads goes on regardless; only the signals need the model.
QCoro::Task<void> RoomListModel::runMarkAllAsRead(QPointer<RoomListModel> self)
{
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    // Copied before the first wait, so the loop covers the rooms known when the user asked.
    const std::vector<RoomInfo> rooms = service ? service->getRooms() : std::vector<RoomInfo>();
    core::MatrixRoomService::RoomsMarkedRead outcome;
    if (service)
        outcome = co_await service->markAllRoomsAsRead();
    for (const RoomInfo& room : rooms) {
        const QString roomId = room.roomId;
        co_await chat::markAllRoomThreadsOpenedDirect(roomId);
    }
    // Checked after the last wait, as the model can vanish during any of them.
    if (!self)
        co_return;
    Q_EMIT self->snackBarRequested(markAllReadMessage(outcome.marked, outcome.refused),
                                   outcome.refused > 0 ? kMarkAllRefusedSnackBarMs : kMarkAllReadSnackBarMs);
    Q_EMIT self->markAllAsReadFinished(outcome.marked);
}

void RoomListModel::awaitFirstDraw()
{
    core::FirstListGate::instance().claim();
}

void RoomListModel::firstStateDrawn()
{
    core::FirstListGate::instance().release();
}

void RoomListModel::listenForShortcuts()
{
    // The subscription lives in shortcuts_, which ties it to the model; other shortcut actions are
    // ignored.
    shortcuts_ = providers_->read(core::chatShortcutBusProvider).stream(this, [this](const core::ChatShortcutEvent& event) {
        if (event.action == core::ChatShortcutAction::focusRoomSearch)
            Q_EMIT searchFocusRequested();
    });
}

// Uses the same formatter as the rows, so a time shown elsewhere in the view reads alike.
QString RoomListModel::formatTime(const QDateTime& time) const
{
    return formatRoomListTime(time.isValid() ? std::optional<QDateTime>(time) : std::nullopt);
}

void RoomListModel::requestJumpToEvent(const QString& roomId, const QString& eventId, const QString& threadRootId)
{
    core::JumpToEventTarget target;
    target.roomId = roomId;
    target.eventId = eventId;
    // Left unset for an event outside a thread, rather than set to an empty id.
    if (!threadRootId.isEmpty())
        target.threadRootId = threadRootId;
    // The trimmed, lower-cased words go along, not the text as typed.
    if (!query_.searchWords.isEmpty())
        target.searchText = query_.searchWords;
    // After the room's screen had its first frame; dropped with the list.
    QTimer::singleShot(0, this, [this, target] { providers_->read(core::chatJumpToEventProvider).set(target); });
}

} // namespace tessaly::features::home

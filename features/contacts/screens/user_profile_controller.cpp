/*
 * Loads and merges what is known of one user for a profile view: name, avatar, blocked state,
 * presence, admin metadata, shared groups and encryption text. A new user or room goes through
 * restart(), which clears the state and starts a load numbered by loadGeneration_. Each load
 * carries an Owner snapshot and compares it after its waits, so an outdated one writes nothing.
 * The fields are filled in two steps, identity first and metadata later, with changed() after
 * each; the getters derive their values from these fields and the providers at every read.
 */
#include "features/contacts/screens/user_profile_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/social/matrix_social_service.h"
#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/people/admin/matrix_admin_service.h"
#include "core/rooms/people/direct_peer_profile_repository.h"
#include "core/rooms/people/viewer_peer_identity_store.h"
#include "core/services/guarded_zone.h"
#include "core/utils/display_name_sanitizer.h"
#include "features/contacts/models/profile_information.h"
#include "features/contacts/models/shared_group.h"
#include "features/contacts/providers/profile_room_providers.h"
#include "platform/matrix/matrix_client.h"
#include "platform/state/view_providers.h"

#include <QPointer>

namespace tessaly::features::contacts {
namespace {

using core::DisplayNameSanitizer;

bool usable(const std::optional<QString>& name)
{
    return !DisplayNameSanitizer::isRawOrInvalid(name);
}

// Blank text counts as absent, but other text is returned untrimmed: "  " gives nullopt, " An "
// stays " An ".
std::optional<QString> present(const QString& text)
{
    return text.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Wraps a profile that is already known in a task, so load() can await it just like the
// repository's answer.
QCoro::Task<core::DirectPeerProfile> readyProfile(core::DirectPeerProfile profile)
{
    co_return profile;
}

// A failure becomes an empty list, so the rest of the profile still loads; the user then counts as
// not blocked.
QCoro::Task<QStringList> blockedOrEmpty(core::MatrixUserProvider users)
{
    try {
        co_return co_await users.getBlockedUsers();
    } catch (const std::exception&) {
        co_return QStringList();
    }
}

// A failure becomes an empty profile, which load() recognises and does not store.
QCoro::Task<core::ExtendedProfile> extendedOrEmpty(QString userId, std::optional<QString> fallbackName)
{
    try {
        co_return co_await core::MatrixAdminService::instance().fetchUserExtendedProfile(userId, fallbackName);
    } catch (const std::exception&) {
        co_return core::ExtendedProfile();
    }
}

} // namespace

UserProfileController::UserProfileController(QObject* parent)
    : UserProfileController(*platform::viewProviders(), parent)
{
}

UserProfileController::UserProfileController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
}

UserProfileController::~UserProfileController() = default;

void UserProfileController::setUserId(const QString& userId)
{
    if (userId == userId_)
        return;
    userId_ = userId;
    Q_EMIT inputsChanged();
    restart();
}

void UserProfileController::setRoomId(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    roomId_ = roomId;
    Q_EMIT inputsChanged();
    restart();
}

void UserProfileController::setDisplayName(const QString& name)
{
    if (name == displayName_)
        return;
    // The given name and avatar are only fallbacks for display, so a new one calls for a redraw
    // and not for a reload.
    displayName_ = name;
    Q_EMIT inputsChanged();
    Q_EMIT changed();
}

void UserProfileController::setAvatarUrl(const QString& url)
{
    if (url == avatarUrl_)
        return;
    avatarUrl_ = url;
    Q_EMIT inputsChanged();
    Q_EMIT changed();
}

void UserProfileController::componentComplete()
{
    // Must be set before the restart() at the end, which does nothing while it is false.
    completed_ = true;
    auto redraw = [this](auto&) { Q_EMIT changed(); };
    // Every room list: a group joined, a member come or gone.
    subscriptions_.push_back(providers_.listen(core::roomListStreamProvider, redraw));
    subscriptions_.push_back(providers_.listen(core::currentUserIdProvider, redraw));
    subscriptions_.push_back(providers_.listen(core::matrixCurrentStateProvider, redraw));
    // Another profile holder: what it told is forgotten, the metadata stays.
    subscriptions_.push_back(providers_.listen(core::directPeerProfileRevisionProvider, [this](auto& revision) {
        // startLoad() records the revision it works with, so being told of that same one again
        // starts no second load.
        if (revision.value() == shownPeerRevision_)
            return;
        profile_.reset();
        blocked_ = false;
        loading_ = true;
        Q_EMIT changed();
        // On the next turn: the new holder's repository is not made before its revision is told.
        QMetaObject::invokeMethod(this, [this] { startLoad(); }, Qt::QueuedConnection);
    }));
    restart();
}

// Another user or room: everything starts over.
void UserProfileController::restart()
{
    // Before completion the setters only store their values; the user and room can thus arrive in
    // either order and componentComplete() starts a single load for both.
    if (!completed_)
        return;
    profile_.reset();
    blocked_ = false;
    loading_ = true;
    metadataLoading_ = true;
    adminMetadata_.clear();
    followPresence();
    startLoad();
    Q_EMIT changed();
}

void UserProfileController::followPresence()
{
    // The former user's presence and subscription go first, so they cannot show under the new
    // user, nor linger when the ID is empty.
    presence_.reset();
    presenceSubscription_ = {};
    if (userId_.isEmpty())
        return;
    auto take = [this](core::UserPresenceNotifier& holder) {
        // Used both for changes and for the first read below. A holder without data clears the
        // presence, which presenceKind() then gives as unknown.
        presence_ = holder.value().hasData() ? holder.value().value : std::nullopt;
        Q_EMIT changed();
    };
    presenceSubscription_ = providers_.listen(core::userPresencePresentationProvider(userId_), take);
    take(providers_.read(core::userPresencePresentationProvider(userId_)));
}

platform::matrix::MatrixClient* UserProfileController::safeRoomClient() const
{
    try {
        // Gives the room service's client only while the session has one as well. Failures end as
        // null, so callers need to test just the pointer; Owner also keeps it to notice a change
        // of client.
        if (!core::MatrixService::instance().clientOrNull())
            return nullptr;
        core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
        return rooms ? rooms->clientOrNull() : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

UserProfileController::Owner UserProfileController::capture() const
{
    return {loadGeneration_, userId_, providers_.read(core::directPeerProfileRevisionProvider).value(),
            providers_.read(core::matrixPresenceRevisionProvider).value(), safeRoomClient()};
}

bool UserProfileController::isCurrent(const Owner& owner) const
{
    // Stricter than actsFor(): a presence revision that moves on makes a load outdated, while a
    // chat or call already asked for still goes through.
    return actsFor(owner) && owner.peerRevision == providers_.read(core::directPeerProfileRevisionProvider).value()
           && owner.presenceRevision == providers_.read(core::matrixPresenceRevisionProvider).value();
}

bool UserProfileController::actsFor(const Owner& owner) const
{
    return owner.generation == loadGeneration_ && owner.userId == userId_ && owner.client == safeRoomClient();
}

void UserProfileController::startLoad()
{
    // Raised before capture(), or the new load would carry the old number and drop its own
    // results. Going from 3 to 4, a load still holding 3 stops at its next check.
    ++loadGeneration_;
    shownPeerRevision_ = providers_.read(core::directPeerProfileRevisionProvider).value();
    core::spawn(load(capture()));
}

core::PeerAvailabilityStatus UserProfileController::availabilityInRoom() const
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    const auto room = rooms && !roomId_.isEmpty() ? rooms->getRoomById(roomId_) : std::nullopt;
    // Without a room to look in, the user counts as active. Only a membership of leave or ban
    // makes him unavailable; an invite or a missing member state does not.
    if (!room)
        return core::PeerAvailabilityStatus::active;
    const auto member = room->memberState(userId_.toStdString());
    const std::string membership =
        member && member->content.is_object() ? member->content.value("membership", std::string()) : std::string();
    return membership == "leave" || membership == "ban" ? core::PeerAvailabilityStatus::unavailable
                                                        : core::PeerAvailabilityStatus::active;
}

QCoro::Task<void> UserProfileController::load(Owner owner)
{
    QPointer<UserProfileController> self(this);
    const QString userId = owner.userId;
    // The inputs are read before the first wait, so this load uses one consistent pair of
    // fallbacks even if the setters are called meanwhile.
    const std::optional<QString> givenName = present(displayName_);
    const std::optional<QString> givenAvatar = present(avatarUrl_);
    try {
        const std::optional<core::PeerIdentity> remembered = core::ViewerPeerIdentityStore::instance().get(userId);
        const core::PeerAvailabilityStatus availability = availabilityInRoom();

        core::DirectPeerProfileRepository* repository =
            providers_.read(core::directPeerProfileRepositoryProvider).value();
        // With no repository, the remembered identity stands in for the peer's answer, and the
        // given name and avatar where nothing is remembered.
        auto peerTask = repository
                            ? repository->requestVisible(userId)
                            : readyProfile({remembered ? present(remembered->displayName) : givenName,
                                            remembered && remembered->avatarUrl ? remembered->avatarUrl : givenAvatar});
        // A QCoro task starts when it is called, so this lookup and the blocked list are under way
        // together; the co_awaits below only collect their results.
        auto extendedTask = extendedOrEmpty(userId, givenName);
        auto blockedTask = blockedOrEmpty(providers_.read(core::matrixUserProvider).value());

        // The extended profile is not awaited yet, so a slow metadata lookup does not hold back
        // the name and blocked state.
        const core::DirectPeerProfile peer = co_await peerTask;
        const QStringList blockedIds = co_await blockedTask;
        if (!self || !isCurrent(owner))
            co_return;

        // The first usable name wins: the peer's, then the remembered one, else the given one even
        // if unusable. With a raw ID from the peer and "An" remembered, "An" is taken. The avatar
        // follows the same order but need only be present.
        std::optional<QString> name = peer.displayName;
        if (!usable(name))
            name = remembered && usable(remembered->displayName) ? std::optional(remembered->displayName) : givenName;
        std::optional<QString> avatar = peer.avatarUrl;
        if (!avatar)
            avatar = remembered && remembered->avatarUrl ? remembered->avatarUrl : givenAvatar;
        // Only a usable name is remembered, so a raw ID never enters the store from here.
        if (usable(name)) {
            core::ViewerPeerIdentityStore::instance().remember(avatar, *name, userId);
            if (core::MatrixRoomService* rooms = core::MatrixRoomService::existing())
                rooms->notifyRoomListChanged();
        }
        profile_ = LoadedProfile{userId, name, avatar};
        blocked_ = blockedIds.contains(userId);
        availability_ = availability;
        loading_ = false;
        Q_EMIT changed();

        const core::ExtendedProfile extended = co_await extendedTask;
        if (!self || !isCurrent(owner))
            co_return;
        // An empty answer keeps the metadata already held, which matters after a change of peer
        // revision, where the old metadata was left in place.
        if (!extended.isEmpty())
            adminMetadata_ = extended;
        const std::optional<QString> metadataName = present(extended.value(QStringLiteral("displayName")).trimmed());
        // profile_ is still filled here: whatever resets it also brings a new generation or
        // follows a new peer revision, and isCurrent() has just ruled out both. The metadata's
        // name is used only if no usable one was found, and its avatar only if there is none.
        if (!usable(profile_->displayName) && usable(metadataName)) {
            const std::optional<QString> metadataAvatar = present(extended.value(QStringLiteral("avatarUrl")).trimmed());
            profile_ = LoadedProfile{userId, metadataName, profile_->avatarUrl ? profile_->avatarUrl : metadataAvatar};
        }
        metadataLoading_ = false;
        Q_EMIT changed();
    } catch (const std::exception&) {
        // Tested on failure too: a load for user A that fails after the switch to B must not end
        // B's loading state.
        if (!self || !isCurrent(owner))
            co_return;
        loading_ = false;
        metadataLoading_ = false;
        Q_EMIT changed();
    }
}

bool UserProfileController::isSelf() const
{
    core::MatrixService& session = core::MatrixService::instance();
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    // Without a room service or a login, the session's own client says who the viewer is;
    // otherwise the room service's client does.
    platform::matrix::MatrixClient* client =
        !rooms || !session.isLoggedIn() ? session.clientOrNull() : safeRoomClient();
    return client && client->userId() && QString::fromStdString(*client->userId()) == userId_;
}

QString UserProfileController::shownName() const
{
    // The loaded name comes before the given one. If the chosen one is unusable, the cleaned
    // Matrix ID is shown, with the Vietnamese text for an unknown contact passed as its fallback.
    const std::optional<QString> name = profile_ && profile_->displayName ? profile_->displayName : present(displayName_);
    if (!usable(name))
        return DisplayNameSanitizer::cleanMatrixId(userId_, QStringLiteral("Liên hệ không xác định"));
    return name->trimmed();
}

QString UserProfileController::shownAvatarUrl() const
{
    return profile_ && profile_->avatarUrl ? *profile_->avatarUrl : avatarUrl_;
}

int UserProfileController::presenceKind() const
{
    // An inactive account overrides whatever presence was received; lastActive() likewise hides
    // its time.
    if (inactive())
        return int(core::PresenceKind::membershipOverride);
    return int(presence_ ? presence_->kind : core::PresenceKind::unknown);
}

QDateTime UserProfileController::lastActive() const
{
    // An invalid QDateTime stands for no known time.
    return presence_ && presence_->lastActive && !inactive() ? *presence_->lastActive : QDateTime();
}

QVariantList UserProfileController::sharedGroups() const
{
    // Without a signed-in viewer there is nobody to share a group with, so the list is empty. The
    // rows are built anew from the client's rooms at each call, and room list updates emit
    // changed() to have them read again.
    const std::optional<QString> viewer = providers_.read(core::currentUserIdProvider).value();
    if (!viewer || userId_.isEmpty())
        return {};
    platform::matrix::MatrixClient* client = safeRoomClient();
    if (!client)
        return {};
    QVariantList rows;
    const auto candidates = sharedGroupCandidates(client->rooms(), *viewer, userId_);
    for (const SharedGroup& group : sharedGroupsFor(candidates, userId_, *viewer))
        rows.append(QVariantMap{{QStringLiteral("roomId"), group.roomId}, {QStringLiteral("title"), group.safeTitle()}});
    return rows;
}

QVariantMap UserProfileController::information() const
{
    // Read at every draw: what the social service synced since shows now.
    const QJsonObject social = core::MatrixSocialService::instance().getSocialProfileData(userId_);
    return ProfileInformation::of(adminMetadata_, metadataLoading_, social, shownName()).toVariant();
}

QString UserProfileController::encryptionText() const
{
    // The room the view came from, else the joined direct room with the user.
    const auto panelRoom = [this]() -> std::optional<platform::matrix::Room> {
        // Only an empty room ID leads to the direct room. An ID whose room is not found gives no
        // room, and encryptionStateText() is called with that.
        if (roomId_.isEmpty())
            return providers_.read(profileExistingDirectRoomProvider).value()(userId_);
        core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
        return rooms ? rooms->getRoomById(roomId_) : std::nullopt;
    };
    const std::optional<platform::matrix::Room> room = panelRoom();
    const std::optional<QString> viewer = providers_.read(core::currentUserIdProvider).value();
    return encryptionStateText(room, viewer.value_or(QString()), userId_);
}

} // namespace tessaly::features::contacts

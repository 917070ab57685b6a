/*
 * Looks up, searches and updates user profiles, and fills gaps in the server's answers from local
 * sources. Names and avatars come from the profile request first, then from member events in the
 * rooms, then from identities remembered by rooms_, and at last from the Matrix id itself. The
 * user's own result is kept in cachedOwnProfile_, which the two update methods also rewrite once
 * the server has accepted a change. Avatars arrive as mxc URIs, and several methods turn them into
 * HTTP addresses through mxcToHttpUrl().
 */
#include "core/matrix/matrix_service.h"

#include "core/matrix/mxc_uri.h"
#include "core/matrix/own_server_name.h"
#include "core/matrix/session_rooms.h"
#include "core/services/first_list_gate.h"
#include "core/utils/copy_of.h"
#include "core/utils/debug_console.h"
#include "core/utils/display_name_sanitizer.h"
#include "core/utils/vietnamese_text.h"
#include "platform/matrix/matrix_client.h"


namespace tessaly::core {
namespace {

// An absent value and an empty one stay distinct: "" from the server gives an optional that holds
// an empty string, so callers that need real text also test isEmpty().
std::optional<QString> optionalText(const std::optional<std::string>& value)
{
    if (!value)
        return std::nullopt;
    return QString::fromStdString(*value);
}

// Callers dereference the name as soon as this returns false, so an absent name has to count as
// invalid.
bool rawOrInvalid(const std::optional<QString>& name)
{
    return DisplayNameSanitizer::isRawOrInvalid(name);
}

// The member event of a user in a room: its display name and avatar URL.
std::pair<std::optional<QString>, std::optional<QString>> memberFields(const platform::matrix::Room& room,
                                                                       const QString& userId)
{
    const auto event = room.state("m.room.member", userId.toStdString());
    if (!event || !event->content.is_object())
        return {};
    // Each field is type-checked by itself. A "displayname" of null or a number leaves the name
    // absent without an exception, and the avatar is still read.
    std::optional<QString> name, avatar;
    if (const auto it = event->content.find("displayname"); it != event->content.end() && it->is_string())
        name = QString::fromStdString(it->get<std::string>()).trimmed();
    if (const auto it = event->content.find("avatar_url"); it != event->content.end() && it->is_string())
        avatar = QString::fromStdString(it->get<std::string>()).trimmed();
    return {name, avatar};
}

// A media URI from an event becomes part of a URL only when its server name
// (host labels or a bracketed IPv6 address, an optional port) and its media
// id are well formed; the whole text must match, a trailing line break too.
} // namespace

// Returns an empty string for an absent or malformed URI, so callers must test the result before
// using it as an address. The base is the session's homeserver, or the default one when there is
// none.
QString MatrixService::mxcToHttpUrl(const std::optional<QString>& uri) const
{
    if (!uri)
        return {};
    // Any other address is a peer's choice and is never fetched.
    const auto mxc = MxcUri::parse(*uri);
    if (!mxc)
        return {};
    QString base = homeserverUrl().value_or(defaultHomeserverUrl());
    while (base.endsWith('/'))
        base.chop(1);
    return base + u'/' + mxc->downloadPath("r0");
}

// Maps the empty result to nullopt, so that fallbacks written as "if (!avatar)" also apply to a
// URI that could not be parsed.
std::optional<QString> MatrixService::mxcToNullableHttpUrl(const std::optional<QString>& uri) const
{
    const QString url = mxcToHttpUrl(uri).trimmed();
    if (url.isEmpty())
        return std::nullopt;
    return url;
}

// cachedOwnProfile_ can outlive a change of account, so it counts only while its id equals the
// current one. With no current id the comparison is false and nothing is returned.
std::optional<MatrixProfile> MatrixService::cachedCurrentUserProfile() const
{
    if (cachedOwnProfile_ && userId() == cachedOwnProfile_->userId)
        return cachedOwnProfile_;
    return std::nullopt;
}

// Settles name and avatar independently, so the two may come from different sources. A failed
// request is logged and leaves both to the fallbacks; nullopt comes back only when nobody is
// logged in.
QCoro::Task<std::optional<MatrixProfile>> MatrixService::getCurrentUserProfile()
{
    co_await FirstListGate::instance().passed();
    // Read after the gate, because the session may have changed while this coroutine was waiting.
    const auto own = userId();
    if (!isLoggedIn() || !own)
        co_return std::nullopt;
    const auto remembered = rememberedIdentity(*own);
    std::optional<QString> name, avatar;
    try {
        const auto profile = co_await client().getProfile(own->toStdString());
        if (const auto n = optionalText(profile.displayName); !rawOrInvalid(n))
            name = n->trimmed();
        // The avatar can still be absent after this, when the URI is malformed. The room search
        // below then looks for another one.
        if (const auto a = optionalText(profile.avatarUrl); a && !a->trimmed().isEmpty())
            avatar = mxcToNullableHttpUrl(a->trimmed());
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("Failed to get user profile: ") + QString::fromUtf8(error.what()));
    }
    // client_ is tested again because the request above suspended the coroutine. The rooms are
    // searched only for what is still missing, and the loop ends once both values are found.
    if (client_ && (!name || !avatar)) {
        for (const auto& room : client_->rooms()) {
            const auto [memberName, memberAvatar] = memberFields(room, *own);
            if (!name && !rawOrInvalid(memberName))
                name = memberName;
            if (!avatar && memberAvatar && !memberAvatar->isEmpty())
                avatar = mxcToNullableHttpUrl(memberAvatar);
            if (name && avatar)
                break;
        }
    }
    // The profile remembered from a previous account is never this one's.
    const std::optional<MatrixProfile> cachedOwn = cachedCurrentUserProfile();
    // The remembered identity comes before the cached profile, and the name derived from the id is
    // the last resort. Each branch assigns a name, so it can be dereferenced further down.
    if (!name) {
        if (remembered)
            name = remembered->displayName;
        else if (cachedOwn && cachedOwn->displayName)
            name = cachedOwn->displayName;
        else
            name = DisplayNameSanitizer::cleanMatrixId(*own, MatrixAccountSession::localpart(*own));
    }
    // A remembered identity without a picture does not end the search: the cached profile's avatar
    // is tried next, and may be absent too.
    if (!avatar)
        avatar = remembered && remembered->avatarUrl ? remembered->avatarUrl
                                                     : (cachedOwn ? cachedOwn->avatarUrl : std::nullopt);
    // The id-derived name can itself be raw or invalid. It is then returned to the caller but not
    // stored as an identity.
    if (!rawOrInvalid(name))
        rememberIdentity(avatar, *name, *own);
    cachedOwnProfile_ = MatrixProfile{*own, name, avatar, PeerAvailabilityStatus::active};
    co_return copyOf(cachedOwnProfile_);
}

// Gives the server's answer as it stands: no fallback, no change to the cache, and the avatar is
// not converted to an HTTP address. Unlike getCurrentUserProfile(), a failed request yields
// nullopt.
QCoro::Task<std::optional<MatrixProfile>> MatrixService::getCurrentProfile()
{
    co_await FirstListGate::instance().passed();
    const auto own = userId();
    if (!isLoggedIn() || !own)
        co_return std::nullopt;
    try {
        const auto profile = co_await client().getProfile(own->toStdString());
        co_return MatrixProfile{*own, optionalText(profile.displayName), optionalText(profile.avatarUrl),
                                PeerAvailabilityStatus::active};
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("Failed to get profile: ") + QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

// Always has some profile to offer when the request fails: the remembered name and avatar, or a
// name made from the id, marked unavailable.
QCoro::Task<MatrixProfile> MatrixService::getUserProfile(QString userId)
{
    const QString fallback = DisplayNameSanitizer::cleanMatrixId(userId, MatrixAccountSession::localpart(userId));
    const auto remembered = rememberedIdentity(userId);
    const auto rememberedName = remembered ? std::optional<QString>(remembered->displayName) : std::nullopt;
    const auto rememberedAvatar = remembered ? remembered->avatarUrl : std::nullopt;
    const auto unavailable = MatrixProfile{userId, rememberedName.value_or(fallback), rememberedAvatar,
                                           PeerAvailabilityStatus::unavailable};
    if (!client_ || userId.isEmpty())
        co_return MatrixProfile{userId, rememberedName.value_or(fallback), rememberedAvatar,
                                remembered ? PeerAvailabilityStatus::unavailable : PeerAvailabilityStatus::active};
    try {
        const auto profile = co_await client_->getProfile(userId.toStdString());
        std::optional<QString> name = optionalText(profile.displayName);
        std::optional<QString> avatar = optionalText(profile.avatarUrl);
        // Fills gaps from the rooms. The first usable value of each kind stays, since the tests
        // inside the loop fail once it is set, so name and avatar may come from different rooms.
        if (client_ && (rawOrInvalid(name) || !avatar || avatar->isEmpty())) {
            for (const auto& room : client_->rooms()) {
                const auto [memberName, memberAvatar] = memberFields(room, userId);
                if (rawOrInvalid(name) && !rawOrInvalid(memberName))
                    name = memberName;
                if ((!avatar || avatar->isEmpty()) && memberAvatar && !memberAvatar->isEmpty())
                    avatar = memberAvatar;
            }
        }
        const bool valid = !rawOrInvalid(name);
        // The remembered name is preferred to the id-derived one. If a new avatar arrives without
        // a valid name, the remembered name can therefore be stored again together with that
        // avatar.
        const QString shown = valid ? name->trimmed() : rememberedName.value_or(fallback);
        const std::optional<QString> avatarUrl =
            avatar && !avatar->isEmpty() ? mxcToNullableHttpUrl(avatar) : rememberedAvatar;
        // A fallback name is no identity: only a real or remembered name is kept.
        if (valid || (avatarUrl && rememberedName))
            rememberIdentity(avatarUrl, shown, userId);
        // For example, if neither the server nor a room gives a valid name but one is remembered,
        // that name is shown and the profile is marked unavailable. With nothing remembered it is
        // marked active.
        const auto availability = valid || !remembered ? PeerAvailabilityStatus::active : PeerAvailabilityStatus::unavailable;
        co_return MatrixProfile{userId, shown, avatarUrl, availability};
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("Failed to get user profile: ") + QString::fromUtf8(error.what()));
    }
    co_return unavailable;
}

// Collects matches from four sources in turn: an exact id, the server's directory, members of
// known rooms, and a guessed id on the own server. present() keeps the first entry for an id, so
// earlier sources win. The user's own id is left out.
QCoro::Task<QList<MatrixProfile>> MatrixService::searchUsers(QString query)
{
    if (!isLoggedIn())
        throw MatrixServiceError(QStringLiteral("Not logged in"));
    const QString q = query.trimmed();
    QList<MatrixProfile> results;
    if (q.isEmpty())
        co_return results;
    const QString me = userId().value_or(QString());
    const auto present = [&results](const QString& id) {
        return std::any_of(results.begin(), results.end(), [&id](const MatrixProfile& p) { return p.userId == id; });
    };
    // Prefers the given name, then the remembered one, then the local part of the id. The fixed
    // Vietnamese word for "member" is used when even that is unusable.
    const auto nameFor = [this](const std::optional<QString>& name, const QString& id) -> QString {
        if (!rawOrInvalid(name))
            return *name;
        if (const auto remembered = rememberedIdentity(id))
            return remembered->displayName;
        const QString local = MatrixAccountSession::localpart(id);
        return id.isEmpty() || rawOrInvalid(local) ? QStringLiteral("Thành viên") : local;
    };
    const auto avatarFor = [this](const std::optional<QString>& avatar, const QString& id) -> std::optional<QString> {
        if (avatar && !avatar->isEmpty())
            return avatar;
        const auto remembered = rememberedIdentity(id);
        return remembered ? remembered->avatarUrl : std::nullopt;
    };
    // A full id typed by the user is listed even if its profile request fails, with the local part
    // as its name, so a person whose profile cannot be read can still be picked.
    if (q.startsWith('@') && q.contains(':') && q != me) {
        try {
            const auto profile = co_await client().getProfile(q.toStdString());
            results.append({q, optionalText(profile.displayName).value_or(MatrixAccountSession::localpart(q)),
                            optionalText(profile.avatarUrl), PeerAvailabilityStatus::active});
        } catch (const std::exception&) {
            results.append({q, MatrixAccountSession::localpart(q), std::nullopt, PeerAvailabilityStatus::active});
        }
    }
    // A directory failure is only logged, so the room members below are still searched.
    try {
        const auto answer = co_await client().searchUserDirectory(q.toStdString());
        if (const auto list = answer.find("results"); list != answer.end() && list->is_array()) {
            for (const auto& hit : *list) {
                // The user id is the one field a hit must have. Name and avatar are optional and
                // are filled by nameFor() and avatarFor().
                if (!hit.is_object() || !hit.contains("user_id") || !hit["user_id"].is_string())
                    continue;
                const QString id = QString::fromStdString(hit["user_id"].get<std::string>());
                if (id == me || present(id))
                    continue;
                std::optional<QString> name, avatar;
                if (hit.contains("display_name") && hit["display_name"].is_string())
                    name = QString::fromStdString(hit["display_name"].get<std::string>());
                if (hit.contains("avatar_url") && hit["avatar_url"].is_string())
                    avatar = QString::fromStdString(hit["avatar_url"].get<std::string>());
                results.append({id, nameFor(name, id), avatarFor(avatar, id), PeerAvailabilityStatus::active});
            }
        }
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("Search user directory failed: ") + QString::fromUtf8(error.what()));
    }
    try {
        // Ids are compared with the query stripped of "@", names with the query as typed. For
        // "@An" the term is "An", which matches "@an:example.org" in lower case. The query "@"
        // alone leaves an empty term, and then each member not yet listed matches.
        const QString term = QString(q).remove('@').trimmed();
        for (const auto& room : client().rooms()) {
            for (const auto& member : room.members()) {
                // Members with an empty id all get the same text here, so present() lets at most
                // one of them into the results.
                const QString id = member.userId.empty() ? QStringLiteral("@unknown:unknown")
                                                         : QString::fromStdString(member.userId);
                if (id == me || present(id))
                    continue;
                const QString name = nameFor(member.displayName.empty() ? std::nullopt
                                                                        : std::optional<QString>(QString::fromStdString(member.displayName)),
                                             id);
                const bool matches = term.isEmpty() || id.toLower().contains(term.toLower())
                    || VietnameseText::fold(id).contains(VietnameseText::fold(term))
                    || name.toLower().contains(q.toLower())
                    || VietnameseText::fold(name).contains(VietnameseText::fold(q));
                if (!matches)
                    continue;
                const auto [memberName, memberAvatar] = memberFields(room, id);
                results.append({id, name, avatarFor(memberAvatar, id), PeerAvailabilityStatus::active});
            }
        }
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("Search local users failed: ") + QString::fromUtf8(error.what()));
    }
    // A plain word such as "an" is also tried as "@an:" plus the own server name. A colon would
    // mean a server part was already typed, and a space rules the text out as a single name.
    if (!q.contains(':') && !q.contains(' ')) {
        const QString bare = QString(q).remove('@');
        const QString candidate = QStringLiteral("@") + bare + QLatin1Char(':') + ownServerName();
        if (candidate != me && !present(candidate)) {
            // This id is a guess, so a failed request drops it, unlike the id typed in full above.
            try {
                const auto profile = co_await client().getProfile(candidate.toStdString());
                results.append({candidate, optionalText(profile.displayName).value_or(bare),
                                optionalText(profile.avatarUrl), PeerAvailabilityStatus::active});
            } catch (const std::exception&) {
            }
        }
    }
    co_return results;
}

// The server is asked first. If it refuses, the exception leaves the cached profile and the
// remembered identity as they were.
QCoro::Task<void> MatrixService::updateDisplayName(QString name)
{
    if (!isLoggedIn())
        throw MatrixServiceError(QStringLiteral("Not logged in"));
    const QString own = *userId();
    co_await client().setDisplayName(name.toStdString());
    // Only the name changes, so the avatar known so far is carried over into the new profile and
    // identity.
    const auto avatar = cachedOwnProfile_ ? cachedOwnProfile_->avatarUrl : std::nullopt;
    cachedOwnProfile_ = MatrixProfile{own, name, avatar, PeerAvailabilityStatus::active};
    rememberIdentity(avatar, name, own);
}

// Uploads the picture, then points the profile at it. An exception from either request reaches the
// caller before anything local is changed.
QCoro::Task<void> MatrixService::updateAvatar(QByteArray bytes, QString fileName)
{
    if (!isLoggedIn())
        throw MatrixServiceError(QStringLiteral("Not logged in"));
    const QString own = *userId();
    const std::string mxc = co_await client().uploadContent(std::move(bytes), fileName.toStdString());
    co_await client().setAvatarUrl(mxc);
    // The server gets the mxc URI, while the cache and the remembered identity hold the HTTP
    // address built from it.
    const QString http = mxcToHttpUrl(QString::fromStdString(mxc));
    // The name is carried over from the cache or the remembered identity. If neither has one, the
    // profile is cached without a name and no identity is stored.
    std::optional<QString> name = cachedOwnProfile_ ? cachedOwnProfile_->displayName : std::nullopt;
    if (!name) {
        if (const auto remembered = rememberedIdentity(own))
            name = remembered->displayName;
    }
    cachedOwnProfile_ = MatrixProfile{own, name, http, PeerAvailabilityStatus::active};
    if (!rawOrInvalid(name))
        rememberIdentity(http, *name, own);
}

// Returns the content URI given by the server, not an HTTP address. Callers that want to load the
// file need mxcToHttpUrl() first.
QCoro::Task<QString> MatrixService::uploadFile(QByteArray bytes, QString fileName)
{
    if (!isLoggedIn() || !client_)
        throw MatrixServiceError(QStringLiteral("Not logged in"));
    co_return QString::fromStdString(co_await client().uploadContent(std::move(bytes), fileName.toStdString()));
}

// Without a room service this behaves as if nothing were remembered, so the callers' fallbacks
// apply unchanged.
std::optional<PeerIdentity> MatrixService::rememberedIdentity(const QString& userId) const
{
    return rooms_ ? rooms_->rememberedIdentity(userId) : std::nullopt;
}

// Does nothing without a room service. The name comes before the id and both are QString, so
// swapped arguments would still compile.
void MatrixService::rememberIdentity(const std::optional<QString>& avatarUrl, const QString& displayName,
                                     const QString& userId)
{
    if (rooms_)
        rooms_->rememberIdentity(avatarUrl, displayName, userId);
}

} // namespace tessaly::core

/*
 * Chooses a room's title from the sources it has, in a fixed order of preference, and reports
 * which source won. The RoomInfo overload only maps its fields to the input data and calls the
 * other one, so both follow the same order. Explicit, peer and hero names pass through one filter
 * that trims them and drops unusable ones.
 */
#include "core/rooms/room_title_resolver.h"

#include "core/rooms/list/room_info.h"
#include "core/utils/display_name_sanitizer.h"

namespace tessaly::core {
namespace {

std::optional<QString> usable(const std::optional<QString>& name)
{
    // isRawOrInvalid has to reject an absent name, as the other branch dereferences it.
    return DisplayNameSanitizer::isRawOrInvalid(name) ? std::nullopt : std::optional<QString>(name->trimmed());
}

} // namespace

QString toString(RoomTitleSource source)
{
    switch (source) {
    case RoomTitleSource::explicitName:
        return QStringLiteral("RoomTitleSource.explicitName");
    case RoomTitleSource::directPeer:
        return QStringLiteral("RoomTitleSource.directPeer");
    case RoomTitleSource::canonicalAlias:
        return QStringLiteral("RoomTitleSource.canonicalAlias");
    case RoomTitleSource::heroes:
        return QStringLiteral("RoomTitleSource.heroes");
    case RoomTitleSource::fallback:
        break;
    }
    return QStringLiteral("RoomTitleSource.fallback");
}

RoomTitle RoomTitleResolver::resolve(const RoomPresentationInputData& input)
{
    if (const auto name = usable(input.explicitRoomName))
        return {*name, RoomTitleSource::explicitName};
    if (const auto peer = usable(input.directPeerDisplayName); peer && input.isDirectChat)
        return {*peer, RoomTitleSource::directPeer};
    // The id is shown as it stands, without the name filter, which is there to pass over raw ids.
    if (const QString inviter = input.inviterUserId.value_or(QString()).trimmed(); !inviter.isEmpty() && input.isDirectChat)
        return {inviter, RoomTitleSource::directPeer};
    // A value starting with '!' has the form of a room id, not of an alias.
    if (const QString alias = input.canonicalAlias.trimmed(); !alias.isEmpty() && !alias.startsWith('!'))
        return {alias, RoomTitleSource::canonicalAlias};
    // The heroes are names already.
    const QStringList heroes = resolveHeroDisplayNames(input.heroes.value_or(QStringList()),
                                                       [](const QString& name) { return std::optional(name); });
    if (!heroes.isEmpty())
        return {heroes.join(QStringLiteral(", ")), RoomTitleSource::heroes};
    return {input.isDirectChat ? QStringLiteral("Cuộc trò chuyện") : QStringLiteral("Nhóm trò chuyện"),
            RoomTitleSource::fallback};
}

RoomTitle RoomTitleResolver::resolve(const RoomInfo& info)
{
    // Only an invitation passes the peer's id on; a joined direct room whose peer has no usable
    // name moves on to the alias, the heroes and the fallback.
    const bool invited = info.membership == QStringLiteral("invite");
    return resolve(RoomPresentationInputData{info.roomId, info.isDirectChat, info.explicitRoomName,
                                             info.directPeerDisplayName, info.canonicalAlias, info.heroes,
                                             invited ? info.directPeerUserId : std::nullopt});
}

QStringList RoomTitleResolver::resolveHeroDisplayNames(
    const QStringList& heroIds, const std::function<std::optional<QString>(const QString&)>& displayNameOf)
{
    QStringList names;
    // Unusable names are dropped, so the result can be shorter than heroIds or empty, and
    // positions need not match.
    for (const QString& id : heroIds)
        if (const auto name = usable(displayNameOf(id)))
            names << *name;
    return names;
}

} // namespace tessaly::core

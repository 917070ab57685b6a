/*
 * Translates between the presence strings of the wire, the MatrixOwnPresence enum and the presence
 * that is shown. presentationFromPresence parses through matrixOwnPresenceFromWire, which in turn
 * compares against wireName, so the spelling of the values is kept in one place.
 */
#include "core/rooms/people/presence/presence_presentation.h"

namespace tessaly::core {

std::optional<MatrixOwnPresence> matrixOwnPresenceFromWire(const std::string& presence)
{
    // The match is exact, so "Online" gives none. A new enum value needs an entry in this list as
    // well as a case in wireName, or it would not be parsed.
    for (const MatrixOwnPresence value : {MatrixOwnPresence::online, MatrixOwnPresence::unavailable, MatrixOwnPresence::offline})
        if (wireName(value) == presence)
            return value;
    return std::nullopt;
}

std::string wireName(MatrixOwnPresence presence)
{
    switch (presence) {
    case MatrixOwnPresence::unavailable:
        return "unavailable";
    case MatrixOwnPresence::offline:
        return "offline";
    case MatrixOwnPresence::online:
        break;
    }
    return "online";
}

std::optional<PresencePresentation> presentationFromPresence(const std::string& presence,
                                                             std::optional<long long> lastActiveAgoMs)
{
    const std::optional<MatrixOwnPresence> state = matrixOwnPresenceFromWire(presence);
    if (!state)
        return std::nullopt;
    // The activity age is dropped for online and away, which keeps lastActive limited to offline.
    if (*state == MatrixOwnPresence::online)
        return PresencePresentation{PresenceKind::online, std::nullopt, std::nullopt};
    if (*state == MatrixOwnPresence::unavailable)
        return PresencePresentation{PresenceKind::away, std::nullopt, std::nullopt};
    std::optional<QDateTime> lastActive;
    // The wire gives an age, not a time: 120,000 becomes two minutes before the device's current
    // time. Without an age, lastActive stays empty and the user is just offline.
    if (lastActiveAgoMs)
        lastActive = QDateTime::currentDateTime().addMSecs(-*lastActiveAgoMs);
    return PresencePresentation{PresenceKind::offline, lastActive, std::nullopt};
}

} // namespace tessaly::core

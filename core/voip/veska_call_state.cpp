/*
 * Turns a call state into text in two ways: a translated label for the user, looked up through the
 * given L10n, and a fixed, untranslated name read from a table.
 */
#include "core/voip/veska_call_state.h"

#include "core/l10n/app_localizations.h"

namespace tessaly::core {

QString localizedText(VeskaCallState state, const L10n& l10n)
{
    using l10n::Label;
    switch (state) {
    case VeskaCallState::idle:
        break;
    case VeskaCallState::calling:
        return l10n.text(Label::calling);
    case VeskaCallState::ringing:
        return l10n.text(Label::callRinging);
    case VeskaCallState::incoming:
        return l10n.text(Label::incomingVoiceCall);
    case VeskaCallState::connecting:
        return l10n.text(Label::callConnecting);
    case VeskaCallState::connected:
        return l10n.text(Label::callInCall);
    case VeskaCallState::reconnecting:
        return l10n.text(Label::callReconnecting);
    case VeskaCallState::ended:
        return l10n.text(Label::callEnded);
    case VeskaCallState::rejected:
        return l10n.text(Label::callDeclined);
    }
    // Reached for idle, which breaks out of the switch, and for a value outside the enum.
    return {};
}

QString stateName(VeskaCallState state)
{
    // Indexed by the enum's numeric value, so the order must match the declaration: connected is 5
    // and names[5] is "connected". A new state needs its entry at the same position.
    static const char* const names[] = {"idle",      "calling",      "ringing", "incoming", "connecting",
                                        "connected", "reconnecting", "ended",   "rejected"};
    return QString::fromLatin1(names[int(state)]);
}

} // namespace tessaly::core

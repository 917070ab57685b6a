/*
 * Gives each of three membership states its Vietnamese label, through one factory per state that
 * keeps state and label matched.
 */
#pragma once

#include <QString>

namespace tessaly::core {

enum class MembershipVisualState { banned, left, invited };

// A membership shown in place of a member's presence.
struct MembershipPresentation {
    // A default-constructed value has the state left but an empty label, so it does not equal
    // left(): the comparison covers both fields.
    MembershipVisualState state = MembershipVisualState::left;
    QString label;

    static MembershipPresentation banned() { return {MembershipVisualState::banned, QStringLiteral("Đã bị chặn khỏi nhóm")}; }
    static MembershipPresentation left() { return {MembershipVisualState::left, QStringLiteral("Đã rời khỏi nhóm")}; }
    static MembershipPresentation invited()
    {
        return {MembershipVisualState::invited, QStringLiteral("Đã mời — chờ tham gia")};
    }
    bool operator==(const MembershipPresentation&) const = default;
};

} // namespace tessaly::core

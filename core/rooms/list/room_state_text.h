#pragma once

#include "platform/matrix/room.h"

#include <QString>

namespace tessaly::core {

// The string at `key` of the room's state event of `type`; empty when missing.
inline QString roomStateText(const platform::matrix::Room& room, const char* type, const char* key)
{
    const auto event = room.state(type);
    if (!event || !event->content.is_object())
        return {};
    const auto it = event->content.find(key);
    return it != event->content.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

} // namespace tessaly::core

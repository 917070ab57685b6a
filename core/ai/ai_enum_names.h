#pragma once

#include <QString>
#include <cstddef>
#include <optional>

namespace tessaly::core {

// The value whose written name is exactly the text; names are in declaration order.
template <class Enum, std::size_t N>
std::optional<Enum> enumNamed(const QString& name, const char* const (&names)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        if (name == QLatin1StringView(names[i]))
            return Enum(i);
    }
    return std::nullopt;
}

} // namespace tessaly::core

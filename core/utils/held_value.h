#pragma once

#include <QMetaType>
#include <QVariant>
#include <optional>

namespace tessaly::core {

// The value a QVariant holds when it holds a T; none for anything else. Unlike
// QVariant::value, T needs no default constructor.
template <class T>
std::optional<T> heldValue(const QVariant& variant)
{
    if (variant.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return *static_cast<const T*>(variant.constData());
}

} // namespace tessaly::core

#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <optional>

namespace tessaly::core {

// The stored names of an enumeration, in the order of its values, and the
// type name its text form starts with. Specialised next to each enumeration.
template <class E>
struct EnumNames;

// The value's stored name ("queued").
template <class E>
QString nameOf(E value)
{
    return QString::fromLatin1(EnumNames<E>::names[static_cast<std::size_t>(value)]);
}

// The text form: type, a dot and the name ("MediaUploadStage.queued").
template <class E>
QString describe(E value)
{
    return QString::fromLatin1(EnumNames<E>::type) + u'.' + nameOf(value);
}

// The value with that stored name; names are compared exactly.
template <class E>
std::optional<E> valueNamed(QStringView name)
{
    const auto& names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (name == QLatin1StringView(names[i]))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

} // namespace tessaly::core

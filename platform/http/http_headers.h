#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>
#include <utility>

namespace tessaly::platform::http {

// Header name/value pairs in the order they were sent or received.
using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// The first value under the name, compared without regard to case.
inline std::optional<QByteArray> findHeader(const HttpHeaders& headers, QByteArrayView name)
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

} // namespace tessaly::platform::http

#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly::platform {

// A QString bound as UTF-8 text; the statement copies it at once.
class SqliteText {
public:
    explicit SqliteText(const QString& text) : bytes_(text.toUtf8()) {}
    operator std::string_view() const { return std::string_view(bytes_.constData(), std::size_t(bytes_.size())); }

private:
    QByteArray bytes_;
};

inline SqliteText sqliteText(const QString& text) { return SqliteText(text); }

// NULL for none.
inline std::optional<std::string> sqliteText(const std::optional<QString>& text)
{
    return text ? std::optional<std::string>(text->toStdString()) : std::nullopt;
}

} // namespace tessaly::platform

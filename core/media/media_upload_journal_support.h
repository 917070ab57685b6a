#pragma once

#include "platform/storage/sqlite_statement.h"

#include <QByteArray>
#include <QString>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

// What the journal's files share: SQL values and its diagnostic lines.
namespace tessaly::core::media_upload_journal_support {

// A file or folder of the journal that could not be used.
class JournalFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text bound as UTF-8; the statement copies it at once.
class Utf8 {
public:
    explicit Utf8(const QString& text) : bytes_(text.toUtf8()) {}
    operator std::string_view() const { return std::string_view(bytes_.constData(), std::size_t(bytes_.size())); }

private:
    QByteArray bytes_;
};

inline Utf8 utf8(const QString& text)
{
    return Utf8(text);
}

// Bound as text; the SQL casts it, so the column holds the same bytes as a BLOB.
inline std::string_view bytesOf(const QByteArray& data)
{
    return std::string_view(data.constData(), std::size_t(data.size()));
}

inline QByteArray blobAt(const platform::SqliteStatement& statement, int column)
{
    return QByteArray::fromStdString(statement.text(column));
}

inline QString textAt(const platform::SqliteStatement& statement, int column)
{
    return QString::fromStdString(statement.text(column));
}

// "⚠️ [MediaUploadJournal] " + what + the error's type, never its text.
void diagnose(const QString& what, const std::exception_ptr& error);

} // namespace tessaly::core::media_upload_journal_support

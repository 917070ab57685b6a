/*
 * Gives download results their equality, hash and log text. Equality and hash must cover the same
 * fields, so a field added to one belongs in the other; existingBytes is in neither.
 */
#include "core/media/media_download_result.h"

namespace tessaly::core {
namespace {

// Absent and the literal text "null" come out alike, which is why qHash also mixes in has_value().
QString orNull(const std::optional<QString>& text)
{
    return text.value_or(QStringLiteral("null"));
}

} // namespace

bool MediaDownloadResult::operator==(const MediaDownloadResult& other) const
{
    return path == other.path && mimeType == other.mimeType && filename == other.filename
        && location == other.location && isSuccess == other.isSuccess && errorKind == other.errorKind
        && errorMessage == other.errorMessage;
}

// Neither errorMessage nor existingBytes is printed.
QString MediaDownloadResult::toString() const
{
    const QString success = isSuccess ? QStringLiteral("true") : QStringLiteral("false");
    return QStringLiteral("MediaDownloadResult(isSuccess: ") + success + QStringLiteral(", filename: ")
        + orNull(filename) + QStringLiteral(", mimeType: ") + orNull(mimeType) + QStringLiteral(", path: ") + orNull(path) + QStringLiteral(", location: ") + location
        + QStringLiteral(", errorKind: ") + (errorKind ? describe(*errorKind) : QStringLiteral("null")) + u')';
}

size_t qHash(const MediaDownloadResult& result, size_t seed)
{
    // Absent needs a number of its own: 0 is already decryptionFailed, so -1 stands for no error
    // kind.
    const int kind = result.errorKind ? int(*result.errorKind) : -1;
    // The presence flags keep an absent path and a path of "null" apart: both hash the same text,
    // but one adds false and the other true.
    return qHashMulti(seed, orNull(result.path), orNull(result.mimeType), orNull(result.filename),
                      result.path.has_value(), result.mimeType.has_value(), result.filename.has_value(),
                      result.location, result.isSuccess, kind, orNull(result.errorMessage),
                      result.errorMessage.has_value());
}

} // namespace tessaly::core

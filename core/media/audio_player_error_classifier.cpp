/*
 * Maps a playback exception to a kind, a Vietnamese message for the user and a technical line for
 * the log. classify walks a fixed rule table from top to bottom, and a rule fits by the
 * exception's type or by a fragment of its text. The first fit decides, so the table's order is
 * part of the behaviour. An error that fits no rule becomes generic and is the one case that keeps
 * its full text.
 */
#include "core/media/audio_player_error_classifier.h"

#include "core/utils/error_type_name.h"
#include "platform/http/http_error.h"

#include <QStringList>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

namespace tessaly::core {
namespace {

// One row of the table; a row fits when either its type test or one of its fragments does.
struct Rule {
    AudioPlayerErrorKind kind;
    // Null for kinds that are recognised by text alone.
    bool (*matchesType)(const std::exception_ptr&);
    // Must be lower case: the error text is lowered before the search but the fragments are not,
    // so "SocketException" here would never match.
    QStringList fragments;
    // Joined straight onto the type name, hence the leading colon and blank: type "X" in the
    // network row gives "X: Network failure".
    QString suffix;
    QString message;
};

// Rows are tried in this order, and an earlier row's text beats a later row's type. A
// filesystem_error whose text holds "connection timed out" is a networkError, and "unsupported
// format: empty file" is unsupportedFormat, because "empty" belongs to the row after it. Put a new
// fragment where broader ones above it cannot catch the text first.
const std::array<Rule, 5>& rules()
{
    static const std::array<Rule, 5> table{{
        {AudioPlayerErrorKind::decryptionFailed, nullptr,
         {QStringLiteral("unable to decrypt"), QStringLiteral("chưa thể giải mã"), QStringLiteral("decryption error"),
          QStringLiteral("megolm"), QStringLiteral("bad.encrypted"), QStringLiteral("unknown inbound session"),
          QStringLiteral("not sent us the session"), QStringLiteral("has not sent us the keys")},
         QStringLiteral(": Decryption failure"), QStringLiteral("Chưa thể giải mã tin nhắn thoại này.")},
        {AudioPlayerErrorKind::networkError, &holdsError<platform::http::HttpError>,
         {QStringLiteral("socketexception"), QStringLiteral("httpexception"), QStringLiteral("timeoutexception"),
          QStringLiteral("connection refused"), QStringLiteral("failed host lookup"),
          QStringLiteral("network is unreachable"), QStringLiteral("connection timed out"),
          QStringLiteral("httpdatasourcenetworkerror"), QStringLiteral("-1004")},
         QStringLiteral(": Network failure"),
         QStringLiteral("Không thể tải tệp âm thanh. Vui lòng kiểm tra kết nối mạng.")},
        {AudioPlayerErrorKind::storageError, &holdsError<std::filesystem::filesystem_error>,
         {QStringLiteral("filesystemexception"), QStringLiteral("permission denied"),
          QStringLiteral("no space left on device"), QStringLiteral("read-only file system")},
         QStringLiteral(": Storage error"), QStringLiteral("Không thể truy cập bộ nhớ thiết bị để phát âm thanh.")},
        {AudioPlayerErrorKind::unsupportedFormat, nullptr,
         {QStringLiteral("unrecognizedinputformatexception"), QStringLiteral("parserexception"),
          QStringLiteral("unsupported"), QStringLiteral("codec"), QStringLiteral("decoderinitializationexception"),
          QStringLiteral("mediacodec"), QStringLiteral("-11853"), QStringLiteral("-11828"),
          QStringLiteral("coremediaerror")},
         QStringLiteral(": Unsupported format/codec"),
         QStringLiteral("Định dạng âm thanh không được thiết bị này hỗ trợ.")},
        {AudioPlayerErrorKind::corruptedFile, &holdsError<nlohmann::json::parse_error>,
         {QStringLiteral("formatexception"), QStringLiteral("corrupt"), QStringLiteral("empty"),
          QStringLiteral("unexpected end of stream"), QStringLiteral("invalid header")},
         QStringLiteral(": Corrupted/empty audio"),
         QStringLiteral("Tệp âm thanh bị lỗi hoặc không có dữ liệu để phát.")},
    }};
    return table;
}

} // namespace

QString AudioPlayerErrorInfo::toString() const
{
    return QStringLiteral("AudioPlayerErrorInfo(kind: ") + describe(kind) + QStringLiteral(", message: ") + message
        + QStringLiteral(", technical: ") + technical + u')';
}

AudioPlayerErrorInfo AudioPlayerErrorClassifier::classify(const std::exception_ptr& error)
{
    const QString type = errorTypeName(error);
    const QString text = errorText(error);
    const QString lower = text.toLower();
    for (const Rule& rule : rules()) {
        // The null test must come first, since two rows have no type function to call.
        const bool typeMatches = rule.matchesType && rule.matchesType(error);
        const bool textMatches =
            std::any_of(rule.fragments.begin(), rule.fragments.end(),
                        [&](const QString& fragment) { return lower.contains(fragment); });
        // The raw text is dropped here; the technical line names just the type and the row's
        // suffix.
        if (typeMatches || textMatches)
            return {rule.kind, rule.message, type + rule.suffix};
    }
    // No row described the error, so its own text goes into the technical line, in its original
    // case.
    return {AudioPlayerErrorKind::generic, QStringLiteral("Không thể phát tin nhắn thoại. Vui lòng thử lại."),
            type + QStringLiteral(": ") + text};
}

} // namespace tessaly::core

#include "core/matrix/verification/verification_transcript.h"

#include <QRegularExpression>

namespace tessaly::core {
namespace {

const QString redacted = QStringLiteral("[redacted]");

const QRegularExpression& sdkLifecycleEvent()
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\[Key Verification\] (Received|Sending) type (m\.key\.verification\.(?:request|ready|start|done|cancel)):\s*\{.*\}$)"));
    return pattern;
}

// Delimiter, field name and separator are kept; the value after them goes.
// Tokens and passwords are masked too: they must never reach a log line.
const QRegularExpression& sensitiveFieldValue()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((^|[\s{,"])(keys?|\w*_key|mac|commitment|ephemeral|shared_secret|secret|ciphertext|body)"
                       R"(|passphrase|password|\w*_token)("?\s*[:=]\s*)[^\s,}]+)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

QString replaced(QString text, const QRegularExpression& pattern, const QString& with)
{
    return text.replace(pattern, with);
}

// Recovery keys and passphrases hold blanks, so the next blank does not end
// them: a quoted value ends at its closing quote, an unquoted one with the
// line (a value already redacted stays as it is). A bare recovery key is its
// twelve groups of four base58 characters.
QString redactWholeSecrets(const QString& text)
{
    static const QRegularExpression labelled(
        QStringLiteral(R"re(((?:\w*(?:passphrase|password|secret)|recovery[ _-]?key|security[ _-]?key)"?\s*[:=]\s*))re"
                       R"re((?:\[redacted\]|"(?:[^"\\]|\\.)*"?|[^\r\n]*[^\s]))re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression recoveryKey(
        QStringLiteral(R"((?<![A-Za-z0-9])[1-9A-HJ-NP-Za-km-z]{4}(?:\s+[1-9A-HJ-NP-Za-km-z]{4}){11}(?![A-Za-z0-9]))"));
    return replaced(replaced(text, labelled, QStringLiteral("\\1") + redacted), recoveryKey, redacted);
}

} // namespace

QString VerificationTranscript::sanitize(const QString& text)
{
    static const QRegularExpression base64Run(QStringLiteral("[A-Za-z0-9+/]{24,}={0,2}"));
    static const QRegularExpression keyValue(QStringLiteral(R"((?:ed25519|curve25519|key)\s*[:=]\s*[^\s,]+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression numberList(QStringLiteral(R"(\[[\d,\s]{5,}\])"));
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r\\n]+"));
    QString out = replaced(redactWholeSecrets(text), base64Run, redacted);
    out = replaced(out, keyValue, redacted);
    out = replaced(out, numberList, redacted);
    return replaced(out, blanks, QStringLiteral(" ")).trimmed();
}

std::optional<QString> VerificationTranscript::filterSdkVerificationLog(const QString& line)
{
    if (line.contains(QStringLiteral("VERIFY-TRACE")) || line.contains(QStringLiteral("method: m.reciprocate.v1")))
        return std::nullopt;
    const QRegularExpressionMatch match = sdkLifecycleEvent().match(line);
    if (!match.hasMatch())
        return std::nullopt;
    return QStringLiteral("[Key Verification] ") + match.captured(1) + QStringLiteral(" type ") + match.captured(2);
}

QString VerificationTranscript::redactSdkWarning(const QString& line)
{
    static const QRegularExpression content(QStringLiteral(R"(content\s*:)"));
    QString out = line;
    const qsizetype cut = out.indexOf(content);
    if (cut >= 0)
        out = out.left(cut) + QStringLiteral("content: ") + redacted;
    out = replaced(redactWholeSecrets(out), sensitiveFieldValue(), QStringLiteral("\\1\\2\\3") + redacted);
    return sanitize(out);
}

} // namespace tessaly::core

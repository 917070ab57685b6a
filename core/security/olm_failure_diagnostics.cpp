/*
 * Reduces a failed Olm to-device decryption to one log line that shows shapes instead of contents.
 * inspectEncryptedContent picks this device's entry out of the event and tolerates missing or
 * mistyped members. describeFailure takes such values with the error and builds the line, passing
 * the body and sender key through describeOpaque.
 */
#include "core/security/olm_failure_diagnostics.h"

#include "core/security/diagnostic_text.h"

#include "core/utils/error_type_name.h"

#include <algorithm>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// A missing member, an explicit null and a parent that is not an object all give nullptr. The
// result points into object, which must outlive its use.
const Json* member(const Json& object, const char* name)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(name);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

} // namespace

OlmEncryptedEventContext OlmFailureDiagnostics::inspectEncryptedContent(const Json& content, bool hasExistingSession,
                                                                        const std::optional<QString>& ownIdentityKey)
{
    OlmEncryptedEventContext context;
    context.hasExistingSession = hasExistingSession;
    if (const Json* senderKey = member(content, "sender_key"); senderKey && senderKey->is_string())
        context.senderKey = QString::fromStdString(senderKey->get<std::string>());
    const Json* ciphertext = member(content, "ciphertext");
    // From here on an early return still hands back the sender key and session flag already set.
    if (!ownIdentityKey || ownIdentityKey->isEmpty() || !ciphertext || !ciphertext->is_object())
        return context;
    // ciphertext is keyed by the recipient's identity key, so our own key selects the message
    // meant for this device.
    const auto entry = ciphertext->find(ownIdentityKey->toStdString());
    if (entry == ciphertext->end() || !entry->is_object())
        return context;
    if (const Json* body = member(*entry, "body"))
        context.body = *body;
    // A type written as text or as a fraction such as 1.0 is not an integer here and leaves the
    // field empty.
    if (const Json* type = member(*entry, "type"); type && type->is_number_integer())
        context.type = type->get<qint64>();
    return context;
}

QString OlmFailureDiagnostics::describeFailure(const std::optional<Json>& body, const std::exception_ptr& error,
                                               bool hasExistingSession, std::optional<qint64> type,
                                               const std::optional<QString>& senderKey)
{
    QString line = isCreateInboundSessionPanic(error)
        ? QStringLiteral("libolm panic khi lập phiên Olm inbound (§5.1.4). ")
        : QStringLiteral("Giải mã Olm to-device thất bại. ");
    line += QStringLiteral("sender=? ");
    // Wrapped as JSON so that describeOpaque hides the key the same way as the body; an absent key
    // prints as "null".
    const std::optional<Json> senderKeyValue =
        senderKey ? std::optional<Json>(senderKey->toStdString()) : std::nullopt;
    line += QStringLiteral("senderKey=") + describeOpaque(senderKeyValue) + u' ';
    line += QStringLiteral("body=") + describeOpaque(body) + u' ';
    line += QStringLiteral("type=") + (type ? QString::number(*type) : QStringLiteral("?")) + u' ';
    line += QStringLiteral("cóPhiênCũ=") + boolText(hasExistingSession) + u' ';
    // Names the error's type only, leaving its message out of the line.
    line += QStringLiteral("lỗi=") + (error ? errorTypeName(error) : QStringLiteral("null"));
    return line;
}

// The text "QUJD" is reported with length 4 and as Base64, and the number 7 as "number" with the
// not-a-string note. Length counts UTF-16 code units, not bytes.
QString OlmFailureDiagnostics::describeOpaque(const std::optional<Json>& value)
{
    if (!value || value->is_null())
        return QStringLiteral("null");
    if (!value->is_string())
        return QString::fromUtf8(value->type_name()) + QStringLiteral("(không phải chuỗi)");
    const QString text = QString::fromStdString(value->get<std::string>());
    if (text.isEmpty())
        return QStringLiteral("String(rỗng)");
    return QStringLiteral("String(len=") + QString::number(text.size()) + QStringLiteral(", base64Hợp lệ=")
        + boolText(looksBase64(text)) + u')';
}

// Both fragments must occur in the error text. It is lowercased first, so they have to be written
// in lower case.
bool OlmFailureDiagnostics::isCreateInboundSessionPanic(const std::exception_ptr& error)
{
    if (!error)
        return false;
    const QString text = errorText(error).toLower();
    return text.contains(QStringLiteral("charcodeat")) && text.contains(QStringLiteral("create_inbound_session"));
}

// Checks the alphabet alone, not length or the place of padding: "A=" passes, while "-" and "_" do
// not.
bool OlmFailureDiagnostics::looksBase64(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+'
            || c == u'/' || c == u'=';
    });
}

} // namespace tessaly::core

#include "core/matrix/verification/verification_transcript.h"

#include "core/services/app_log_service.h"
#include "core/utils/json_fields.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <nlohmann/json.hpp>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

const QString encrypted = QStringLiteral("encrypted");
const QString unknown = QStringLiteral("unknown");
constexpr std::array recognisedEvents{"request", "ready", "start", "key", "mac", "done", "cancel"};

void emitLine(const QString& line)
{
    AppLogService::info(VerificationTranscript::sanitize(line), QStringLiteral("VERIFY-TRACE"));
}

bool present(const Json& content, const char* field)
{
    return content.is_object() && content.contains(field) && !content.at(field).is_null();
}

QString eventName(const std::optional<QString>& type, const Json& content)
{
    std::optional<QString> name = type;
    if (!name) {
        // A name that is not text is unknown.
        name = json_fields::stringMember(content, present(content, "event_type") ? "event_type" : "event");
    }
    if (!name)
        return unknown;
    if (*name == QStringLiteral("m.room.encrypted"))
        return encrypted;
    const QString shortName = name->startsWith(QStringLiteral("m.key.verification."))
        ? name->mid(QStringLiteral("m.key.verification.").size())
        : *name;
    for (const char* recognised : recognisedEvents)
        if (shortName == QLatin1String(recognised))
            return shortName;
    return unknown;
}

QString truncated(const QString& text, qsizetype limit)
{
    return text.size() > limit ? text.left(limit) + QChar(0x2026) : text;
}

void addPart(QStringList& parts, const QString& label, const std::optional<QString>& value, qsizetype limit)
{
    if (value && !value->isEmpty())
        parts.append(label + QLatin1Char('=') + truncated(*value, limit));
}

// "@" and the first character of the local part; the server never shows.
QString maskedSender(const QString& sender)
{
    if (!sender.startsWith(QLatin1Char('@')))
        return QStringLiteral("?");
    const qsizetype colon = sender.indexOf(QLatin1Char(':'));
    return QLatin1Char('@') + truncated(sender.mid(1, colon < 0 ? -1 : colon - 1), 1);
}

QString methodName(const std::string& method)
{
    if (method == "m.sas.v1")
        return QStringLiteral("sas");
    if (method == "m.qr_code.show.v1" || method == "m.qr_code.scan.v1" || method == "m.reciprocate.v1")
        return QStringLiteral("qr");
    return unknown;
}

std::optional<QString> methodsPart(const Json& content, const QString& name)
{
    const char* field = name == QStringLiteral("start") ? "method" : "methods";
    if (!content.is_object() || !content.contains(field))
        return std::nullopt;
    const Json& value = content.at(field);
    if (value.is_string())
        return QStringLiteral("method=") + methodName(value.get<std::string>());
    if (!value.is_array())
        return std::nullopt;
    QStringList names;
    for (const Json& item : value) {
        const QString method = item.is_string() ? methodName(item.get<std::string>()) : unknown;
        if (method != unknown && !names.contains(method))
            names.append(method);
    }
    if (names.isEmpty())
        return std::nullopt;
    return QStringLiteral("methods=") + names.join(QLatin1Char(','));
}

bool isSafeEnum(const std::optional<QString>& value)
{
    static const QRegularExpression safe(QStringLiteral(R"(^m\.[a-z0-9._-]+$)"));
    return value && safe.match(*value).hasMatch();
}

} // namespace

void VerificationTranscript::recordState(const QString& state)
{
    emitLine(QStringLiteral("state=") + sanitize(state));
}

void VerificationTranscript::recordAction(const QString& action)
{
    emitLine(QStringLiteral("action=") + sanitize(action));
}

void VerificationTranscript::recordToDevice(const Json& content, const QString& sender,
                                            const std::optional<QString>& type)
{
    const QString name = eventName(type, content);
    if (name == unknown)
        return;
    if (name == encrypted) {
        emitLine(QStringLiteral("event=encrypted"));
        return;
    }
    Json named = content.is_object() ? content : Json::object();
    named["event"] = name.toStdString();
    emitLine(formatToDevice(named, sender));
}

QString VerificationTranscript::formatToDevice(const Json& content, const QString& sender)
{
    const QString name = eventName(std::nullopt, content);
    if (name == encrypted || name == unknown)
        return QStringLiteral("event=") + name;
    QStringList parts{QStringLiteral("event=") + name};
    addPart(parts, QStringLiteral("tx"), json_fields::stringMember(content, "transaction_id"), 12);
    addPart(parts, QStringLiteral("device"), json_fields::stringMember(content, "from_device"), 4);
    parts.append(QStringLiteral("sender=") + maskedSender(sender));
    if (const std::optional<QString> methods = methodsPart(content, name))
        parts.append(*methods);
    if (name == QStringLiteral("cancel")) {
        if (const std::optional<QString> code = json_fields::stringMember(content, "code"); isSafeEnum(code))
            parts.append(QStringLiteral("code=") + *code);
        if (present(content, "reason"))
            parts.append(QStringLiteral("reason=present"));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace tessaly::core

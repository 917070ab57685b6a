// What the usage recording reads of a request and of its response text.
#include "core/ai/ai_usage_recording_client.h"

#include "core/ai/ai_endpoint_settings.h"

#include <QRegularExpression>
#include <QStringList>
#include <nlohmann/json.hpp>

namespace tessaly::core {
namespace {

using UsageJson = nlohmann::json;

// The setting is a full URL, so only its lower-cased host is kept; an address without a host gives
// an empty string, which isHost() and endsWithDomain() never match.
QString hostOf(const QString& baseUrl)
{
    return QUrl(baseUrl).host().toLower();
}

bool endsWithDomain(const QString& host, const QString& domain)
{
    return !domain.isEmpty() && host.endsWith(domain);
}

bool isHost(const QString& host, const QString& settingHost)
{
    return !settingHost.isEmpty() && host == settingHost;
}

// A count the provider gave, as an integer; none when it is no number.
std::optional<qint64> countIn(const UsageJson& object, const char* name)
{
    const auto it = object.find(name);
    if (it == object.end() || !it->is_number())
        return std::nullopt;
    // A float is cut towards zero, so 12.0 counts as 12.
    return it->is_number_float() ? qint64(it->get<double>()) : it->get<qint64>();
}

// Presence decides, not the value: if name exists but holds null, the result is none and otherName
// is not tried.
std::optional<qint64> firstCountIn(const UsageJson& object, const char* name, const char* otherName)
{
    if (object.contains(name))
        return countIn(object, name);
    return countIn(object, otherName);
}

// Stream events can repeat running totals, so the largest value is kept instead of a sum: 10, 25
// and 40 give 40. A missing count changes nothing.
void raise(qint64& count, std::optional<qint64> seen)
{
    if (seen && *seen > count)
        count = *seen;
}

// The JSON texts that may carry counts: the whole body of a one-shot answer,
// or the data of every server-sent event.
QStringList usageCandidates(const QString& body)
{
    // Taken whole, because a pretty-printed object spreads over several lines and no single line
    // would parse.
    if (body.trimmed().startsWith(u'{'))
        return {body};
    // The pair \r\n comes first in the pattern so that it splits once, not twice.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList candidates;
    for (const QString& line : body.split(lineEnd)) {
        if (!line.startsWith(QLatin1String("data:")))
            continue;
        const QString data = line.mid(5).trimmed();
        if (!data.isEmpty() && data != QLatin1String("[DONE]"))
            candidates.append(data);
    }
    return candidates;
}

void readCounts(const UsageJson& object, AIUsageNumbers& numbers)
{
    const UsageJson* usage = nullptr;
    // A usage entry at the top level wins even when it is null, and message.usage is then not
    // looked at; the object test below skips such a null.
    if (const auto own = object.find("usage"); own != object.end()) {
        usage = &*own;
    } else if (const auto message = object.find("message"); message != object.end() && message->is_object()) {
        if (const auto inMessage = message->find("usage"); inMessage != message->end())
            usage = &*inMessage;
    }
    if (usage && usage->is_object()) {
        raise(numbers.input, firstCountIn(*usage, "prompt_tokens", "input_tokens"));
        raise(numbers.output, firstCountIn(*usage, "completion_tokens", "output_tokens"));
    }
    const auto metadata = object.find("usageMetadata");
    if (metadata != object.end() && metadata->is_object()) {
        raise(numbers.input, countIn(*metadata, "promptTokenCount"));
        // Thinking tokens are output too: 30 candidate and 12 thought tokens give 42, and a
        // missing one counts as 0.
        raise(numbers.output, countIn(*metadata, "candidatesTokenCount").value_or(0)
                                  + countIn(*metadata, "thoughtsTokenCount").value_or(0));
    }
}

} // namespace

QString AIUsageRecordingClient::providerIdForUrl(const QUrl& url)
{
    const QString host = url.host().toLower();
    // The configured hosts are checked in order and the first match decides; the /ai-proxy path is
    // only tried when no host matched.
    if (isHost(host, hostOf(AIEndpointSettings::gatewayBaseUrl())))
        return QStringLiteral("system");
    if (endsWithDomain(host, hostOf(AIEndpointSettings::geminiBaseUrl())))
        return QStringLiteral("gemini");
    if (isHost(host, hostOf(AIEndpointSettings::openaiBaseUrl())))
        return QStringLiteral("openai");
    if (isHost(host, hostOf(AIEndpointSettings::claudeBaseUrl())))
        return QStringLiteral("claude");
    if (isHost(host, hostOf(AIEndpointSettings::deepseekBaseUrl())))
        return QStringLiteral("deepseek");
    if (endsWithDomain(host, hostOf(AIEndpointSettings::textToImageBaseUrl())))
        return QStringLiteral("pollinations");
    if (url.path().startsWith(QLatin1String("/ai-proxy")))
        return QStringLiteral("system");
    return QStringLiteral("custom");
}

QString AIUsageRecordingClient::modelFromRequest(const QUrl& url, const QString& body)
{
    const QStringList segments = url.path().split(u'/');
    const qsizetype models = segments.indexOf(QLatin1String("models"));
    // The path outranks the body. For /v1/models/abc:generate the segment after models is
    // abc:generate, and cutting at the colon leaves abc.
    if (models >= 0 && models + 1 < segments.size() && !segments[models + 1].isEmpty())
        return segments[models + 1].section(u':', 0, 0);
    if (!body.isEmpty()) {
        // A pattern instead of a parse finds the first "model" string at any depth, even in a body
        // that is not complete JSON.
        static const QRegularExpression model(QStringLiteral(R"re("model"\s*:\s*"([^"]+)")re"));
        const QRegularExpressionMatch match = model.match(body);
        if (match.hasMatch())
            return match.captured(1);
    }
    // The text-to-image host gets a fixed name when neither path nor body gives a model.
    if (endsWithDomain(url.host().toLower(), hostOf(AIEndpointSettings::textToImageBaseUrl())))
        return QStringLiteral("flux");
    return {};
}

QString AIUsageRecordingClient::stripBinary(const QString& text)
{
    static const QRegularExpression base64Run(QStringLiteral("[A-Za-z0-9+/=]{256,}"));
    return QString(text).remove(base64Run);
}

AIUsageNumbers AIUsageRecordingClient::parseUsage(const QString& body)
{
    AIUsageNumbers numbers;
    for (const QString& candidate : usageCandidates(body)) {
        // Parsing without exceptions turns malformed text into a discarded value, which is no
        // object and is skipped.
        const UsageJson object = UsageJson::parse(candidate.toStdString(), nullptr, false);
        if (object.is_object())
            readCounts(object, numbers);
    }
    return numbers;
}

} // namespace tessaly::core

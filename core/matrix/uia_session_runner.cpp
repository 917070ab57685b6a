#include "core/matrix/uia_session_runner.h"

namespace tessaly::core {
namespace {

const QString passwordStage = QStringLiteral("m.login.password");
const QString emailStage = QStringLiteral("m.login.email.identity");
const QString registrationTokenStage = QStringLiteral("m.login.registration_token");
const QString termsStage = QStringLiteral("m.login.terms");
const QString dummyStage = QStringLiteral("m.login.dummy");

void appendTextStages(const nlohmann::ordered_json& flow, QStringList& into, bool skipEmpty)
{
    if (!flow.is_object() || !flow.contains("stages") || !flow["stages"].is_array())
        return;
    for (const auto& stage : flow["stages"]) {
        if (!stage.is_string())
            continue;
        const QString text = QString::fromStdString(stage.get<std::string>());
        if ((skipEmpty && text.isEmpty()) || into.contains(text))
            continue;
        into.append(text);
    }
}

QString encodedSegment(const QString& segment)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

} // namespace

QString toString(UiaActionKind kind)
{
    const auto name = [kind] {
        switch (kind) {
        case UiaActionKind::password: return "password";
        case UiaActionKind::waitForEmail: return "waitForEmail";
        case UiaActionKind::registrationToken: return "registrationToken";
        case UiaActionKind::terms: return "terms";
        case UiaActionKind::browserFallback: return "browserFallback";
        case UiaActionKind::complete: return "complete";
        case UiaActionKind::unsupported: break;
        }
        return "unsupported";
    };
    return QStringLiteral("UiaActionKind.") + QLatin1String(name());
}

UiaAction UiaAction::native(UiaActionKind kind, const QString& stage)
{
    return UiaAction{kind, stage, std::nullopt};
}

UiaFlowAnalysis UiaFlowAnalysis::fromFlows(const std::vector<nlohmann::ordered_json>& flows)
{
    QStringList collected;
    for (const auto& flow : flows)
        appendTextStages(flow, collected, false);
    if (collected.contains(passwordStage))
        return {passwordStage};
    if (collected.contains(emailStage))
        return {emailStage};
    if (collected.isEmpty())
        return {};
    return {collected.first()};
}

std::optional<nlohmann::ordered_json> UiaSessionState::retryPayload() const
{
    if (!outOfBandStageCompleted || !session)
        return std::nullopt;
    return nlohmann::ordered_json{{"auth", {{"session", session->toStdString()}}}};
}

UiaSessionState UiaSessionState::completeOutOfBandStage() const
{
    return UiaSessionState{session, nextAction, true};
}

UiaSessionState UiaSessionRunner::from401(const QUrl& homeserver, const nlohmann::ordered_json& body)
{
    std::optional<QString> session;
    nlohmann::ordered_json flows;
    if (body.is_object()) {
        if (body.contains("session") && body["session"].is_string() && !body["session"].get<std::string>().empty())
            session = QString::fromStdString(body["session"].get<std::string>());
        if (body.contains("flows"))
            flows = body["flows"];
    }
    return UiaSessionState{session, nextAction(homeserver, session, stages(flows)), false};
}

QUrl UiaSessionRunner::fallbackUri(const QUrl& homeserver, const QString& stage, const QString& session)
{
    QStringList segments;
    const QString ownPath = homeserver.path(QUrl::FullyEncoded);
    for (const QString& segment : ownPath.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        segments.append(encodedSegment(QUrl::fromPercentEncoding(segment.toLatin1())));
    for (const QString& segment : {QStringLiteral("_matrix"), QStringLiteral("client"), QStringLiteral("v3"),
                                   QStringLiteral("auth"), stage, QStringLiteral("fallback"), QStringLiteral("web")})
        segments.append(encodedSegment(segment));
    QUrl url = homeserver;
    url.setPath(QLatin1Char('/') + segments.join(QLatin1Char('/')), QUrl::StrictMode);
    url.setQuery(QStringLiteral("session=") + encodedSegment(session), QUrl::StrictMode);
    return url;
}

UiaAction UiaSessionRunner::nextAction(const QUrl& homeserver, const std::optional<QString>& session,
                                       const QStringList& stages)
{
    nlohmann::ordered_json stageList = nlohmann::ordered_json::array();
    for (const QString& stage : stages)
        stageList.push_back(stage.toStdString());
    const auto preferred = UiaFlowAnalysis::fromFlows({nlohmann::ordered_json{{"stages", stageList}}}).preferredStage;

    if (preferred == passwordStage)
        return UiaAction::native(UiaActionKind::password, passwordStage);
    if (preferred == emailStage)
        return UiaAction::native(UiaActionKind::waitForEmail, emailStage);
    if (stages.contains(registrationTokenStage))
        return UiaAction::native(UiaActionKind::registrationToken, registrationTokenStage);
    if (stages.contains(termsStage))
        return UiaAction::native(UiaActionKind::terms, termsStage);
    if (stages.contains(dummyStage))
        return UiaAction::native(UiaActionKind::complete, dummyStage);
    if (!preferred || !session)
        return UiaAction::unsupported();
    return UiaAction{UiaActionKind::browserFallback, preferred, fallbackUri(homeserver, *preferred, *session)};
}

QStringList UiaSessionRunner::stages(const nlohmann::ordered_json& flows)
{
    QStringList collected;
    if (!flows.is_array())
        return collected;
    for (const auto& flow : flows)
        appendTextStages(flow, collected, true);
    return collected;
}

} // namespace tessaly::core

#include "tests/core/ai/ai_provider_stand_in.h"

#include "tests/support/await_task.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

namespace tessaly::testing {

std::optional<QByteArray> StandInRequest::header(const QByteArray& name) const
{
    // With a repeated header the first value is returned; the others are found in the list itself.
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

AiProviderStandIn::AiProviderStandIn()
    : server_(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TESSALY_AI_STAND_IN_PATH)})
{
    // Any other first line, an empty one included, leaves origin_ empty, and started() then
    // reports false.
    const QString line = QString::fromUtf8(server_.firstLine());
    const QString prefix = QStringLiteral("ai stand-in listening on ");
    if (line.startsWith(prefix))
        origin_ = line.mid(prefix.size());
}

void AiProviderStandIn::answer(const nlohmann::json& answers)
{
    control("POST", QStringLiteral("/_stand_in/answers"), QByteArray::fromStdString(answers.dump()));
}

QList<StandInRequest> AiProviderStandIn::requests()
{
    QList<StandInRequest> requests;
    // Bodies travel as Base64, so bytes that are not valid UTF-8 pass through the JSON unchanged.
    for (const auto& item : nlohmann::json::parse(control("GET", QStringLiteral("/_stand_in/requests")).toStdString())) {
        StandInRequest request{QByteArray::fromStdString(item["method"].get<std::string>()),
                               QString::fromStdString(item["path"].get<std::string>()),
                               {},
                               QByteArray::fromBase64(QByteArray::fromStdString(item["body"].get<std::string>()))};
        for (const auto& header : item["headers"])
            request.headers.append({QByteArray::fromStdString(header[0].get<std::string>()),
                                    QByteArray::fromStdString(header[1].get<std::string>())});
        requests.append(std::move(request));
    }
    return requests;
}

void AiProviderStandIn::reset()
{
    control("POST", QStringLiteral("/_stand_in/reset"));
}

QByteArray AiProviderStandIn::control(const QByteArray& method, const QString& path, const QByteArray& body)
{
    // Declared before the reply so that the reply is deleted first. The manager is its parent and
    // would otherwise delete it ahead of the unique_ptr.
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(origin_ + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    std::unique_ptr<QNetworkReply> reply(manager.sendCustomRequest(request, method, body));
    // The pointer is a parameter, not a capture, so it is copied into the coroutine's own frame.
    awaitTask([](QNetworkReply* r) -> QCoro::Task<void> { co_await r; }(reply.get()));
    return reply->readAll();
}

} // namespace tessaly::testing

#include "platform/plugins/desktop/webrtc/ice_servers.h"

#include <QUrl>
#include <nlohmann/json.hpp>

namespace tessaly::plugins {
namespace {

QStringList urlsOf(const nlohmann::ordered_json& server)
{
    QStringList urls;
    const auto it = server.find("urls");
    if (it == server.end())
        return urls;
    if (it->is_string())
        urls.append(QString::fromStdString(it->get<std::string>()));
    else if (it->is_array())
        for (const auto& url : *it)
            if (url.is_string())
                urls.append(QString::fromStdString(url.get<std::string>()));
    return urls;
}

QString textOf(const nlohmann::ordered_json& server, const char* key)
{
    const auto it = server.find(key);
    return it != server.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

WebRtcBinIceServers webRtcBinIceServers(const nlohmann::ordered_json& configuration)
{
    WebRtcBinIceServers mapped;
    const auto servers = configuration.find("iceServers");
    if (servers == configuration.end() || !servers->is_array())
        return mapped;
    for (const auto& server : *servers) {
        if (!server.is_object())
            continue;
        for (const QString& url : urlsOf(server)) {
            const qsizetype colon = url.indexOf(QLatin1Char(':'));
            if (colon <= 0 || colon + 1 >= url.size())
                continue;
            const QString scheme = url.left(colon).toLower();
            const QString rest = url.mid(colon + 1);
            if (scheme == QLatin1String("stun")) {
                if (mapped.stunServer.isEmpty())
                    mapped.stunServer = QStringLiteral("stun://") + rest;
            } else if (scheme == QLatin1String("turn") || scheme == QLatin1String("turns")) {
                mapped.turnServers.append(scheme + QStringLiteral("://") + encoded(textOf(server, "username"))
                                          + QLatin1Char(':') + encoded(textOf(server, "credential"))
                                          + QLatin1Char('@') + rest);
            }
        }
    }
    return mapped;
}

} // namespace tessaly::plugins

/*
 * Reduces a homeserver URL, user, room and thread to the digests that name stored drafts.
 * DraftOwner normalises the URL first, so spellings of one origin share a namespace. DraftScope
 * digests room and thread without the owner, so its id identifies a draft only together with that
 * owner's namespace.
 */
#include "core/stores/draft_owner.h"

#include "core/utils/compact_json.h"

#include <QUrl>

namespace tessaly::core {
namespace {

QString originOf(const QString& homeserverUrl)
{
    const QUrl url(homeserverUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || host.isEmpty())
        throw DraftUnavailable();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    const int port = url.port(defaultPort);
    QString origin = scheme + QStringLiteral("://") + (host.contains(u':') ? u'[' + host + u']' : host);
    if (port != defaultPort)
        origin += u':' + QString::number(port);
    return origin;
}

} // namespace

DraftUnavailable::DraftUnavailable()
    : std::runtime_error("Không thể hoàn tất lưu hoặc xóa nháp bền vững trên thiết bị.")
{
}

DraftOwner::DraftOwner(const QString& homeserverUrl, const QString& userId)
    : origin_(originOf(homeserverUrl)), userId_(userId)
{
    if (userId_.isEmpty())
        throw DraftUnavailable();
    namespace_ = compactJsonDigest(StoreJson::array({origin_.toStdString(), userId_.toStdString()}));
}

DraftScope::DraftScope(DraftOwner owner, QString roomId, std::optional<QString> threadId)
    : owner_(std::move(owner)), roomId_(std::move(roomId)), threadId_(std::move(threadId))
{
    // The main composer digests as [room, null], which differs from a thread whose id is empty.
    const StoreJson thread = threadId_ ? StoreJson(threadId_->toStdString()) : StoreJson(nullptr);
    id_ = compactJsonDigest(StoreJson::array({roomId_.toStdString(), thread}));
}

} // namespace tessaly::core

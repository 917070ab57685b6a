/*
 * Maps the session's Matrix id, or its absence, to a storage key part; an empty id from the
 * session counts as signed out.
 */
#include "core/ai/ai_user_key.h"

#include "core/matrix/matrix_service.h"

namespace tessaly::core {

std::optional<QString> signedInMatrixUserId()
{
    const std::optional<QString> id = MatrixService::instance().userId();
    return id && !id->isEmpty() ? id : std::nullopt;
}

QString aiUserKey(const std::optional<QString>& userId)
{
    if (!userId)
        return QStringLiteral("anonymous");
    return QString(*userId).replace(u':', u'_').remove(u'@');
}

} // namespace tessaly::core

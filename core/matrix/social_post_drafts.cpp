#include "core/matrix/social_post_drafts.h"

#include "platform/storage/preferences_store.h"

namespace tessaly::core {
namespace {

using namespace Qt::StringLiterals;

// A server name holds no "_", so one user's prefix never covers another's drafts.
QString userPrefix(const QString& userId)
{
    return u"veska_social_post_draft_"_s + (userId.isEmpty() ? u"anon"_s : userId) + u'_';
}

} // namespace

QString socialPostDraftKey(const QString& userId, const QString& targetRoomId)
{
    const QString target = targetRoomId.trimmed();
    return userPrefix(userId) + (target.isEmpty() ? u"personal"_s : target);
}

void removeSocialPostDrafts(platform::PreferencesStore& preferences, const QString& userId)
{
    if (userId.isEmpty())
        return;
    const QString prefix = userPrefix(userId);
    for (const QString& key : preferences.keys()) {
        if (key.startsWith(prefix))
            preferences.remove(key);
    }
}

} // namespace tessaly::core

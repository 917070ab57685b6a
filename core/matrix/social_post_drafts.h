#pragma once

#include <QString>

namespace tessaly::platform {
class PreferencesStore;
}

namespace tessaly::core {

// The post composer's text drafts: one preferences entry per user and target
// wall, which belong to the account's local data.

// "veska_social_post_draft_" + the raw user id (or "anon") + "_" + the
// trimmed target room id (or "personal").
QString socialPostDraftKey(const QString& userId, const QString& targetRoomId);
// Every draft of that user, for whichever wall.
void removeSocialPostDrafts(platform::PreferencesStore& preferences, const QString& userId);

} // namespace tessaly::core

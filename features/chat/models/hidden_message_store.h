#pragma once

#include <QSet>
#include <QString>

namespace tessaly::features::chat {

// Messages the user deleted for himself: one preferences entry per user and
// room holding the event ids as a JSON list of texts.
class HiddenMessageStore {
public:
    // "anon" stands for a missing user id; characters outside [A-Za-z0-9_]
    // become "_" in both ids.
    static QString key(const QString& userId, const QString& roomId);
    // Empty when nothing is stored or the entry cannot be read.
    static QSet<QString> load(const QString& userId, const QString& roomId);
};

} // namespace tessaly::features::chat

#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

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
    // In the order they were hidden.
    static QStringList loadList(const QString& userId, const QString& roomId);
    // Adds the id after those stored and writes the whole list; false when it was there.
    static bool add(const QString& userId, const QString& roomId, const QString& eventId);
    // The id with every character outside [A-Za-z0-9_] made "_".
    static QString keySafe(const QString& id);
};

} // namespace tessaly::features::chat

#pragma once

#include <QString>
#include <QStringList>

namespace tessaly::features::chat {

// The quick messages a user saved from his own messages: one preferences
// entry per user holding the texts as a JSON list, oldest first.
class QuickTemplateStore {
public:
    static constexpr int kMaxKept = 50;

    static QString key(const QString& userId);
    static QStringList load(const QString& userId);
    // A blank text or one kept already changes nothing; beyond the limit the
    // oldest goes. False when nothing was added.
    static bool add(const QString& userId, const QString& text);
};

} // namespace tessaly::features::chat

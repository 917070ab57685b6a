#pragma once

#include <QString>
#include <QVariantList>

namespace tessaly::features::social {

// What decides the options sheet's entries, read once when it opens.
struct PostMenuFacts {
    bool own = false;
    bool saved = false;
    bool administrator = false;
    QString groupId; // empty outside a group
    QString groupName; // empty without a name
};

// The sheet's entries in order: key, title, subtitle ("" for none), icon, tone
// ("", "primary", "danger", "amber", "admin", "blue") and dividerBefore.
QVariantList postMenuEntries(const PostMenuFacts& facts, const QString& languageCode);

} // namespace tessaly::features::social

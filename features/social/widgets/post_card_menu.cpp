/*
 * Builds the rows of a post's options sheet from a few facts about the post and its reader. Each
 * row starts as a small record of label roles, which entry() translates into the map that QML
 * draws; the order of appending is the order on the sheet.
 */
#include "features/social/widgets/post_card_menu.h"

#include "features/social/widgets/post_card_labels.h"

#include <QVariantMap>

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

namespace {

// title and subtitle are roles in the label table, not texts to show.
struct Entry {
    const char* key;
    const char* title;
    const char* subtitle; // null for none
    const char* icon;
    const char* tone;
    bool dividerBefore = false;
};

QVariantMap entry(const Entry& e, const QString& languageCode)
{
    return {{u"key"_s, QString::fromLatin1(e.key)},
            {u"title"_s, PostCardLabels::text(e.title, languageCode)},
            {u"subtitle"_s, e.subtitle ? PostCardLabels::text(e.subtitle, languageCode) : QString()},
            {u"icon"_s, QString::fromLatin1(e.icon)},
            {u"tone"_s, QString::fromLatin1(e.tone)},
            {u"dividerBefore"_s, e.dividerBefore}};
}

} // namespace

QVariantList postMenuEntries(const PostMenuFacts& facts, const QString& languageCode)
{
    QVariantList entries;
    entries << entry({"copy", "copyTitle", "copySubtitle", "copy", ""}, languageCode);
    // Both forms share the key "save", since the controller answers it with a toggle.
    entries << (facts.saved ? entry({"save", "unsaveTitle", "unsaveSubtitle", "bookmark", "amber"}, languageCode)
                            : entry({"save", "saveTitle", "saveSubtitle", "bookmark_border", ""}, languageCode));
    if (facts.own) {
        entries << entry({"edit", "editTitle", "editSubtitle", "edit", "primary"}, languageCode);
        entries << entry({"delete", "deleteTitle", "deleteSubtitle", "delete", "danger"}, languageCode);
    } else {
        entries << entry({"hide", "hideTitle", "hideSubtitle", "visibility_off", ""}, languageCode);
        entries << entry({"report", "reportTitle", "reportSubtitle", "warning", "danger"}, languageCode);
    }
    // Independent of ownership, so an administrator's own post offers both delete and takedown.
    if (facts.administrator)
        entries << entry({"takedown", "takedownTitle", "takedownSubtitle", "gavel", "admin", true}, languageCode);
    entries << entry({"authorWall", "authorWall", nullptr, "article", "primary", true}, languageCode);
    if (!facts.groupId.isEmpty()) {
        QVariantMap group = entry({"groupWall", "groupWall", nullptr, "groups", "blue"}, languageCode);
        const QString name =
            facts.groupName.isEmpty() ? PostCardLabels::text("groupFallback", languageCode) : facts.groupName;
        // The name is joined on in quotes: "Open the group wall" and Sales give Open the group
        // wall "Sales".
        group[u"title"_s] = group.value(u"title"_s).toString() + u" \""_s + name + u'"';
        entries << group;
    }
    return entries;
}

} // namespace tessaly::features::social

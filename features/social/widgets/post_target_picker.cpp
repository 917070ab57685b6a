/*
 * Builds the two lists of places a post can go to, with their headings and the mark on the chosen
 * one. load stores the choice and calls rebuild, which asks the gateway for pages and groups,
 * drops those that refuse posts and formats the rest through targetRow. rebuild emits nothing
 * itself; its callers send listsChanged once both lists are complete.
 */
#include "features/social/widgets/post_target_picker.h"

#include "features/social/screens/feed_sheet_labels.h"
#include "features/social/widgets/composer_picker_gateway.h"
#include "features/social/widgets/composer_picker_labels.h"

#include <QVariantMap>

namespace tessaly::features::social {
namespace {

// Gives a label role, not a text, so that the caller picks the language. The match is exact and
// case-sensitive, and any other category, an empty one included, counts as a community.
const char* categoryRole(const QString& category)
{
    if (category == QLatin1String("COMPANY"))
        return "categoryCompany";
    if (category == QLatin1String("ANNOUNCEMENT"))
        return "categoryAnnouncement";
    if (category == QLatin1String("PROJECT"))
        return "categoryProject";
    return "categoryCommunity";
}

QVariantMap targetRow(const QString& roomId, const QString& name, const QString& avatarUrl, const QString& subtitle,
                      const QString& selectedRoomId)
{
    return {{QStringLiteral("roomId"), roomId},
            {QStringLiteral("name"), name},
            {QStringLiteral("avatarUrl"), avatarUrl},
            {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("selected"), roomId == selectedRoomId}};
}

} // namespace

PostTargetPickerController::PostTargetPickerController(QObject* parent) : QObject(parent) {}

void PostTargetPickerController::setLanguageCode(const QString& code)
{
    if (languageCode_ == code)
        return;
    languageCode_ = code;
    // The subtitles are stored as finished text, so they must be made again in the new language,
    // which also reads the gateway again. Before the first load there are no rows to redo, but the
    // signal still goes out because the headings depend on the language too.
    if (loaded_)
        rebuild();
    Q_EMIT listsChanged();
}

QString PostTargetPickerController::pagesHeading() const
{
    // Counts the rows left after filtering: with five joined pages of which two accept posts, the
    // number is 2. Only the number and the closing bracket are added here; what comes before them
    // is the label's.
    return ComposerPickerLabels::text("targetPagesHeading", languageCode_) + QString::number(pages_.size()) + u')';
}

QString PostTargetPickerController::groupsHeading() const
{
    return ComposerPickerLabels::text("targetGroupsHeading", languageCode_) + QString::number(groups_.size()) + u')';
}

void PostTargetPickerController::load(const QString& selectedRoomId)
{
    // Trimmed because targetRow compares room ids exactly; a stray space would leave the chosen
    // row unmarked.
    selectedRoomId_ = selectedRoomId.trimmed();
    loaded_ = true;
    rebuild();
    Q_EMIT listsChanged();
}

void PostTargetPickerController::rebuild()
{
    ComposerPickerGateway& gateway = ComposerPickerGateway::instance();
    // Cleared first, since each load or language change fills the list anew and would otherwise
    // append the same pages twice.
    pages_.clear();
    for (const core::SocialPageSummary& page : gateway.joinedPages()) {
        if (!page.canPost())
            continue;
        const QString subtitle = FeedSheetLabels::text(categoryRole(page.config.category), languageCode_)
            + QStringLiteral(" • ") + QString::number(page.memberCount)
            + FeedSheetLabels::text("followersSuffix", languageCode_);
        pages_ << targetRow(page.roomId, page.name, page.avatarUrl.value_or(QString()), subtitle, selectedRoomId_);
    }
    groups_.clear();
    for (const DirectoryGroup& group : gateway.joinedGroups()) {
        if (!gateway.canPostToWall(group.roomId))
            continue;
        const QString subtitle = ComposerPickerLabels::text("targetGroupPrefix", languageCode_)
            + QString::number(group.memberCount) + ComposerPickerLabels::text("targetMembersSuffix", languageCode_);
        groups_ << targetRow(group.roomId, group.name, group.avatarUrl, subtitle, selectedRoomId_);
    }
}

} // namespace tessaly::features::social

/*
 * Shows who belongs to the wall's room and lets its owner make members editors or ordinary members
 * again. capture() snapshots the member list and the user's own rights, while rows() asks the
 * source for each member's level on every read. chooseRole() accepts only an action that rows()
 * offers, and runRole() carries it out and reports the outcome on the screen, not in the sheet.
 */
#include "features/social/screens/group_wall_members_controller.h"

#include "core/services/guarded_zone.h"
#include "core/utils/display_name_sanitizer.h"
#include "features/social/screens/group_wall_texts.h"
#include "shared/widgets/feedback/shown_error.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// isManager() and isOwner() in the header compare with these same numbers as literals, so a change
// here has to be made there too.
constexpr int kEditorLevel = 50;
constexpr int kOwnerLevel = 100;

} // namespace

void GroupWallMembersController::capture()
{
    if (!wall_)
        return;
    members_ = wall_->facts().members;
    displayName_ = wall_->displayName();
    ownUserId_ = wall_->ownUserId();
    pageMode_ = wall_->pageMode();
    powerLevel_ = wall_->facts().powerLevel;
    searchText_.clear();
    Q_EMIT changed();
}

QString GroupWallMembersController::title() const
{
    // Both values go into one arg() call, which replaces them in a single pass: a wall name that
    // itself contains "%2" stays as it is.
    return text(u"membersTitle"_s).arg(displayName_, QString::number(members_.size()));
}

QVariantList GroupWallMembersController::rows() const
{
    QVariantList rows;
    if (!wall_)
        return rows;
    const QString language = wall_->languageCode();
    for (const core::MatrixProfile& member : members_) {
        if (!matchesSearch(member, searchText_))
            continue;
        const QString name = core::DisplayNameSanitizer::cleanMatrixId(member.displayName ? member.displayName : member.userId,
                                                                       text(u"memberFallback"_s));
        const bool self = member.userId == ownUserId_;
        // Read anew instead of captured, so that the changed() emitted by runRole() is enough to
        // show a new role without another capture().
        const int level = wall_->source().userPowerLevel(wall_->wallRoomId(), member.userId);
        QString action;
        // For an owner, a member at level 0 gets "grant", one at 50 gets "revoke", and one at 100
        // gets no action. The owner's own row has none either, so owners can't demote themselves
        // here.
        if (isOwner() && !self && level < kOwnerLevel)
            action = level < kEditorLevel ? u"grant"_s : u"revoke"_s;
        rows << QVariantMap{
            {u"userId"_s, member.userId},
            {u"name"_s, name},
            {u"shownName"_s, self ? name + text(u"youSuffix"_s) : name},
            {u"avatarUrl"_s, member.avatarUrl.value_or(QString())},
            {u"badge"_s, groupWallRoleBadge(level, language, pageMode_)},
            {u"role"_s, level >= kOwnerLevel ? u"owner"_s : level >= kEditorLevel ? u"editor"_s : QString()},
            {u"roleAction"_s, action},
            {u"roleActionLabel"_s, action.isEmpty() ? QString() : text(action == u"grant"_s ? u"grantEditor"_s : u"revokeEditor"_s)}};
    }
    return rows;
}

// Looks the member up in the rows as filtered now, so an id that the search hides, or a row
// without an action, does nothing.
void GroupWallMembersController::chooseRole(const QString& userId)
{
    if (!wall_)
        return;
    for (const QVariant& row : rows()) {
        const QVariantMap entry = row.toMap();
        if (entry.value(u"userId"_s).toString() != userId || entry.value(u"roleAction"_s).toString().isEmpty())
            continue;
        // Revoking sends level 0, which runRole() later uses to choose between the two success
        // messages.
        const int level = entry.value(u"roleAction"_s).toString() == u"grant"_s ? kEditorLevel : 0;
        core::spawn(runRole(userId, entry.value(u"name"_s).toString(), level));
        return;
    }
}

// The strings are taken by value because the coroutine outlives the call in chooseRole() that
// passes them.
QCoro::Task<void> GroupWallMembersController::runRole(QString userId, QString name, int powerLevel)
{
    QPointer<GroupWallMembersController> self(this);
    QPointer<GroupWallController> wall = wall_;
    QString failure;
    bool done = false;
    try {
        co_await wall->source().setRole(wall->wallRoomId(), userId, powerLevel);
        done = true;
    } catch (const std::exception& error) {
        // Turned into text here because std::current_exception() holds the error only while it is
        // being handled; the message is shown after the block.
        failure = widgets::shownError(std::current_exception());
    }
    if (self)
        Q_EMIT self->changed();
    if (!wall)
        co_return;
    if (done)
        wall->announce(wall->text(powerLevel == 0 ? u"roleRevoked"_s : u"roleGranted"_s).arg(name),
                       widgets::PageController::Tone::success);
    else
        wall->announce(wall->text(u"roleFailed"_s).arg(failure), widgets::PageController::Tone::error);
}

} // namespace tessaly::features::social

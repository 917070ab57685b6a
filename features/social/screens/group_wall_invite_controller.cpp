/*
 * Lets the user pick colleagues and invites them to the wall's room. capture() fills a snapshot of
 * candidates, toggle() edits the selection, and invite() starts the coroutine that sends it. Rows,
 * title and button text are computed from that state on each read, so a change only has to emit
 * changed() for the view to follow.
 */
#include "features/social/screens/group_wall_invite_controller.h"

#include "core/services/app_log_service.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/display_name_sanitizer.h"

#include <QSet>

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

void GroupWallInviteController::capture()
{
    if (!wall_)
        return;
    displayName_ = wall_->displayName();
    QSet<QString> excluded;
    for (const core::MatrixProfile& member : wall_->facts().members)
        excluded.insert(member.userId);
    candidates_.clear();
    for (const core::MatrixProfile& colleague : wall_->source().colleagues()) {
        if (!excluded.contains(colleague.userId))
            candidates_ << colleague;
    }
    selection_.clear();
    // Cleared directly, not through setSearchText(), so that the one changed() below covers the
    // whole reset.
    searchText_.clear();
    inviting_ = false;
    Q_EMIT changed();
}

QString GroupWallInviteController::title() const
{
    return text(u"inviteTitle"_s).arg(displayName_);
}

// Filtering leaves selection_ alone: a picked colleague whom the search hides stays picked and
// still counts in buttonText().
QVariantList GroupWallInviteController::rows() const
{
    QVariantList rows;
    for (const core::MatrixProfile& candidate : candidates_) {
        if (!matchesSearch(candidate, searchText_))
            continue;
        rows << QVariantMap{
            {u"userId"_s, candidate.userId},
            {u"name"_s, core::DisplayNameSanitizer::cleanMatrixId(
                            candidate.displayName ? candidate.displayName : candidate.userId, text(u"colleagueFallback"_s))},
            {u"avatarUrl"_s, candidate.avatarUrl.value_or(QString())},
            {u"selected"_s, selection_.contains(candidate.userId)}};
    }
    return rows;
}

QString GroupWallInviteController::buttonText() const
{
    return selection_.isEmpty() ? text(u"inviteChoose"_s) : text(u"inviteCount"_s).arg(selection_.size());
}

// Keeps each id at most once, in picking order: toggling A, B, A, A leaves B, A.
void GroupWallInviteController::toggle(const QString& userId)
{
    if (!selection_.removeOne(userId))
        selection_ << userId;
    Q_EMIT changed();
}

void GroupWallInviteController::invite()
{
    if (!canInvite() || !wall_)
        return;
    // Set before the coroutine starts, so that canInvite() refuses a second tap while the first is
    // being sent.
    inviting_ = true;
    Q_EMIT changed();
    core::spawn(runInvite());
}

QCoro::Task<void> GroupWallInviteController::runInvite()
{
    // The sheet or the screen may be destroyed during an await. The guarded pointers turn null
    // then, so each is tested again before it is used after a wait.
    QPointer<GroupWallInviteController> self(this);
    QPointer<GroupWallController> wall = wall_;
    try {
        const int invited = co_await wall->source().invite(wall->wallRoomId(), selection_);
        if (self)
            Q_EMIT self->closeRequested();
        if (wall) {
            wall->announce(wall->text(u"invitesSent"_s).arg(invited), widgets::PageController::Tone::success);
            co_await wall->refreshGroupWall();
        }
    } catch (const std::exception& error) {
        core::AppLogService::error(u"Group wall invitations failed"_s, core::errorText(error));
    }
    // Reached after success and failure alike. If the invite call throws, closeRequested() has not
    // been emitted and the selection is kept, so the user can try again.
    if (self) {
        self->inviting_ = false;
        Q_EMIT self->changed();
    }
}

} // namespace tessaly::features::social

/*
 * Edits a copy of the wall's name, description and configuration and sends it as a whole.
 * capture() fills the copy, the property setters change it, and save() hands it to runSave(),
 * which closes the sheet, announces the result and refreshes the wall. saving_ spans that entire
 * run.
 */
#include "features/social/screens/group_wall_settings_controller.h"

#include "core/services/guarded_zone.h"
#include "shared/widgets/feedback/shown_error.h"

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

void GroupWallSettingsController::capture()
{
    if (!wall_)
        return;
    name_ = wall_->displayName();
    description_ = wall_->description();
    const core::SocialPageConfig& config = wall_->facts().config;
    category_ = config.category;
    visibilityMode_ = config.visibilityMode;
    postingMode_ = config.postingMode;
    allowComments_ = config.allowComments;
    saving_ = false;
    Q_EMIT changed();
}

void GroupWallSettingsController::save()
{
    if (saving_ || !wall_)
        return;
    // Raised before the coroutine starts, so a second save() returns early until the first has
    // finished.
    saving_ = true;
    Q_EMIT changed();
    core::spawn(runSave());
}

QCoro::Task<void> GroupWallSettingsController::runSave()
{
    QPointer<GroupWallSettingsController> self(this);
    QPointer<GroupWallController> wall = wall_;
    // Built before the first wait, so edits made while the call is running don't reach this
    // request. Only the sent name and description are trimmed; the fields keep what was typed.
    core::SocialPageSettings settings{.roomId = wall->wallRoomId(),
                                      .name = name_.trimmed(),
                                      .topic = description_.trimmed(),
                                      .category = category_,
                                      .visibilityMode = visibilityMode_,
                                      .postingMode = postingMode_,
                                      .allowComments = allowComments_};
    QString failure;
    bool failed = false;
    try {
        co_await wall->source().saveSettings(std::move(settings));
        if (self)
            Q_EMIT self->closeRequested();
        if (wall) {
            wall->announce(wall->text(u"settingsSaved"_s), widgets::PageController::Tone::success);
            co_await wall->refreshGroupWall();
        }
    } catch (const std::exception& error) {
        failed = true;
        // Has to be read inside the handler, where std::current_exception() still holds the error.
        failure = widgets::shownError(std::current_exception());
    }
    if (failed && wall)
        wall->announce(wall->text(u"settingsFailed"_s).arg(failure), widgets::PageController::Tone::error);
    // Ends the saving state after failure too. If saveSettings() throws, the sheet stays open with
    // its edits and can be saved again.
    if (self) {
        self->saving_ = false;
        Q_EMIT self->changed();
    }
}

} // namespace tessaly::features::social

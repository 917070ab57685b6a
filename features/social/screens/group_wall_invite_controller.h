#pragma once

#include "features/social/screens/group_wall_sheet_controller.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <QVariantList>

namespace tessaly::features::social {

// The invitation sheet: the known colleagues who are not members yet, the
// picked ones in the order they were picked, and their invitation.
class GroupWallInviteController : public GroupWallSheetController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The matching candidates: {userId, name, avatarUrl, selected}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
    Q_PROPERTY(bool canInvite READ canInvite NOTIFY changed)
    Q_PROPERTY(bool inviting READ inviting NOTIFY changed)

public:
    using GroupWallSheetController::GroupWallSheetController;

    QString title() const;
    QVariantList rows() const;
    int selectedCount() const { return static_cast<int>(selection_.size()); }
    QString buttonText() const;
    bool canInvite() const { return !selection_.isEmpty() && !inviting_; }
    bool inviting() const { return inviting_; }

    // The candidates, once, from the screen's members and the known colleagues.
    Q_INVOKABLE void capture();
    Q_INVOKABLE void toggle(const QString& userId);
    Q_INVOKABLE void invite();

private:
    QCoro::Task<void> runInvite();

    QString displayName_;
    QList<core::MatrixProfile> candidates_;
    QStringList selection_;
    bool inviting_ = false;
};

} // namespace tessaly::features::social

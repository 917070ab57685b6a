#pragma once

#include "features/social/screens/group_wall_sheet_controller.h"

#include <QCoroTask>
#include <QList>
#include <QVariantList>

namespace tessaly::features::social {

// The members sheet: the members the wall's screen last read, with their
// roles, and the owner's appointing and removing of editors.
class GroupWallMembersController : public GroupWallSheetController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool isOwner READ isOwner NOTIFY changed)
    Q_PROPERTY(bool isManager READ isManager NOTIFY changed)
    // The matching members: {userId, name, shownName, avatarUrl, badge, role
    // ("owner", "editor" or ""), roleAction ("grant", "revoke" or ""), roleActionLabel}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    using GroupWallSheetController::GroupWallSheetController;

    QString title() const;
    bool isOwner() const { return powerLevel_ >= 100; }
    bool isManager() const { return powerLevel_ >= 50; }
    QVariantList rows() const;

    // Takes the members, the mode and the user's rights as the screen has them now.
    Q_INVOKABLE void capture();
    Q_INVOKABLE void chooseRole(const QString& userId);

private:
    QCoro::Task<void> runRole(QString userId, QString name, int powerLevel);

    QList<core::MatrixProfile> members_;
    QString displayName_;
    QString ownUserId_;
    bool pageMode_ = false;
    int powerLevel_ = 0;
};

} // namespace tessaly::features::social

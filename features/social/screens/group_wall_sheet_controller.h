#pragma once

#include "features/social/screens/group_wall_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// A sheet of the wall's screen: it runs in the screen's state and shows its
// results on the screen.
class GroupWallSheetController : public QObject {
    Q_OBJECT
    Q_PROPERTY(tessaly::features::social::GroupWallController* wall READ wall WRITE setWall NOTIFY wallChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)

public:
    using QObject::QObject;

    GroupWallController* wall() const { return wall_; }
    void setWall(GroupWallController* wall);
    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);

    // The trimmed, lower-cased search text in the lower-cased name or id.
    static bool matchesSearch(const core::MatrixProfile& profile, const QString& searchText);

Q_SIGNALS:
    void wallChanged();
    void changed();
    // The sheet closes.
    void closeRequested();

protected:
    QString text(const QString& key) const { return wall_ ? wall_->text(key) : QString(); }

    QPointer<GroupWallController> wall_;
    QString searchText_;
};

} // namespace tessaly::features::social

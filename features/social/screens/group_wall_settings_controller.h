/*
 * Exposes the editable settings of a wall to QML as properties that share one changed() signal.
 * The setters go through assign(), which touches only this object's copy; nothing reaches the wall
 * until save() is called. Since the signal is shared, one edit makes bindings on the other
 * properties read again as well, which is why the getters do no work beyond returning a field.
 */
#pragma once

#include "features/social/screens/group_wall_sheet_controller.h"

#include <QCoroTask>

namespace tessaly::features::social {

// The settings sheet: the name, description and configuration being edited,
// sent only on save.
class GroupWallSettingsController : public GroupWallSheetController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY changed)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY changed)
    Q_PROPERTY(QString visibilityMode READ visibilityMode WRITE setVisibilityMode NOTIFY changed)
    Q_PROPERTY(QString postingMode READ postingMode WRITE setPostingMode NOTIFY changed)
    Q_PROPERTY(bool allowComments READ allowComments WRITE setAllowComments NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)

public:
    using GroupWallSheetController::GroupWallSheetController;

    QString name() const { return name_; }
    void setName(const QString& name) { assign(name_, name); }
    QString description() const { return description_; }
    void setDescription(const QString& description) { assign(description_, description); }
    QString category() const { return category_; }
    void setCategory(const QString& category) { assign(category_, category); }
    QString visibilityMode() const { return visibilityMode_; }
    void setVisibilityMode(const QString& mode) { assign(visibilityMode_, mode); }
    QString postingMode() const { return postingMode_; }
    void setPostingMode(const QString& mode) { assign(postingMode_, mode); }
    bool allowComments() const { return allowComments_; }
    void setAllowComments(bool allow) { assign(allowComments_, allow); }
    bool saving() const { return saving_; }

    // Starts from the wall as the screen has it now.
    Q_INVOKABLE void capture();
    // Ignored without a wall or while an earlier save is running; saving() tells the view which
    // state holds.
    Q_INVOKABLE void save();

private:
    // Emits changed() only for a real difference. A control bound both ways writes back the value
    // it has just been given, and without the comparison that echo would signal again. Both
    // arguments deduce T, so the field and the new value must have exactly the same type.
    template <class T>
    void assign(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT changed();
    }
    QCoro::Task<void> runSave();

    QString name_;
    QString description_;
    QString category_;
    QString visibilityMode_;
    QString postingMode_;
    // These two hold until capture() runs: comments allowed and no save in progress. The strings
    // start empty.
    bool allowComments_ = true;
    bool saving_ = false;
};

} // namespace tessaly::features::social

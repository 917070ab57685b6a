#pragma once

#include "features/profile/editors/contact_edit_form.h"

#include <QVariantMap>

namespace tessaly::features::profile {

// The own wall's contact editor: the shared form started from the wall's
// corporate identity; it keeps the stored bio.
class WallContactEditForm : public ContactEditForm {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit WallContactEditForm(QObject* parent = nullptr);

    // identity: the wall's corporate identity record.
    Q_INVOKABLE void startFor(const QString& displayName, const QVariantMap& identity);
    // A blank display name follows the full name.
    Q_INVOKABLE void editFullName(const QString& text);
    // The corporate name, once there is a full name.
    Q_INVOKABLE void useCorporateName();
    // Does nothing while both names are blank.
    Q_INVOKABLE void submit();
};

} // namespace tessaly::features::profile

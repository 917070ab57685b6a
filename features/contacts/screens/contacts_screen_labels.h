#pragma once

#include "core/l10n/localized_labels.h"

#include <QtQml/qqmlregistration.h>

namespace tessaly::features::contacts {

// The contacts screen's own texts in the interface language: title,
// addFriend, createGroup, qrCode, tabDirect, tabContacts, tabGroups.
class ContactsScreenLabels : public core::LocalizedLabels {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ContactsScreenLabels(QObject* parent = nullptr);
};

} // namespace tessaly::features::contacts

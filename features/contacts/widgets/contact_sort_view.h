#pragma once

#include "features/contacts/models/contact_sort_mode.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::contacts {

// The modes a tab's sort menu offers, in menu order: {mode, name, label}.
class ContactSortModes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QVariantList offered(int tab) const;
};

// A tab's sort mode as the views see it: follows the tab's holder of the
// view providers and hands it the user's choices.
class ContactSortState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(int mode READ mode NOTIFY modeChanged)

public:
    explicit ContactSortState(QObject* parent = nullptr);
    ContactSortState(platform::ProviderContainer& providers, QObject* parent = nullptr);

    int tab() const { return int(tab_); }
    void setTab(int tab);
    int mode() const;
    // A mode the tab does not offer changes nothing.
    Q_INVOKABLE void choose(int mode);

Q_SIGNALS:
    void tabChanged();
    void modeChanged();

private:
    platform::ProviderContainer& providers_;
    ContactsTab tab_ = ContactsTab::direct;
    platform::Subscription subscription_;
};

} // namespace tessaly::features::contacts

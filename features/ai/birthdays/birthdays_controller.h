#pragma once

#include "core/services/birthday_service.h"
#include "platform/state/provider_container.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tessaly::features::ai {

// The birthdays of the next 30 days in their sections, with who was sent a
// card this year.
class BirthdaysController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // Empty unless the list failed.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    // {title, rows: [{userId, name, initial, today, subtitle, sent, cardRoute}]}
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)

public:
    explicit BirthdaysController(QObject* parent = nullptr);
    explicit BirthdaysController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    bool loading() const;
    QString errorText() const;
    bool empty() const;
    QVariantList sections() const;

    // The three lists and the sent marks computed again.
    Q_INVOKABLE void reload();
    Q_INVOKABLE static QString cardRoute(const QString& userId, const QString& name);
    static QString cardRoute(const core::BirthdayPerson& person) { return cardRoute(person.userId, person.name); }
    // The upper-cased first letter of the name's last word, "?" for a blank name.
    static QString initialOf(const QString& name);
    static QString subtitleOf(const core::BirthdayPerson& person);

Q_SIGNALS:
    void changed();

private:
    platform::ProviderContainer& providers_;
    std::vector<platform::Subscription> subscriptions_;
    widgets::ShownFailure failure_;
};

} // namespace tessaly::features::ai

#pragma once

#include "features/profile/editors/contact_edit_form.h"

#include <QDate>
#include <QVariantMap>

namespace tessaly::features::profile {

// The own profile's edit dialog: the shared form with the bio, the
// corporate name split out of the full name, the birthday picker and the
// completion from the server's extended profile.
class OwnProfileEditForm : public ContactEditForm {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString bio MEMBER bio_ NOTIFY changed)
    // Set until the completion from the server is done.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The birthday picker's days as "yyyy-MM-dd".
    Q_PROPERTY(QString birthdayFirstDay READ birthdayFirstDay CONSTANT)
    Q_PROPERTY(QString birthdayStartDay READ birthdayStartDay CONSTANT)
    Q_PROPERTY(QString birthdayLastDay READ birthdayLastDay CONSTANT)

public:
    explicit OwnProfileEditForm(QObject* parent = nullptr);

    bool loading() const { return loading_; }
    static QString birthdayFirstDay() { return QStringLiteral("1940-01-01"); }
    static QString birthdayStartDay() { return QStringLiteral("1995-01-01"); }
    static QString birthdayLastDay() { return QDate::currentDate().toString(Qt::ISODate); }

    // The fields from the screen's loaded map resolved with the session's
    // data; userId names whose record that is.
    Q_INVOKABLE void startFor(const QString& displayName, const QString& userId, const QVariantMap& contactInfo);
    // Fills the fields still blank from the server's extended profile, once.
    Q_INVOKABLE void complete();
    // A corporate name typed into the full name goes into its fields while
    // the code and the department are blank.
    Q_INVOKABLE void editFullName(const QString& text);
    Q_INVOKABLE void useCorporateName();
    Q_INVOKABLE void useFullName();
    // A day outside the picker's range changes nothing.
    Q_INVOKABLE void pickBirthday(int year, int month, int day);
    // Refused with namesMissing() when both names are blank.
    Q_INVOKABLE void submit();

Q_SIGNALS:
    void loadingChanged();
    void namesMissing();

private:
    QCoro::Task<void> fillBlanks(QString fallbackDisplayName);

    QString bio_;
    bool loading_ = true;
    bool completing_ = false;
};

} // namespace tessaly::features::profile

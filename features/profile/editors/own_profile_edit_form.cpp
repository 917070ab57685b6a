/*
 * Fills the own profile's edit fields in two passes and turns them into one save plan. startFor()
 * resolves a contact record from the screen's map and the social service and passes it to the
 * base's start(). complete() then launches the coroutine fillBlanks(), which puts the server's
 * extended profile into fields that are still blank. The methods that change a field write the
 * base's members directly, so they have to emit changed() themselves. submit() settles the display
 * and full names and hands them to save().
 */
#include "features/profile/editors/own_profile_edit_form.h"

#include "core/social/matrix_social_service.h"
#include "features/profile/models/contact_information.h"

#include <QPointer>

namespace tessaly::features::profile {

OwnProfileEditForm::OwnProfileEditForm(QObject* parent) : ContactEditForm(parent) {}

void OwnProfileEditForm::startFor(const QString& displayName, const QString& userId, const QVariantMap& contactInfo)
{
    const ContactRecord record =
        resolveOwnContactRecord(readContactSources(contactMapOf(contactInfo), userId), displayName, userId);
    const QString jobTitle = record.value(QStringLiteral("jobTitle"));
    // The bio is this class's own field and has no place in Start, so it is set beside start().
    // The resolver has already cleared a placeholder bio, which leaves the field blank for
    // fillBlanks() to fill.
    bio_ = record.value(QStringLiteral("bio"));
    start(displayName, {.fullName = record.value(QStringLiteral("fullName")),
                        .employeeCode = record.value(QStringLiteral("employeeCode")),
                        .companyName = record.value(QStringLiteral("companyName")),
                        .department = record.value(QStringLiteral("department")),
                        .jobTitle = jobTitle.isEmpty() ? record.value(QStringLiteral("notes")) : jobTitle,
                        .birthday = record.value(QStringLiteral("birthday")),
                        .website = record.value(QStringLiteral("website")),
                        .phone = record.value(QStringLiteral("phone")),
                        .email = record.value(QStringLiteral("email")),
                        .address = record.value(QStringLiteral("address"))});
}

void OwnProfileEditForm::complete()
{
    // The flag is never set back, so a second call on the same form does nothing, even when the
    // first fetch failed.
    if (completing_)
        return;
    completing_ = true;
    // The returned task is dropped: a QCoro task starts at once and runs on without an owner.
    fillBlanks(displayName_);
}

// The name is taken by value because the coroutine's frame has to hold it across the suspension.
QCoro::Task<void> OwnProfileEditForm::fillBlanks(QString fallbackDisplayName)
{
    // The dialog can be closed while the fetch is pending. The guard tells afterwards whether the
    // members still exist, and the local copy of the writer keeps that object alive without the
    // form.
    QPointer<OwnProfileEditForm> self(this);
    const std::shared_ptr<ProfileWriter> writer = writer_;
    core::ExtendedProfile fetched;
    try {
        fetched = co_await writer->fetchExtendedProfile(writer->signedInUserId(), fallbackDisplayName);
    } catch (...) {
        // The dialog works with what it had.
    }
    // Nothing of this object may be touched between the co_await and this test. A failed fetch
    // also gets here, with fetched still default constructed, so that loading ends in both cases.
    if (!self)
        co_return;
    const QString jobTitle = fetched.value(QStringLiteral("jobTitle"));
    // The pointers lead into this object's members, so the table is built after the last
    // suspension and used up before the coroutine returns. A fetched profile with a blank job
    // title and the notes "Lead" offers "Lead" as the job title.
    const std::pair<QString*, QString> fills[] = {
        {&displayName_, fetched.value(QStringLiteral("displayName"))},
        {&fullName_, fetched.value(QStringLiteral("fullName"))},
        {&employeeCode_, fetched.value(QStringLiteral("employeeCode"))},
        {&companyName_, fetched.value(QStringLiteral("companyName"))},
        {&department_, fetched.value(QStringLiteral("department"))},
        {&jobTitle_, jobTitle.isEmpty() ? fetched.value(QStringLiteral("notes")) : jobTitle},
        {&birthday_, fetched.value(QStringLiteral("birthday"))},
        {&website_, fetched.value(QStringLiteral("website"))},
        {&bio_, fetched.value(QStringLiteral("bio"))},
    };
    // What the user typed meanwhile stays.
    for (const auto& [field, value] : fills) {
        // A field holding only spaces counts as blank and is replaced, while an empty fetched
        // value never overwrites anything.
        if (!value.isEmpty() && field->trimmed().isEmpty())
            *field = value;
    }
    phones_.populateIfEmpty(fetched.value(QStringLiteral("phone")));
    emails_.populateIfEmpty(fetched.value(QStringLiteral("email")));
    addresses_.populateIfEmpty(fetched.value(QStringLiteral("address")));
    loading_ = false;
    Q_EMIT loadingChanged();
    Q_EMIT changed();
}

void OwnProfileEditForm::editFullName(const QString& text)
{
    // The typed text is stored first and stays as it is unless the parser finds an employee code
    // in it. Once a split has filled the code, this condition fails for later edits, so fields
    // that are already set are not overwritten.
    fullName_ = text;
    if (text.contains(u'-') && employeeCode_.trimmed().isEmpty() && department_.trimmed().isEmpty()) {
        const core::EmployeeDisplayParts parts = core::MatrixSocialService::parseEmployeeDisplayParts(text);
        if (!parts.employeeCode.isEmpty()) {
            // A result with a code but no name keeps the typed text, so that the full name does
            // not go blank.
            fullName_ = parts.name.isEmpty() ? text : parts.name;
            employeeCode_ = parts.employeeCode;
            department_ = parts.department;
        }
    }
    Q_EMIT changed();
}

void OwnProfileEditForm::useCorporateName()
{
    // With nothing to compose, the present display name stays instead of being emptied.
    if (const QString composed = composedName(); !composed.isEmpty()) {
        displayName_ = composed;
        Q_EMIT changed();
    }
}

void OwnProfileEditForm::useFullName()
{
    if (const QString full = fullName_.trimmed(); !full.isEmpty()) {
        displayName_ = full;
        Q_EMIT changed();
    }
}

void OwnProfileEditForm::pickBirthday(int year, int month, int day)
{
    const QDate date(year, month, day);
    // Dates in yyyy-MM-dd form sort as text in calendar order, so plain string comparison does for
    // the range: "1939-12-31" is below "1940-01-01" and is refused. The upper bound is today's
    // date, worked out anew on each call, and today itself is accepted.
    const QString key = date.toString(Qt::ISODate);
    if (!date.isValid() || key < birthdayFirstDay() || key > birthdayLastDay())
        return;
    // The field holds day first, unlike the range keys: 7 March 1995 is stored as "07/03/1995".
    birthday_ = date.toString(QStringLiteral("dd/MM/yyyy"));
    Q_EMIT changed();
}

void OwnProfileEditForm::submit()
{
    const QString full = fullName_.trimmed();
    const QString display = displayName_.trimmed();
    if (full.isEmpty() && display.isEmpty()) {
        Q_EMIT namesMissing();
        return;
    }
    // The typed display name comes first, then the composed corporate name, then the full name. As
    // one of the two names is known to be non-blank here, the result cannot end up empty.
    QString name = display;
    if (name.isEmpty())
        name = composedName();
    if (name.isEmpty())
        name = full;
    // A blank full name takes the chosen name, so display "Bo" alone gives "Bo" for both. The bio
    // is passed even when empty, which makes it a value to write and not the "keep the stored one"
    // of an unset optional.
    save({.name = name, .fullName = full.isEmpty() ? name : full, .bio = bio_.trimmed()});
}

} // namespace tessaly::features::profile

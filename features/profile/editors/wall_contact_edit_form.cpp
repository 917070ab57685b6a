/*
 * Starts the shared form from the wall's corporate identity map and saves it without a bio.
 * startFor() reads the keys that resolveCorporateIdentity() writes, such as cleanName and empCode,
 * which differ from those of the own profile's record. The edit methods change the base's fields
 * directly and then emit changed(), and submit() completes whichever name is blank from the other.
 */
#include "features/profile/editors/wall_contact_edit_form.h"

namespace tessaly::features::profile {

WallContactEditForm::WallContactEditForm(QObject* parent) : ContactEditForm(parent) {}

void WallContactEditForm::startFor(const QString& displayName, const QVariantMap& identity)
{
    // A key that is absent from the map yields an empty text, so a partial identity leaves the
    // matching fields blank.
    const auto text = [&identity](const char* key) { return identity.value(QString::fromLatin1(key)).toString(); };
    const QString jobTitle = text("jobTitle");
    // The department comes from "rawDepartment" because "department" may hold the "Chưa cập nhật"
    // text, which would then be edited and saved as if it were a real department.
    start(displayName, {.fullName = text("cleanName"),
                        .employeeCode = text("empCode"),
                        .companyName = text("companyName"),
                        .department = text("rawDepartment"),
                        .jobTitle = jobTitle.isEmpty() ? text("notes") : jobTitle,
                        .birthday = text("birthday"),
                        .website = text("website"),
                        .phone = text("phone"),
                        .email = text("email"),
                        .address = text("address")});
}

void WallContactEditForm::editFullName(const QString& text)
{
    fullName_ = text;
    if (displayName_.trimmed().isEmpty())
        displayName_ = text.trimmed();
    Q_EMIT changed();
}

void WallContactEditForm::useCorporateName()
{
    // The test is on the full name and not on the composed result, so a code and a department
    // alone do not replace the display name.
    if (fullName_.trimmed().isEmpty())
        return;
    displayName_ = composedName();
    Q_EMIT changed();
}

void WallContactEditForm::submit()
{
    const QString full = fullName_.trimmed();
    const QString display = displayName_.trimmed();
    if (full.isEmpty() && display.isEmpty())
        return;
    // Each name stands in for the other: a blank display name with full name "An Le" saves "An Le"
    // as both. No corporate name is composed here. The bio is left unset, since an empty string
    // would count as a bio to write.
    const QString name = display.isEmpty() ? full : display;
    save({.name = name, .fullName = full.isEmpty() ? name : full, .bio = std::nullopt});
}

} // namespace tessaly::features::profile

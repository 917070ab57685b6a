/*
 * Holds the contact fields being edited and writes them out in one save. start fills the plain
 * fields and the three multi-value groups, save takes the plan with the final names and the
 * optional bio, and write sends everything to the profile writer step by step. saving_ spans the
 * whole run and is reset just before saved or saveFailed goes out. The form may be destroyed
 * during a save; the writes then go on without it and no signal follows.
 */
#include "features/profile/editors/contact_edit_form.h"

#include "core/social/matrix_social_service.h"
#include "shared/widgets/contacts/contact_interaction_utils.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

namespace tessaly::features::profile {

using widgets::ContactInteractionUtils;

ContactEditForm::ContactEditForm(QObject* parent)
    : QObject(parent), writer_(makeProfileWriter()), phones_({}, false, true), emails_({}, false), addresses_({}, true)
{
    for (auto* group : {&phones_, &emails_, &addresses_})
        connect(group, &widgets::MultiValueInputGroup::rowCountChanged, this, &ContactEditForm::changed);
}

QString ContactEditForm::composedName() const
{
    return core::MatrixSocialService::composeEmployeeDisplayName(department_.trimmed(), employeeCode_.trimmed(),
                                                                  fullName_.trimmed());
}

void ContactEditForm::start(const QString& displayName, const Start& values)
{
    displayName_ = displayName;
    fullName_ = values.fullName;
    employeeCode_ = values.employeeCode;
    companyName_ = values.companyName;
    department_ = values.department;
    jobTitle_ = values.jobTitle;
    birthday_ = values.birthday;
    website_ = values.website;
    // One stored string may hold several phones, emails or addresses; it is split into rows here,
    // and write joins the rows again.
    phones_.setInitialValues(ContactInteractionUtils::parseMultiValues(values.phone));
    emails_.setInitialValues(ContactInteractionUtils::parseMultiValues(values.email));
    addresses_.setInitialValues(ContactInteractionUtils::parseMultiAddresses(values.address));
    Q_EMIT changed();
}

void ContactEditForm::save(SavePlan plan)
{
    // The buttons are disabled while a save runs, so saves never overlap.
    if (saving_)
        return;
    // Set before write starts, because the coroutine runs at once up to its first wait and could
    // even finish there; its reset must come after this.
    setSaving(true);
    write(std::move(plan));
}

QCoro::Task<void> ContactEditForm::write(SavePlan plan)
{
    QPointer<ContactEditForm> self(this);
    // The writer outlives the form for as long as this save runs.
    const std::shared_ptr<ProfileWriter> writer = writer_;
    // Everything is copied from the form before the first wait, so later edits or the form's end
    // cannot change what is saved.
    const QString userId = writer->signedInUserId();
    const QString phone = phones_.joinedValue();
    const QString email = emails_.joinedValue();
    const QString address = addresses_.joinedValue();
    const QString jobTitle = jobTitle_.trimmed();
    const core::ContactProfileFields fields{.address = address,
                                           .birthday = birthday_.trimmed(),
                                           .companyName = companyName_.trimmed(),
                                           .department = department_.trimmed(),
                                           .displayName = plan.name,
                                           .email = email,
                                           .employeeCode = employeeCode_.trimmed(),
                                           .fullName = plan.fullName,
                                           .jobTitle = jobTitle,
                                           .notes = jobTitle,
                                           .phone = phone,
                                           .website = website_.trimmed()};
    // The same values under the record's own keys. The department goes in twice, as organization
    // and department, and the job title also fills notes.
    QJsonObject record{{QStringLiteral("displayname"), plan.name},
                       {QStringLiteral("full_name"), plan.fullName},
                       {QStringLiteral("employee_code"), fields.employeeCode},
                       {QStringLiteral("company_name"), fields.companyName},
                       {QStringLiteral("organization"), fields.department},
                       {QStringLiteral("department"), fields.department},
                       {QStringLiteral("job_title"), jobTitle},
                       {QStringLiteral("birthday"), fields.birthday},
                       {QStringLiteral("website"), fields.website},
                       {QStringLiteral("email"), email},
                       {QStringLiteral("phone"), phone},
                       {QStringLiteral("address"), address},
                       {QStringLiteral("notes"), jobTitle}};
    // No bio leaves the key out, while an empty one is written as an empty text.
    if (plan.bio)
        record.insert(QStringLiteral("bio"), *plan.bio);

    std::exception_ptr failure;
    try {
        // The steps run one after another: a failing one skips the rest, and nothing here takes
        // back what was already written.
        co_await writer->updateDisplayName(plan.name);
        co_await writer->saveExtendedContactProfile(fields, plan.bio);
        if (plan.bio && !plan.bio->isEmpty()) {
            try {
                co_await writer->saveUserBio(*plan.bio);
            } catch (...) {
                // The social profile already holds the bio.
            }
        }
        // The record is saved under the user id, so this step is left out without one.
        if (!userId.isEmpty())
            co_await writer->saveMetadataRecord(userId, record);
        // Reached once the steps above are through, a failed saveUserBio excepted, and also when
        // the form is already gone.
        raiseOwnProfileRevision();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    setSaving(false);
    if (failure)
        Q_EMIT saveFailed(widgets::shownError(failure));
    else
        Q_EMIT saved(plan.name);
}

void ContactEditForm::setSaving(bool saving)
{
    saving_ = saving;
    Q_EMIT savingChanged();
}

} // namespace tessaly::features::profile

/*
 * Holds the text rows of a multi-valued contact field while it is edited and converts them to and
 * from the single stored string. Changes to the list go through replaceRows(), edits of one row
 * through setRowText(), and both signal the view. An empty list or the removal of the last row
 * leaves one blank row to type in. The two kind flags choose the parser and merger taken from
 * ContactInteractionUtils.
 */
#include "shared/widgets/contacts/multi_value_input_group.h"

#include "shared/widgets/contacts/contact_interaction_utils.h"

namespace tessaly::widgets {

MultiValueInputGroup::MultiValueInputGroup(QObject* parent) : QObject(parent) {}

MultiValueInputGroup::MultiValueInputGroup(const QStringList& initialValues, bool isAddress, bool isPhone,
                                           QObject* parent)
    : QObject(parent), isAddress_(isAddress), isPhone_(isPhone)
{
    setInitialValues(initialValues);
}

void MultiValueInputGroup::setInitialValues(const QStringList& values)
{
    replaceRows(values.isEmpty() ? QStringList{QString()} : values);
}

void MultiValueInputGroup::setIsAddress(bool isAddress)
{
    if (isAddress_ == isAddress)
        return;
    // The rows stay as they are; the flag takes effect at the next joinedValue() or
    // populateIfEmpty().
    isAddress_ = isAddress;
    Q_EMIT kindChanged();
}

void MultiValueInputGroup::setIsPhone(bool isPhone)
{
    if (isPhone_ == isPhone)
        return;
    isPhone_ = isPhone;
    Q_EMIT kindChanged();
}

void MultiValueInputGroup::setRowText(int index, const QString& text)
{
    // Unchanged text returns without a signal, so a view that writes back what it was just told
    // does not loop.
    if (index < 0 || index >= rowCount() || rows_[index] == text)
        return;
    rows_[index] = text;
    Q_EMIT rowsChanged();
}

void MultiValueInputGroup::addRow()
{
    QStringList rows = rows_;
    rows << QString();
    replaceRows(rows);
}

void MultiValueInputGroup::removeRowAt(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    if (rowCount() == 1) {
        setRowText(0, QString());
        return;
    }
    QStringList rows = rows_;
    rows.removeAt(index);
    replaceRows(rows);
}

QString MultiValueInputGroup::joinedValue() const
{
    QStringList values;
    for (const QString& row : rows_) {
        if (const QString value = row.trimmed(); !value.isEmpty())
            values << value;
    }
    // The address flag wins when both are set; with neither, the rows merge as e-mails.
    if (isAddress_)
        return ContactInteractionUtils::mergeMultiAddresses(values);
    if (isPhone_)
        return ContactInteractionUtils::mergeMultiPhones(values);
    return ContactInteractionUtils::mergeMultiEmails(values);
}

void MultiValueInputGroup::populateIfEmpty(const QString& stored)
{
    // Text already typed is kept: one non-blank row is enough to refuse the stored value.
    if (stored.trimmed().isEmpty() || hasAnyNonEmpty())
        return;
    const QStringList values = isAddress_ ? ContactInteractionUtils::parseMultiAddresses(stored)
                                          : ContactInteractionUtils::parseMultiValues(stored);
    if (!values.isEmpty())
        replaceRows(values);
}

bool MultiValueInputGroup::hasAnyNonEmpty() const
{
    return std::any_of(rows_.begin(), rows_.end(), [](const QString& row) { return !row.trimmed().isEmpty(); });
}

// Both signals follow the assignment, so handlers read the new rows. Going from 2 rows to 3 emits
// both; replacing 2 by 2 emits rowsChanged alone.
void MultiValueInputGroup::replaceRows(QStringList rows)
{
    const bool countChanged = rows.size() != rows_.size();
    rows_ = std::move(rows);
    Q_EMIT rowsChanged();
    if (countChanged)
        Q_EMIT rowCountChanged();
}

} // namespace tessaly::widgets

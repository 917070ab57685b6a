/*
 * Edits the rows of a poll draft within fixed bounds, returning false for a bad index, unchanged
 * text, or a list already at its limit.
 */
#include "features/social/utils/poll_option_rows.h"

namespace tessaly::features::social {

// A single text is discarded rather than padded with a second row; ten texts keep the first eight.
PollOptionRows::PollOptionRows(const QStringList& texts)
    : texts_(texts.size() >= kMin ? texts.mid(0, kMax) : QStringList(kMin, QString()))
{
}

bool PollOptionRows::set(int index, const QString& text)
{
    if (index < 0 || index >= texts_.size() || texts_.at(index) == text)
        return false;
    texts_[index] = text;
    return true;
}

bool PollOptionRows::add()
{
    if (!canAdd())
        return false;
    texts_.append(QString());
    return true;
}

bool PollOptionRows::remove(int index)
{
    if (!canRemove() || index < 0 || index >= texts_.size())
        return false;
    texts_.removeAt(index);
    return true;
}

// Repeated texts are kept, and the result can hold fewer than kMin, so a caller has to check the
// count itself.
QStringList filledOptions(const QStringList& texts)
{
    QStringList options;
    for (const QString& text : texts) {
        if (const QString trimmed = text.trimmed(); !trimmed.isEmpty())
            options << trimmed;
    }
    return options;
}

} // namespace tessaly::features::social

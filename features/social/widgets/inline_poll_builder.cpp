/*
 * Keeps a poll's question, option rows and several-answers switch while they are edited, and emits
 * a finished poll on confirmation. load() replaces all three, the edits go through the option
 * rows, which decide whether a change is allowed, and confirm() leaves the checking to build().
 */
#include "features/social/widgets/inline_poll_builder.h"

#include "core/utils/held_value.h"

namespace tessaly::features::social {

InlinePollBuilderController::InlinePollBuilderController(QObject* parent) : QObject(parent) {}

void InlinePollBuilderController::setQuestion(const QString& question)
{
    if (question_ == question)
        return;
    question_ = question;
    Q_EMIT changed();
}

void InlinePollBuilderController::setAllowMultiple(bool allow)
{
    if (allowMultiple_ == allow)
        return;
    allowMultiple_ = allow;
    Q_EMIT changed();
}

void InlinePollBuilderController::load(const QVariant& poll)
{
    const std::optional<core::SocialPollData> attached = core::heldValue<core::SocialPollData>(poll);
    question_ = attached ? attached->question() : QString();
    allowMultiple_ = attached && attached->allowMultiple();
    options_ = PollOptionRows(attached ? attached->options() : QStringList());
    // The count and both add and remove switches are bound to this signal, the texts to the next
    // one, so both are needed.
    Q_EMIT optionCountChanged();
    Q_EMIT changed();
}

void InlinePollBuilderController::setOption(int index, const QString& text)
{
    // Only a text changes here, not the number of rows, so one signal is enough.
    if (options_.set(index, text))
        Q_EMIT changed();
}

void InlinePollBuilderController::addOption()
{
    if (!options_.add())
        return;
    Q_EMIT optionCountChanged();
    Q_EMIT changed();
}

void InlinePollBuilderController::removeOption(int index)
{
    // A refused removal emits nothing and leaves the rows as they were.
    if (!options_.remove(index))
        return;
    Q_EMIT optionCountChanged();
    Q_EMIT changed();
}

bool InlinePollBuilderController::confirm()
{
    const std::optional<core::SocialPollData> poll = build(question_, options_.texts(), allowMultiple_);
    if (!poll)
        return false;
    Q_EMIT attached(QVariant::fromValue(*poll));
    return true;
}

std::optional<core::SocialPollData> InlinePollBuilderController::build(const QString& question,
                                                                       const QStringList& options, bool allowMultiple)
{
    const QString asked = question.trimmed();
    const QStringList kept = filledOptions(options);
    // Counted after blanks are dropped: "A", " ", "B" leaves two and passes, "A", " " leaves one
    // and gives no poll.
    if (asked.isEmpty() || kept.size() < PollOptionRows::kMin)
        return std::nullopt;
    return core::SocialPollData({.question = asked, .options = kept, .votesByOption = {}, .allowMultiple = allowMultiple});
}

} // namespace tessaly::features::social

#include "features/social/widgets/inline_poll_builder.h"

#include "core/utils/held_value.h"

namespace tessaly::features::social {

InlinePollBuilderController::InlinePollBuilderController(QObject* parent)
    : QObject(parent), options_(kMinOptions, QString())
{
}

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
    // A poll of fewer than two options starts again from two empty ones.
    options_ = attached && attached->options().size() >= kMinOptions
        ? attached->options().mid(0, kMaxOptions)
        : QStringList(kMinOptions, QString());
    Q_EMIT optionCountChanged();
    Q_EMIT changed();
}

void InlinePollBuilderController::setOption(int index, const QString& text)
{
    if (index < 0 || index >= options_.size() || options_.at(index) == text)
        return;
    options_[index] = text;
    Q_EMIT changed();
}

void InlinePollBuilderController::addOption()
{
    if (!canAddOption())
        return;
    options_.append(QString());
    Q_EMIT optionCountChanged();
    Q_EMIT changed();
}

void InlinePollBuilderController::removeOption(int index)
{
    if (!canRemoveOption() || index < 0 || index >= options_.size())
        return;
    options_.removeAt(index);
    Q_EMIT optionCountChanged();
    Q_EMIT changed();
}

bool InlinePollBuilderController::confirm()
{
    const std::optional<core::SocialPollData> poll = build(question_, options_, allowMultiple_);
    if (!poll)
        return false;
    Q_EMIT attached(QVariant::fromValue(*poll));
    return true;
}

std::optional<core::SocialPollData> InlinePollBuilderController::build(const QString& question,
                                                                       const QStringList& options, bool allowMultiple)
{
    const QString asked = question.trimmed();
    QStringList kept;
    for (const QString& option : options) {
        if (!option.trimmed().isEmpty())
            kept << option.trimmed();
    }
    if (asked.isEmpty() || kept.size() < kMinOptions)
        return std::nullopt;
    return core::SocialPollData({.question = asked, .options = kept, .votesByOption = {}, .allowMultiple = allowMultiple});
}

} // namespace tessaly::features::social

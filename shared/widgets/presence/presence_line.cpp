/*
 * Turns a presence kind and a last-active time into a label and a dot colour for QML. Each setter
 * ignores an unchanged value, otherwise it emits inputChanged and ends in reformat, which rebuilds
 * both results. A change to the last-active time or to following time updates the notifier first,
 * because reformat takes its clock from it. The notifier's own signal runs the same reformat.
 */
#include "shared/widgets/presence/presence_line.h"

#include "shared/widgets/presence/elapsed_time_notifier.h"

namespace tessaly::widgets {

std::optional<QColor> presenceDotColor(core::PresenceKind kind, core::PresenceVisualState state)
{
    // An override shows a membership instead of a presence, so it has no dot whatever the state
    // says.
    if (kind == core::PresenceKind::membershipOverride)
        return std::nullopt;
    switch (state) {
    case core::PresenceVisualState::online:
        return QColor::fromRgba(0xFF22C55E);
    case core::PresenceVisualState::away:
        return QColor::fromRgba(0xFFF59E0B);
    case core::PresenceVisualState::offline:
        return QColor::fromRgba(0xFF64748B);
    case core::PresenceVisualState::unknown:
        break;
    }
    return std::nullopt;
}

// Formats once, so that label and dot already match the default Offline kind before any setter
// runs.
PresenceLine::PresenceLine(QObject* parent) : QObject(parent) { reformat(); }

// Defined here because the unique_ptr needs the complete ElapsedTimeNotifier to delete it, and the
// header only declares that class.
PresenceLine::~PresenceLine() = default;

void PresenceLine::setKind(Presence::Kind kind)
{
    if (kind_ == kind)
        return;
    kind_ = kind;
    Q_EMIT inputChanged();
    reformat();
}

void PresenceLine::setLastActive(const QDateTime& lastActive)
{
    // Validity is compared as well, so a step between no time and some time counts as a change.
    if (lastActive_ == lastActive && lastActive_.isValid() == lastActive.isValid())
        return;
    lastActive_ = lastActive;
    Q_EMIT inputChanged();
    updateNotifier();
    reformat();
}

void PresenceLine::setReferenceTime(const QDateTime& time)
{
    if (referenceTime_ == time && referenceTime_.isValid() == time.isValid())
        return;
    referenceTime_ = time;
    Q_EMIT inputChanged();
    reformat();
}

void PresenceLine::setFollowsTime(bool follows)
{
    if (followsTime_ == follows)
        return;
    followsTime_ = follows;
    Q_EMIT inputChanged();
    updateNotifier();
    reformat();
}

void PresenceLine::updateNotifier()
{
    // A notifier is held only while the line follows time and has a last-active time to count
    // from.
    if (!followsTime_ || !lastActive_.isValid()) {
        if (notifier_)
            notifier_->dispose();
        notifier_.reset();
        return;
    }
    if (!notifier_) {
        notifier_ = std::make_unique<ElapsedTimeNotifier>();
        // Connected once per notifier, so repeated setter calls don't make one notification format
        // several times.
        connect(notifier_.get(), &ElapsedTimeNotifier::notified, this, &PresenceLine::reformat);
    }
    // Reached with an existing notifier too, which passes a changed last-active time on to it.
    notifier_->subscribe(lastActive_);
}

void PresenceLine::reformat()
{
    core::PresencePresentation presence{toCore(kind_), std::nullopt, std::nullopt};
    if (lastActive_.isValid())
        presence.lastActive = lastActive_;
    QDateTime at = referenceTime_.isValid() ? referenceTime_ : QDateTime::currentDateTime();
    // The notifier's clock wins over the reference time, which in turn wins over the current time.
    if (notifier_ && lastActive_.isValid())
        at = notifier_->now();
    formatted_ = core::PresenceFormatter::format(presence, at);
    dot_ = presenceDotColor(presence.kind, formatted_.state);
    Q_EMIT formattedChanged();
}

} // namespace tessaly::widgets

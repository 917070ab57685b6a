#pragma once

#include "core/rooms/people/presence/presence_formatter.h"
#include "shared/widgets/presence/presence_enums.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace tessaly::widgets {

class ElapsedTimeNotifier;

// The dot colour of a presence, none for an unknown state or a membership.
std::optional<QColor> presenceDotColor(core::PresenceKind kind, core::PresenceVisualState state);

// The label and dot of one presence. While it follows time and has a
// last-active time, it re-formats itself whenever the label's number changes.
class PresenceLine : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessaly::widgets::Presence::Kind kind READ kind WRITE setKind NOTIFY inputChanged)
    // Invalid: none.
    Q_PROPERTY(QDateTime lastActive READ lastActive WRITE setLastActive NOTIFY inputChanged)
    // Invalid: the time of formatting.
    Q_PROPERTY(QDateTime referenceTime READ referenceTime WRITE setReferenceTime NOTIFY inputChanged)
    Q_PROPERTY(bool followsTime READ followsTime WRITE setFollowsTime NOTIFY inputChanged)
    Q_PROPERTY(QString label READ label NOTIFY formattedChanged)
    Q_PROPERTY(bool hasDot READ hasDot NOTIFY formattedChanged)
    Q_PROPERTY(QColor dotColor READ dotColor NOTIFY formattedChanged)

public:
    explicit PresenceLine(QObject* parent = nullptr);
    ~PresenceLine() override;

    Presence::Kind kind() const { return kind_; }
    void setKind(Presence::Kind kind);
    QDateTime lastActive() const { return lastActive_; }
    void setLastActive(const QDateTime& lastActive);
    QDateTime referenceTime() const { return referenceTime_; }
    void setReferenceTime(const QDateTime& time);
    bool followsTime() const { return followsTime_; }
    void setFollowsTime(bool follows);

    QString label() const { return formatted_.label; }
    bool hasDot() const { return dot_.has_value(); }
    QColor dotColor() const { return dot_.value_or(QColor(Qt::transparent)); }

    const ElapsedTimeNotifier* notifier() const { return notifier_.get(); }

Q_SIGNALS:
    void inputChanged();
    void formattedChanged();

private:
    void updateNotifier();
    void reformat();

    Presence::Kind kind_ = Presence::Offline;
    QDateTime lastActive_;
    QDateTime referenceTime_;
    bool followsTime_ = true;
    std::unique_ptr<ElapsedTimeNotifier> notifier_;
    core::PresenceFormattedValue formatted_;
    std::optional<QColor> dot_;
};

} // namespace tessaly::widgets

#pragma once

#include "core/services/attendance_location_service.h"

#include <QCoroTask>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace tessaly::features::ai {

// The location card's state: one capture at a time, each numbered so a
// reset or the card's end drops a capture still running.
class AttendanceLocationPanelController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool captured READ captured NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(QString latitudeLine READ latitudeLine NOTIFY stateChanged)
    Q_PROPERTY(QString longitudeLine READ longitudeLine NOTIFY stateChanged)
    Q_PROPERTY(QString accuracyLine READ accuracyLine NOTIFY stateChanged)
    Q_PROPERTY(QString capturedAtLine READ capturedAtLine NOTIFY stateChanged)
    Q_PROPERTY(QJSValue resetToken READ resetToken WRITE setResetToken NOTIFY resetTokenChanged)

public:
    explicit AttendanceLocationPanelController(QObject* parent = nullptr);
    ~AttendanceLocationPanelController() override;

    // The platform's service until the owner hands its own.
    void setService(std::shared_ptr<const core::AttendanceLocationService> service);

    bool loading() const { return loading_; }
    bool captured() const { return snapshot_.has_value(); }
    QString errorText() const { return errorText_; }
    QString latitudeLine() const;
    QString longitudeLine() const;
    QString accuracyLine() const;
    QString capturedAtLine() const;
    const std::optional<core::AttendanceLocationSnapshot>& snapshot() const { return snapshot_; }

    QJSValue resetToken() const { return resetToken_; }
    // A different object than before resets the card.
    void setResetToken(const QJSValue& token);

    // Ignored while a capture runs.
    Q_INVOKABLE void capture();

Q_SIGNALS:
    void stateChanged();
    void resetTokenChanged();
    // The snapshot's JSON as a map, or null when there is none (any more).
    void locationChanged(const QVariant& snapshot);

private:
    QCoro::Task<void> run(std::shared_ptr<const core::AttendanceLocationService> service, int generation);
    void reset();

    std::shared_ptr<const core::AttendanceLocationService> service_;
    QJSValue resetToken_;
    bool hasResetToken_ = false;
    bool loading_ = false;
    std::optional<core::AttendanceLocationSnapshot> snapshot_;
    QString errorText_;
    int generation_ = 0;
};

} // namespace tessaly::features::ai

#pragma once

#include "features/profile/screens/activity_status_source.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::profile {

// The activity status screen's state: the status shown as chosen, the last
// failure and whether a save runs. It reads the status once when it starts;
// what arrives after it is gone changes nothing.
class ActivityStatusController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
    // Each option: kind, key (the row's name), label and colour, in screen order.
    Q_PROPERTY(QVariantList options READ options NOTIFY changed)
    // The chosen kind's name, empty until the first load succeeded.
    Q_PROPERTY(QString selection READ selection NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)

public:
    explicit ActivityStatusController(QObject* parent = nullptr);

    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    QVariantMap texts() const;
    QVariantList options() const;
    QString selection() const;
    QString errorText() const;
    bool saving() const { return saving_; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void select(const QString& kind);

    // Null restores the Matrix source.
    static void setSourceFactoryForTesting(ActivityStatusSourceFactory factory);

Q_SIGNALS:
    void changed();

private:
    enum class Failure { none, load, save };

    QCoro::Task<void> readCurrent();
    QCoro::Task<void> save(core::ActivityStatusSelection selection);

    std::unique_ptr<ActivityStatusSource> source_;
    QString languageCode_;
    std::optional<core::ActivityStatusSelection> selection_;
    Failure failure_ = Failure::none;
    bool saving_ = false;
};

} // namespace tessaly::features::profile

#pragma once

#include "platform/state/provider_container.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::home {

// The process-wide active section of the desktop frame, by name, for the
// views outside the frame (the rail beside full pages).
class WebActiveSection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString section READ section WRITE setSection NOTIFY sectionChanged)

public:
    explicit WebActiveSection(QObject* parent = nullptr);

    QString section() const;
    // An unknown name changes nothing.
    void setSection(const QString& section);

Q_SIGNALS:
    void sectionChanged();

private:
    platform::ProviderContainer& providers_;
    platform::Subscription subscription_;
};

} // namespace tessaly::features::home

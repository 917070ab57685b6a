#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// The answer of a page pushed through the router, for the one that opened
// it: the opener hands it over in the route's extra, the page gives its
// value once, or goes without one (back, closed). Whatever comes first counts.
class PageAnswer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool settled READ settled NOTIFY settledChanged)

public:
    using QObject::QObject;

    bool settled() const { return settled_; }

    Q_INVOKABLE void give(const QVariant& value);
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void settledChanged();
    void answered(const QVariant& value);
    void dismissed();

private:
    bool settled_ = false;
};

} // namespace tessaly::features::social

#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace tessaly::features::home {

// The shortcut catalogue as the help view reads it.
class ShortcutCatalogue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList groups READ groups CONSTANT)

public:
    explicit ShortcutCatalogue(QObject* parent = nullptr) : QObject(parent) {}

    // Each group as {name, entries}; each entry as {id, title, description, displayKeys, keyLabels}.
    static QVariantList groups();
};

} // namespace tessaly::features::home

#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::ai {

// The copy action of an answer's code blocks.
class AiMarkdownBlocks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static const QString kCopiedMessage;

    // Puts the code on the clipboard as it stands and says so in the
    // nearest snack bar for a second.
    Q_INVOKABLE void copyCode(QQuickItem* context, const QString& code) const;
};

} // namespace tessaly::features::ai

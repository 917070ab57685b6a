#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::widgets {

// Markdown from outside, made safe for Qt's own Markdown drawing, which would
// load every image the text names and read raw HTML: an image becomes a link
// with its alt text (opened only on a click), a "<" outside code stays text.
class InertMarkdown : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    static QString of(const QString& markdown);
    Q_INVOKABLE QString text(const QString& markdown) const { return of(markdown); }
};

} // namespace tessaly::widgets

#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

// The search tab's text of the desktop pane: kept while the pane switches
// tabs, emptied when the pane's room changes.
class PaneRoomSearch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    // The field as typed.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // The text without the white space around it: the query and the highlight.
    Q_PROPERTY(QString query READ query NOTIFY textChanged)

public:
    using QObject::QObject;

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    QString text() const { return text_; }
    void setText(const QString& text);
    QString query() const { return text_.trimmed(); }

Q_SIGNALS:
    void roomIdChanged();
    void textChanged();

private:
    QString roomId_;
    QString text_;
};

} // namespace tessaly::features::chat

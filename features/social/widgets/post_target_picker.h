#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// Where a new post may go besides the author's own wall: the joined pages
// on which the user may post and the group walls that let him, read once
// when the picker opens. Rows are {roomId, name, avatarUrl, subtitle, selected}.
class PostTargetPickerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY listsChanged)
    Q_PROPERTY(QVariantList pages READ pages NOTIFY listsChanged)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY listsChanged)
    Q_PROPERTY(bool ownWallSelected READ ownWallSelected NOTIFY listsChanged)
    Q_PROPERTY(QString pagesHeading READ pagesHeading NOTIFY listsChanged)
    Q_PROPERTY(QString groupsHeading READ groupsHeading NOTIFY listsChanged)

public:
    explicit PostTargetPickerController(QObject* parent = nullptr);

    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    QVariantList pages() const { return pages_; }
    QVariantList groups() const { return groups_; }
    bool ownWallSelected() const { return selectedRoomId_.trimmed().isEmpty(); }
    QString pagesHeading() const;
    QString groupsHeading() const;

    // Reads both lists; the composer's current target (empty: the own wall) carries the mark.
    Q_INVOKABLE void load(const QString& selectedRoomId);

Q_SIGNALS:
    void listsChanged();

private:
    void rebuild();

    QString languageCode_;
    QString selectedRoomId_;
    bool loaded_ = false;
    QVariantList pages_;
    QVariantList groups_;
};

} // namespace tessaly::features::social

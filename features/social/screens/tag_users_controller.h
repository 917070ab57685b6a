#pragma once

#include "core/matrix/matrix_service.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// The state of the tag page: the ids tagged so far, in the order they were
// tagged, and the candidates for the search text: the colleagues the app
// knows (only the group's members in group mode), then, for a typed query
// outside group mode, the homeserver's users. Only the answer for the
// current text is shown; the user himself is never offered.
class TagUsersController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY changed)
    Q_PROPERTY(QStringList selectedUserIds READ selectedUserIds NOTIFY changed)
    // Rows of {userId, label}: "@" and the name.
    Q_PROPERTY(QVariantList selectedChips READ selectedChips NOTIFY changed)
    // Rows of {userId, name, subtitle, avatarUrl, selected, groupMember}.
    Q_PROPERTY(QVariantList results READ results NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool hasGroupContext READ hasGroupContext NOTIFY changed)
    Q_PROPERTY(bool onlyGroupMembers READ onlyGroupMembers NOTIFY changed)
    Q_PROPERTY(QString doneText READ doneText NOTIFY changed)
    Q_PROPERTY(QString inGroupText READ inGroupText NOTIFY changed)

public:
    explicit TagUsersController(QObject* parent = nullptr);

    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    QStringList selectedUserIds() const { return selected_; }
    QVariantList selectedChips() const;
    QVariantList results() const;
    bool isLoading() const { return isLoading_; }
    bool hasGroupContext() const { return !groupRoomId_.isEmpty(); }
    bool onlyGroupMembers() const { return onlyGroupMembers_; }
    QString doneText() const;
    QString inGroupText() const;

    // The ids tagged when the page opens and the group wall's room id (blank: no group).
    Q_INVOKABLE void start(const QStringList& initialSelectedUserIds, const QString& groupRoomId);
    // Every change of the search field.
    Q_INVOKABLE void search(const QString& text);
    Q_INVOKABLE void toggle(const QString& userId);
    Q_INVOKABLE void showGroupMembers();
    Q_INVOKABLE void showAllColleagues();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> loadInitialUsers();
    QCoro::Task<void> searchDirectory(QString query, QList<core::MatrixProfile> local);
    QList<core::MatrixProfile> colleagues(const QString& query);
    void refreshLocalList();
    void show(QList<core::MatrixProfile> results, bool loading);

    QString languageCode_;
    QString groupRoomId_;
    QStringList selected_;
    QString searchText_;
    QList<core::MatrixProfile> results_;
    QSet<QString> groupMemberIds_;
    bool onlyGroupMembers_ = false;
    bool isLoading_ = true;
};

} // namespace tessaly::features::social

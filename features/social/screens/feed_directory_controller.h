#pragma once

#include "core/matrix/matrix_service.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// The state of the social directory sheet: one search over the colleagues,
// the pages and the group walls. Every answer that arrives for another text
// than the current one is dropped, and so is everything after the sheet went.
class FeedDirectoryController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY listsChanged)
    Q_PROPERTY(int initialTab READ currentTab WRITE setInitialTab NOTIFY currentTabChanged)
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY currentTabChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY listsChanged)
    // Rows of {userId, name, avatarUrl}.
    Q_PROPERTY(QVariantList colleagues READ colleagues NOTIFY listsChanged)
    // Rows of {roomId, name, avatarUrl, memberCount, joined, categoryKey}: the key of the category's label.
    Q_PROPERTY(QVariantList pages READ pages NOTIFY listsChanged)
    // Rows of {roomId, name, avatarUrl, memberCount}.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY listsChanged)
    // A page is being joined: the sheet is closed but must stay until it opens.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit FeedDirectoryController(QObject* parent = nullptr);

    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    int currentTab() const { return currentTab_; }
    // Below 0 gives the first tab, above 2 the last.
    void setInitialTab(int tab);
    void setCurrentTab(int tab);
    QString searchText() const { return searchText_; }
    QVariantList colleagues() const { return colleagues_; }
    QVariantList pages() const { return pages_; }
    QVariantList groups() const { return groups_; }
    bool busy() const { return joining_ > 0; }

    // The first build: the discovery of public pages, once.
    Q_INVOKABLE void startDiscovery();
    Q_INVOKABLE void search(const QString& text);
    Q_INVOKABLE void openColleague(const QString& userId);
    Q_INVOKABLE void openPage(int index);
    Q_INVOKABLE void openGroup(int index);
    Q_INVOKABLE void createPage();

    // The name a directory result shows: its own unless raw, else its localpart, else the fallback.
    static QString directoryName(const core::MatrixProfile& profile, const QString& fallback);

Q_SIGNALS:
    void listsChanged();
    void currentTabChanged();
    void busyChanged();
    // The sheet closes before any of the three below.
    void closeRequested();
    void profileRequested(const QString& userId);
    void wallRequested(const QString& roomId, const QString& name, const QString& avatarUrl);
    void createPageRequested();

private:
    QCoro::Task<void> discover(QString text);
    QCoro::Task<void> searchDirectory(QString text);
    QCoro::Task<void> joinThenOpen(QString roomId, QString name, QString avatarUrl);
    void setColleagues(const QList<core::MatrixProfile>& profiles);

    QString languageCode_;
    int currentTab_ = 0;
    bool discoveryPending_ = true;
    int joining_ = 0;
    QString searchText_;
    QVariantList colleagues_;
    QVariantList pages_;
    QVariantList groups_;
};

} // namespace tessaly::features::social

#pragma once

#include "features/home/right_pane/member_list_rules.h"
#include "features/home/right_pane/pane_member_roster.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tessaly::features::home {

class PaneMemberListModel;
class PaneRoom;

// The room info tab's member list: the room's member snapshot searched,
// grouped into joined, invited and banned members and ranked, 20 joined
// members at a time, each row with the options the room's power levels
// leave the user on that member. The members are read once per change of
// the snapshot or the room's state; a page or a search only regroups them.
class RightPaneMembers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the right pane's controller")
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY rowsChanged)
    // The lines the section draws, kept in place across syncs and pages.
    Q_PROPERTY(tessaly::features::home::PaneMemberListModel* rows READ rows CONSTANT)
    Q_PROPERTY(int invitedCount READ invitedCount NOTIFY rowsChanged)
    Q_PROPERTY(int bannedCount READ bannedCount NOTIFY rowsChanged)
    // Joined members that matched but are not listed yet.
    Q_PROPERTY(int hiddenJoinedCount READ hiddenJoinedCount NOTIFY rowsChanged)
    // The snapshot holds more than three members.
    Q_PROPERTY(bool showsSearch READ showsSearch NOTIFY rowsChanged)
    // Shown when no row is: no match, or nobody at all.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY rowsChanged)
    Q_PROPERTY(bool snapshotComplete READ snapshotComplete NOTIFY rowsChanged)

public:
    RightPaneMembers(platform::ProviderContainer& providers, PaneRoom& room, QObject* parent);
    ~RightPaneMembers() override;

    QString searchQuery() const { return query_; }
    PaneMemberListModel* rows() const { return rows_; }
    int invitedCount() const { return invitedCount_; }
    int bannedCount() const { return bannedCount_; }
    int hiddenJoinedCount() const { return hidden_; }
    bool showsSearch() const { return showsSearch_; }
    QString emptyText() const;
    bool snapshotComplete() const { return complete_; }

    // Trimmed and lower-cased; the list starts again at 20.
    Q_INVOKABLE void search(const QString& text);
    Q_INVOKABLE void showMore();
    // Puts the whole id on the clipboard.
    Q_INVOKABLE void copyId(const QString& userId) const;
    // A member's name as the dialogs quote it.
    Q_INVOKABLE QString nameOf(const QString& userId) const;

    // The shell's calls: the room to follow, a fresh start for another room,
    // and a read of all members after a change this pane made.
    void follow();
    void resetForRoom();
    void refresh();

Q_SIGNALS:
    void rowsChanged();

private:
    void readViewer();
    // The kept members searched, grouped and paged into the lines.
    void regroup();

    platform::ProviderContainer& providers_;
    PaneRoom& room_;
    std::vector<platform::Subscription> subscriptions_;
    QMetaObject::Connection synced_;
    QString query_;
    int limit_ = 20;
    PaneMemberListModel* const rows_;
    PaneMemberRoster roster_;
    PaneViewer viewer_;
    int invitedCount_ = 0;
    int bannedCount_ = 0;
    int hidden_ = 0;
    bool showsSearch_ = false;
    bool anyMember_ = false;
    bool complete_ = false;
};

} // namespace tessaly::features::home

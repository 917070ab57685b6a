/*
 * Stands in for the composer pickers' data source during a test. Plain getters return the public
 * lists the test fills, while groupMembers and searchUsers park the call in a vector and stay
 * suspended until the test answers that entry. The matching rule and the HandCall type come from
 * the feed sheets' fake, so both fakes treat a query alike. A test fills the lists, lets the code
 * under test call, then answers through memberLoads or userSearches.
 */
#pragma once

#include "features/social/widgets/composer_picker_gateway.h"
#include "tests/features/social/fake_feed_sheets_gateway.h"

#include <QHash>
#include <QSet>
#include <vector>

namespace tessaly::features::social {

// What the tag page asked of the colleagues the app knows.
struct ColleagueQuery {
    std::optional<QString> prioritizeRoomId;
    QString query;
    bool onlyFromRoom = false;
};

// The pickers' gateway over lists the test writes and calls it answers; it
// installs itself for its lifetime.
class FakeComposerPickerGateway : public ComposerPickerGateway {
public:
    FakeComposerPickerGateway() { ComposerPickerGateway::setInstance(this); }
    // Clears the instance without checking who holds it, so the lifetimes of two such fakes must
    // not overlap.
    ~FakeComposerPickerGateway() override { ComposerPickerGateway::setInstance(nullptr); }

    QString currentUserId() override { return ownId; }
    std::vector<core::SocialPageSummary> joinedPages() override { return pages; }
    std::vector<DirectoryGroup> joinedGroups() override { return groups; }
    bool canPostToWall(const QString& roomId) override { return postableWalls.contains(roomId); }
    // Colleagues whose name or id holds the query; only the room's members when asked so.
    QList<core::MatrixProfile> knownColleagues(const std::optional<QString>& prioritizeRoomId, const QString& query,
                                               bool onlyFromRoom) override
    {
        // Recorded before filtering, so a query that finds nobody still leaves its entry.
        colleagueQueries.push_back({prioritizeRoomId, query, onlyFromRoom});
        QList<core::MatrixProfile> found;
        for (const core::MatrixProfile& profile : colleagues) {
            if (onlyFromRoom && !roomMembers.contains(profile.userId))
                continue;
            // Name and id are joined by a space and searched as one text; a missing name counts as
            // empty and the id can still match.
            if (FakeFeedSheetsGateway::matches(profile.displayName.value_or(QString()) + u' ' + profile.userId, query))
                found << profile;
        }
        return found;
    }
    QCoro::Task<QList<core::MatrixProfile>> groupMembers(QString roomId) override
    {
        memberLoads.push_back({roomId});
        // The task takes its own shared pointer to the answer, so it keeps waiting on the same
        // object when a later push_back moves the entries.
        return decltype(memberLoads)::value_type::awaited(memberLoads.back().answer);
    }
    QCoro::Task<QList<core::MatrixProfile>> searchUsers(QString query) override
    {
        userSearches.push_back({query});
        return decltype(userSearches)::value_type::awaited(userSearches.back().answer);
    }
    // An id without an entry in names is returned as its own display name.
    QString displayName(const QString& userId) override { return names.value(userId, userId); }

    QString ownId = QStringLiteral("@me:hs.test");
    std::vector<core::SocialPageSummary> pages;
    std::vector<DirectoryGroup> groups;
    QSet<QString> postableWalls;
    QList<core::MatrixProfile> colleagues;
    QSet<QString> roomMembers;
    QHash<QString, QString> names;
    std::vector<ColleagueQuery> colleagueQueries;
    std::vector<HandCall<QString, QList<core::MatrixProfile>>> memberLoads;
    std::vector<HandCall<QString, QList<core::MatrixProfile>>> userSearches;
};

} // namespace tessaly::features::social

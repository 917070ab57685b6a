#pragma once

#include "core/matrix/matrix_service.h"
#include "core/social/records/social_pages.h"
#include "features/social/screens/feed_sheets_gateway.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace tessaly::features::social {

// What the composer's pickers (event builder, target picker, tag page) ask
// of the session and the social service: one place, so that a test can
// answer each call by hand.
class ComposerPickerGateway {
public:
    virtual ~ComposerPickerGateway() = default;

    // The process's gateway over the real services, unless a test installed one.
    static ComposerPickerGateway& instance();
    // Null goes back to the real one.
    static void setInstance(ComposerPickerGateway* gateway);

    // Empty when nobody is signed in.
    virtual QString currentUserId() = 0;
    virtual std::vector<core::SocialPageSummary> joinedPages() = 0;
    virtual std::vector<DirectoryGroup> joinedGroups() = 0;
    virtual bool canPostToWall(const QString& roomId) = 0;
    virtual QList<core::MatrixProfile> knownColleagues(const std::optional<QString>& prioritizeRoomId,
                                                       const QString& query, bool onlyFromRoom) = 0;
    // The group's joined members without the user himself.
    virtual QCoro::Task<QList<core::MatrixProfile>> groupMembers(QString roomId) = 0;
    virtual QCoro::Task<QList<core::MatrixProfile>> searchUsers(QString query) = 0;
    // Never empty.
    virtual QString displayName(const QString& userId) = 0;
};

// The gateway over MatrixService and MatrixSocialService.
class ServiceComposerPickerGateway : public ComposerPickerGateway {
public:
    QString currentUserId() override;
    std::vector<core::SocialPageSummary> joinedPages() override;
    std::vector<DirectoryGroup> joinedGroups() override;
    bool canPostToWall(const QString& roomId) override;
    QList<core::MatrixProfile> knownColleagues(const std::optional<QString>& prioritizeRoomId, const QString& query,
                                               bool onlyFromRoom) override;
    QCoro::Task<QList<core::MatrixProfile>> groupMembers(QString roomId) override;
    QCoro::Task<QList<core::MatrixProfile>> searchUsers(QString query) override;
    QString displayName(const QString& userId) override;

private:
    // The feed sheets read the same rooms and the same session.
    ServiceFeedSheetsGateway sheets_;
};

} // namespace tessaly::features::social

#pragma once

#include "core/matrix/matrix_service.h"
#include "core/social/records/social_pages.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>
#include <vector>

class QQuickItem;

namespace tessaly::features::social {

// A joined group chat as the directory lists it.
struct DirectoryGroup {
    QString roomId;
    QString name;
    QString avatarUrl;
    int memberCount = 0;
};

// A file chosen on the device: where it is and the name it goes by (may be empty).
struct PickedMedia {
    QString path;
    QString name;
    // A camera photo has its bytes and no path.
    QByteArray bytes;
};

// What the feed's sheets ask of the session, the social service and the
// feed: one place, so that a test can answer each call by hand.
class FeedSheetsGateway {
public:
    virtual ~FeedSheetsGateway() = default;

    // The process's gateway over the real services, unless a test installed one.
    static FeedSheetsGateway& instance();
    // Null goes back to the real one.
    static void setInstance(FeedSheetsGateway* gateway);

    virtual QString currentUserId() = 0;
    virtual QList<core::MatrixProfile> knownColleagues(const QString& query) = 0;
    virtual std::vector<core::SocialPageSummary> joinedPages(const QString& query) = 0;
    virtual std::vector<DirectoryGroup> joinedGroups(const QString& query) = 0;
    virtual QCoro::Task<std::vector<core::SocialPageSummary>> discoverPages(QString text) = 0;
    virtual QCoro::Task<QList<core::MatrixProfile>> searchUsers(QString text) = 0;
    virtual QCoro::Task<bool> followOrJoinPage(QString roomId) = 0;
    virtual QCoro::Task<QString> createPage(core::SocialPageRequest request) = 0;
    // The mxc URI of the uploaded file.
    virtual QCoro::Task<QString> uploadFile(QByteArray bytes, QString fileName) = 0;
    virtual QString downloadUrl(const QString& mxcUri) = 0;
    // Publishes the story through the feed, which shows it first in the bar.
    virtual QCoro::Task<void> createStory(std::optional<QString> caption, QString mediaUrl) = 0;

    // The file the user chose; none when cancelled. Raises when the device has no picker.
    virtual std::optional<PickedMedia> pickFile(const QString& title, const QStringList& extensions) = 0;
    virtual bool hasCamera() = 0;
    // A JPEG from the camera; none when it gave no picture.
    virtual QCoro::Task<std::optional<PickedMedia>> takeCameraPhoto() = 0;
    // None when the video cannot be read.
    virtual QCoro::Task<std::optional<qint64>> videoDurationMs(QString path) = 0;
    // The AI's answer to the system and user messages, as the user's configuration gives it.
    virtual QCoro::Task<QString> aiChat(QString system, QString user) = 0;
    virtual QCoro::Task<QByteArray> aiIllustration(QString prompt, int width, int height, int paletteIndex) = 0;
    // Whether the user agreed that the prompt goes to the public picture service.
    virtual QCoro::Task<bool> confirmIllustration(QQuickItem* context) = 0;
    // The user's text for an AI failure.
    virtual QString aiErrorText(const std::exception& error) = 0;
};

// The gateway over MatrixService and MatrixSocialService.
class ServiceFeedSheetsGateway : public FeedSheetsGateway {
public:
    QString currentUserId() override;
    QList<core::MatrixProfile> knownColleagues(const QString& query) override;
    std::vector<core::SocialPageSummary> joinedPages(const QString& query) override;
    std::vector<DirectoryGroup> joinedGroups(const QString& query) override;
    QCoro::Task<std::vector<core::SocialPageSummary>> discoverPages(QString text) override;
    QCoro::Task<QList<core::MatrixProfile>> searchUsers(QString text) override;
    QCoro::Task<bool> followOrJoinPage(QString roomId) override;
    QCoro::Task<QString> createPage(core::SocialPageRequest request) override;
    QCoro::Task<QString> uploadFile(QByteArray bytes, QString fileName) override;
    QString downloadUrl(const QString& mxcUri) override;
    QCoro::Task<void> createStory(std::optional<QString> caption, QString mediaUrl) override;
    std::optional<PickedMedia> pickFile(const QString& title, const QStringList& extensions) override;
    bool hasCamera() override;
    QCoro::Task<std::optional<PickedMedia>> takeCameraPhoto() override;
    QCoro::Task<std::optional<qint64>> videoDurationMs(QString path) override;
    QCoro::Task<QString> aiChat(QString system, QString user) override;
    QCoro::Task<QByteArray> aiIllustration(QString prompt, int width, int height, int paletteIndex) override;
    QCoro::Task<bool> confirmIllustration(QQuickItem* context) override;
    QString aiErrorText(const std::exception& error) override;
};

} // namespace tessaly::features::social

/*
 * Stands in for everything the feed sheets ask of the app: lists, page and user searches, uploads,
 * stories, media picking and AI text or pictures. List getters filter the public vectors with
 * matches; the slow calls push a HandCall holding their argument and return a task that waits for
 * its answer. The test reads the argument, then answers with a value for success or with no value
 * for an error. Picker, camera, duration and notice calls need no answer, since they finish at
 * once from flags and values set beforehand.
 */
#pragma once

#include "core/utils/copy_of.h"
#include "core/utils/pending_answer.h"
#include "features/social/screens/feed_sheets_gateway.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace tessaly::features::social {

// One call the test answers by hand: its argument and its answer; no value
// answers with an error.
template <class Argument, class Result>
struct HandCall {
    Argument argument;
    // Made together with the entry, so push_back({argument}) alone yields an answer that can
    // already be waited on.
    std::shared_ptr<core::PendingAnswer<Result>> answer = std::make_shared<core::PendingAnswer<Result>>();

    // Static and given the pointer by value, so the coroutine keeps the answer alive itself and
    // does not depend on the HandCall staying where it was in its vector.
    static QCoro::Task<Result> awaited(std::shared_ptr<core::PendingAnswer<Result>> answer)
    {
        std::optional<Result> value = co_await core::PendingAnswer<Result>::wait(answer);
        // Thrown inside the coroutine, so the error reaches the caller where it awaits the task
        // and not where it made the call.
        if (!value)
            throw std::runtime_error("refused by the test");
        co_return std::move(*value);
    }
};

struct Upload {
    QByteArray bytes;
    QString fileName;
};

struct StoryCall {
    std::optional<QString> caption;
    QString mediaUrl;
};

// The sheets' gateway over lists the test writes and calls it answers; it
// installs itself for its lifetime.
class FakeFeedSheetsGateway : public FeedSheetsGateway {
public:
    FakeFeedSheetsGateway() { FeedSheetsGateway::setInstance(this); }
    ~FakeFeedSheetsGateway() override { FeedSheetsGateway::setInstance(nullptr); }

    // An empty query matches everything. Case is ignored but accents are not: "a" is found in "An"
    // but not in "án".
    static bool matches(const QString& text, const QString& query)
    {
        return query.isEmpty() || text.contains(query, Qt::CaseInsensitive);
    }

    QString currentUserId() override { return ownId; }
    QList<core::MatrixProfile> knownColleagues(const QString& query) override
    {
        QList<core::MatrixProfile> found;
        for (const core::MatrixProfile& profile : colleagues) {
            if (matches(profile.displayName.value_or(QString()) + u' ' + profile.userId, query))
                found << profile;
        }
        return found;
    }
    std::vector<core::SocialPageSummary> joinedPages(const QString& query) override
    {
        std::vector<core::SocialPageSummary> found;
        for (const core::SocialPageSummary& page : pages) {
            if (matches(page.name, query))
                found.push_back(page);
        }
        return found;
    }
    std::vector<DirectoryGroup> joinedGroups(const QString& query) override
    {
        std::vector<DirectoryGroup> found;
        for (const DirectoryGroup& group : groups) {
            if (matches(group.name, query))
                found.push_back(group);
        }
        return found;
    }
    QCoro::Task<std::vector<core::SocialPageSummary>> discoverPages(QString text) override
    {
        discoveries.push_back({text});
        return decltype(discoveries)::value_type::awaited(discoveries.back().answer);
    }
    QCoro::Task<QList<core::MatrixProfile>> searchUsers(QString text) override
    {
        userSearches.push_back({text});
        return decltype(userSearches)::value_type::awaited(userSearches.back().answer);
    }
    QCoro::Task<bool> followOrJoinPage(QString roomId) override
    {
        joins.push_back({roomId});
        return decltype(joins)::value_type::awaited(joins.back().answer);
    }
    QCoro::Task<QString> createPage(core::SocialPageRequest request) override
    {
        creations.push_back({request});
        return decltype(creations)::value_type::awaited(creations.back().answer);
    }
    QCoro::Task<QString> uploadFile(QByteArray bytes, QString fileName) override
    {
        // The inner braces build the Upload and the outer ones the HandCall, whose answer keeps
        // its default.
        uploads.push_back({{bytes, fileName}});
        return decltype(uploads)::value_type::awaited(uploads.back().answer);
    }
    QString downloadUrl(const QString& mxcUri) override
    {
        return mxcUri.startsWith(QLatin1String("mxc://")) ? QStringLiteral("https://hs.test/_matrix/media/r0/download/")
                                                                + mxcUri.mid(6)
                                                          : mxcUri;
    }
    QCoro::Task<void> createStory(std::optional<QString> caption, QString mediaUrl) override
    {
        stories.push_back({StoryCall{std::move(caption), std::move(mediaUrl)}});
        return storyAnswered(stories.back().answer);
    }
    // Turns a bool answer into a task without a result. True and false both mean success, because
    // the value is dropped; an answer without a value still throws.
    static QCoro::Task<void> storyAnswered(std::shared_ptr<core::PendingAnswer<bool>> answer)
    {
        (void)co_await HandCall<StoryCall, bool>::awaited(std::move(answer));
    }
    std::optional<PickedMedia> pickFile(const QString&, const QStringList& extensions) override
    {
        // Stored before the picker check, so a test can read the requested extensions even when
        // the call throws.
        pickedExtensions = extensions;
        // A missing picker is an error, whereas an empty nextPick is a normal return without
        // media.
        if (!picker)
            throw std::runtime_error("no picker");
        return nextPick;
    }
    bool hasCamera() override { return camera; }
    QCoro::Task<std::optional<PickedMedia>> takeCameraPhoto() override
    {
        // Reads the same nextPick as pickFile and does not look at the camera flag, which matters
        // to hasCamera alone.
        co_return core::copyOf(nextPick);
    }
    QCoro::Task<std::optional<qint64>> videoDurationMs(QString) override { co_return nextDurationMs; }
    QCoro::Task<QString> aiChat(QString system, QString user) override
    {
        // Keeps the user text as the argument; the system text is not recorded.
        aiChats.push_back({user});
        (void)system;
        return decltype(aiChats)::value_type::awaited(aiChats.back().answer);
    }
    QCoro::Task<QByteArray> aiIllustration(QString prompt, int, int, int paletteIndex) override
    {
        // The palette index is kept beside the prompt, while the two unnamed numbers are dropped.
        illustrations.push_back({{prompt, paletteIndex}});
        return decltype(illustrations)::value_type::awaited(illustrations.back().answer);
    }
    QCoro::Task<bool> confirmIllustration(QQuickItem*) override { co_return noticeAccepted; }
    // The prefix shows that the text came through this method: a refused call reads "AI: refused
    // by the test".
    QString aiErrorText(const std::exception& error) override { return QStringLiteral("AI: ") + error.what(); }

    QString ownId = QStringLiteral("@me:hs.test");
    QList<core::MatrixProfile> colleagues;
    std::vector<core::SocialPageSummary> pages;
    std::vector<DirectoryGroup> groups;
    bool picker = true;
    bool camera = false;
    bool noticeAccepted = true;
    // Not used up by a pick: it stays in force until the test writes another value.
    std::optional<PickedMedia> nextPick;
    std::optional<qint64> nextDurationMs;
    QStringList pickedExtensions;

    // Entries stand in call order, so discoveries[1] is the second call. The test may answer them
    // in another order, which is how late answers are staged.
    std::vector<HandCall<QString, std::vector<core::SocialPageSummary>>> discoveries;
    std::vector<HandCall<QString, QList<core::MatrixProfile>>> userSearches;
    std::vector<HandCall<QString, bool>> joins;
    std::vector<HandCall<core::SocialPageRequest, QString>> creations;
    std::vector<HandCall<Upload, QString>> uploads;
    std::vector<HandCall<StoryCall, bool>> stories;
    std::vector<HandCall<QString, QString>> aiChats;
    std::vector<HandCall<std::pair<QString, int>, QByteArray>> illustrations;
};

} // namespace tessaly::features::social

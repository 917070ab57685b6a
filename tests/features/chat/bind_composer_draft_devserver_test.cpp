/*
 * Checks how a composer's draft is bound to its view, by calling bindComposerDraft over a
 * signed-in devserver session. The fixture plays the view: the binding reaches its flags,
 * messages, text controller and reply log through references and lambdas, so a test changes what
 * the binding sees by changing a field. A draft is usually planted in the process-wide
 * EncryptedDraftStore first, then a session is bound, awaited until ready, inspected and closed.
 * Sessions must be gone before the fixture is, because the lambdas hold its this pointer.
 */
#include "features/chat/composer/bind_composer_draft.h"

#include "tests/core/rooms/room_service_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace tessaly::features::chat {
namespace {

using core::DraftScope;
using core::EncryptedDraftStore;
using core::MessageStatus;
using core::TextDraft;
using core::TimelineMessage;
using testing::awaitTask;

TimelineMessage message(const char* eventId, MessageStatus status)
{
    TimelineMessage m;
    m.id = QString::fromLatin1(eventId);
    m.eventId = QString::fromLatin1(eventId);
    m.status = status;
    return m;
}

// A view's composer bound over the signed-in session of the devserver.
class BindComposerDraftTest : public core::RoomServiceDevserverTest {
protected:
    std::unique_ptr<ComposerDraftSession> bind(std::optional<QString> threadRootId = std::nullopt)
    {
        // The lambdas read the fields when called, so a flag flipped after binding still counts. A
        // cleared reply target is logged as an empty string, which differs from no call at all,
        // where the log stays empty.
        return bindComposerDraft(
            controller_, [this] { return mounted_; }, [this] { return sameRoom_; }, [this] { return messages_; },
            [this](std::optional<TimelineMessage> target) { replies_.push_back(target ? target->eventId : QString()); },
            roomId_, session(), std::move(threadRootId));
    }
    core::DraftOwner owner() const
    {
        return core::DraftOwner(client().homeserver().toString(), QString::fromStdString(*client().userId()));
    }
    // As an earlier composer of the scope leaves it: in session memory and sealed.
    void store(const DraftScope& scope, const TextDraft& draft)
    {
        auto& drafts = EncryptedDraftStore::instance();
        drafts.retainSession(scope, draft, drafts.epoch(scope.owner()));
        awaitTask(drafts.save(scope, draft, drafts.epoch(scope.owner())));
    }
    // The pending save is awaited between dispose and reset because reset destroys the object that
    // is asked for it. The pointer is taken by reference, so the caller's own is null afterwards.
    static void close(std::unique_ptr<ComposerDraftSession>& draftSession)
    {
        awaitTask(draftSession->ready());
        draftSession->dispose();
        awaitTask(draftSession->pendingSave());
        draftSession.reset();
    }

    const QString roomId_ = QStringLiteral("!composer:devserver");
    TextEditingController controller_;
    bool mounted_ = true;
    bool sameRoom_ = true;
    std::vector<TimelineMessage> messages_;
    QStringList replies_;
};

TEST_F(BindComposerDraftTest, NoSessionWithoutASignedInClient)
{
    awaitTask(session().logout());
    EXPECT_EQ(bind(), nullptr);
}

TEST_F(BindComposerDraftTest, ARestoredReplyTargetIsKeptOnlyWhenTheViewHasItAndItMayBeRepliedTo)
{
    struct Case {
        const char* name;
        std::vector<TimelineMessage> messages;
        QString restoredReply; // empty: none
    };
    // The stored draft is the same in all four cases and replies to $target; the view's messages
    // alone decide whether that target survives.
    const Case cases[] = {
        {"present and synced", {message("$other", MessageStatus::synced), message("$target", MessageStatus::synced)},
         QStringLiteral("$target")},
        {"present and sent", {message("$target", MessageStatus::sent)}, QStringLiteral("$target")},
        {"still sending", {message("$target", MessageStatus::sending)}, QString()},
        {"not in the view", {message("$other", MessageStatus::synced)}, QString()},
    };
    const DraftScope room(owner(), roomId_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(room, {QStringLiteral("trả lời nháp"), QStringLiteral("$target")});
        messages_ = c.messages;
        replies_.clear();
        // The controller is shared by the cases. Left filled by the previous one, it would let the
        // text check pass without any restore.
        controller_.setText(QString());
        auto draftSession = bind();
        ASSERT_NE(draftSession, nullptr);
        awaitTask(draftSession->ready());
        EXPECT_EQ(controller_.text(), QStringLiteral("trả lời nháp"));
        // Exactly one callback is expected even when the target is dropped: the log then holds one
        // empty string, not nothing.
        EXPECT_EQ(replies_, QStringList{c.restoredReply});
        const auto kept = c.restoredReply.isEmpty() ? std::nullopt : std::optional<QString>(c.restoredReply);
        EXPECT_EQ(draftSession->snapshot(), (TextDraft{QStringLiteral("trả lời nháp"), kept}));
        awaitTask(draftSession->flush());
        // After the flush the store must agree with the session, so a dropped target is not
        // restored again next time.
        EXPECT_EQ(awaitTask(EncryptedDraftStore::instance().load(room)),
                  (TextDraft{QStringLiteral("trả lời nháp"), kept}));
        close(draftSession);
    }
}

TEST_F(BindComposerDraftTest, ARoomAndEachOfItsThreadsKeepDraftsOfTheirOwn)
{
    store(DraftScope(owner(), roomId_, QStringLiteral("$root")), {QStringLiteral("trong luồng"), std::nullopt});
    auto inRoom = bind();
    awaitTask(inRoom->ready());
    EXPECT_EQ(controller_.text(), QString());
    EXPECT_EQ(inRoom->scope().threadId(), std::nullopt);
    close(inRoom);

    // The room's session is closed first, since both sessions would write to the same controller.
    auto inThread = bind(QStringLiteral("$root"));
    awaitTask(inThread->ready());
    EXPECT_EQ(controller_.text(), QStringLiteral("trong luồng"));
    EXPECT_EQ(inThread->scope().owner(), owner());
    close(inThread);
}

TEST_F(BindComposerDraftTest, TheSessionIsCurrentOnlyWhileTheViewAndTheLoginStayTheSame)
{
    auto draftSession = bind();
    ASSERT_NE(draftSession, nullptr);
    awaitTask(draftSession->ready());
    EXPECT_TRUE(draftSession->isActive());
    mounted_ = false;
    EXPECT_FALSE(draftSession->isActive());
    mounted_ = true;
    sameRoom_ = false;
    EXPECT_FALSE(draftSession->isActive());
    sameRoom_ = true;
    // With both flags back the same session is active again, so the state is worked out anew and
    // not latched at the first false.
    EXPECT_TRUE(draftSession->isActive());

    // Both view flags are true here, which leaves the logout as the one reason for the session to
    // be inactive.
    awaitTask(session().logout());
    EXPECT_FALSE(draftSession->isActive());
    EXPECT_THROW(draftSession->captureSendSnapshot(QStringLiteral("x"), std::nullopt), core::DraftUnavailable);
    close(draftSession);
}

} // namespace
} // namespace tessaly::features::chat

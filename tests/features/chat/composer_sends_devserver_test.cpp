#include "features/chat/composer/bind_composer_draft.h"
#include "features/chat/composer/chat_composer_controller.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/core/rooms/sending/server_bodies.h"
#include "tests/platform/matrix/devserver_client.h"

#include <gtest/gtest.h>

#include <memory>

namespace tessaly::features::chat {
namespace {

using core::DraftScope;
using core::EncryptedDraftStore;
using core::TextDraft;
using testing::awaitTask;

// The room composer over the devserver, whose first room event send is
// answered only when the test lets it go; the room is encrypted or clear.
class ComposerSendsDevserverTest : public core::RoomServiceDevserverTest,
                                   public ::testing::WithParamInterface<bool> {
protected:
    ComposerSendsDevserverTest()
        : RoomServiceDevserverTest({QStringLiteral("--hold-path"), QStringLiteral("/send/m.room."),
                                    QStringLiteral("--hold-first"), QStringLiteral("1")})
    {
    }

    void SetUp() override
    {
        RoomServiceDevserverTest::SetUp();
        if (IsSkipped())
            return;
        roomId_ = createRoom("Gửi một lần", GetParam());
        otherRoomId_ = createRoom("Phòng bên");
        // The server stores a held text at once and holds only its answer: a sync would bring the
        // text back and end its send before the test acts on it.
        stopSync();
        composer_.setTextSource(&text_);
    }
    void TearDown() override
    {
        composer_.setDraftSession(nullptr);
        if (draft_)
            close();
        RoomServiceDevserverTest::TearDown();
    }

    // The screen shows the room: its composer gets a draft session of it.
    void show(const QString& roomId)
    {
        shown_ = roomId;
        composer_.setRoomId(roomId);
        draft_ = bindComposerDraft(
            text_, [] { return true; }, [this, roomId] { return shown_ == roomId; },
            [] { return std::vector<core::TimelineMessage>(); }, [](std::optional<core::TimelineMessage>) {}, roomId,
            session());
        ASSERT_NE(draft_, nullptr);
        composer_.setDraftSession(draft_.get());
        awaitTask(draft_->ready());
    }
    // The screen leaves the room, as a room change does.
    void close()
    {
        draft_->dispose();
        awaitTask(draft_->pendingSave());
        draft_.reset();
        text_.setText(QString());
    }

    DraftScope scope() const
    {
        const core::DraftOwner owner(client().homeserver().toString(), QString::fromStdString(*client().userId()));
        return DraftScope(owner, roomId_);
    }
    // The room's events with that body as the server holds them.
    std::size_t onServer(const QString& body) const
    {
        return core::serverIdsWithBody(client(), roomId_, body.toStdString()).size();
    }
    bool pressReturn() { return composer_.handleKey(Qt::Key_Return, Qt::NoModifier, false); }
    // The room is shown and the text sent from its composer; the server holds the answer.
    QCoro::Task<void> sendHeld(const QString& body)
    {
        show(roomId_);
        text_.setText(body);
        QCoro::Task<void> sending = composer_.send();
        EXPECT_EQ(tessaly::testing::awaitHeldAnswers(server_.url()), 1);
        return sending;
    }

    QString roomId_;
    QString otherRoomId_;
    QString shown_;
    TextEditingController text_;
    ChatComposerController composer_;
    std::unique_ptr<ComposerDraftSession> draft_;
};

TEST_P(ComposerSendsDevserverTest, ARoomLeftAndOpenedAgainWhileItsTextIsSendingDoesNotOfferItAgain)
{
    const QString body = QStringLiteral("Chỉ một lần thôi");
    QCoro::Task<void> sending = sendHeld(body);

    close();
    show(otherRoomId_);
    close();
    show(roomId_);
    EXPECT_EQ(text_.text(), QString()) << "the text in flight is its bubble, not a draft";
    EXPECT_TRUE(pressReturn());

    EXPECT_EQ(tessaly::testing::releaseHeldAnswers(server_.url()), 1);
    awaitTask(std::move(sending));
    close();
    EXPECT_EQ(onServer(body), 1u);
    EXPECT_EQ(awaitTask(EncryptedDraftStore::instance().load(scope())), std::nullopt);
}

TEST_P(ComposerSendsDevserverTest, AReturnWhileATextIsInFlightWaitsForItAndSendsTheNextTextOnItsOwn)
{
    QCoro::Task<void> first = sendHeld(QStringLiteral("Tin thứ nhất"));
    ASSERT_TRUE(composer_.isSending()) << "the send button shows its spinner";
    text_.setText(QStringLiteral("Tin thứ hai"));
    EXPECT_TRUE(pressReturn());
    EXPECT_TRUE(composer_.returnWaiting());
    EXPECT_EQ(text_.text(), QStringLiteral("Tin thứ hai")) << "the waiting text is neither lost nor sent yet";

    EXPECT_EQ(tessaly::testing::releaseHeldAnswers(server_.url()), 1);
    awaitTask(std::move(first));
    EXPECT_FALSE(composer_.returnWaiting());
    ASSERT_TRUE(tessaly::testing::runUntil([&] { return !composer_.isSending() && text_.text().isEmpty(); }));
    EXPECT_EQ(onServer(QStringLiteral("Tin thứ nhất")), 1u);
    EXPECT_EQ(onServer(QStringLiteral("Tin thứ hai")), 1u);
}

TEST_P(ComposerSendsDevserverTest, AfterARestartTheDeliveredTextDoesNotComeBackAsADraft)
{
    const QString body = QStringLiteral("Đã tới máy chủ");
    QCoro::Task<void> sending = sendHeld(body);
    // The server has the text; the app ends before it hears so, its draft still holding the text.
    const TextDraft left = draft_->snapshot();
    ASSERT_EQ(left.text, body);
    ASSERT_TRUE(left.sendTransactionId);
    awaitTask(EncryptedDraftStore::instance().flushAll());
    ASSERT_EQ(awaitTask(EncryptedDraftStore::instance().load(scope())), left);
    composer_.setDraftSession(nullptr);
    draft_.reset();
    text_.setText(QString());
    awaitTask(session()._disposeCurrentClient());
    EXPECT_EQ(tessaly::testing::releaseHeldAnswers(server_.url()), 1);
    awaitTask(std::move(sending));

    awaitTask(session().initialize());
    ASSERT_TRUE(session().isLoggedIn());
    ASSERT_TRUE(tessaly::testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
        return rooms().knowsSend(roomId_, *left.sendTransactionId);
    })) << "the sync brings the delivered text back under its transaction id";
    show(roomId_);
    EXPECT_EQ(text_.text(), QString());
    close();
    EXPECT_EQ(awaitTask(EncryptedDraftStore::instance().load(scope())), std::nullopt);
    EXPECT_EQ(onServer(body), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rooms, ComposerSendsDevserverTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Encrypted" : "Clear");
                         });

} // namespace
} // namespace tessaly::features::chat

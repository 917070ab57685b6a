/*
 * Runs the whole path from a file message to the AI's answer, with a room service and client on a
 * test server and a fake AI client at the far end. The flow checks that an AI client exists, gets
 * the consent, shows the action sheet, asks for the question if the action needs one, fetches the
 * file and hands a request to the result sheet. A scripted view supplies the answer to each of
 * these steps and records what it was shown, so a test can tell where the flow stopped. The
 * consent store is shared by the process, so its in-memory part is cleared around each test.
 */
#include "core/media/private_share_folder.h"
#include "core/utils/copy_of.h"
#include "features/chat/media_ai/media_ai_consent.h"
#include "features/chat/media_ai/media_ai_flow.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/features/chat/fake_ai_client.h"
#include "tests/support/environment_scope.h"

#include <QDirIterator>
#include <QObject>
#include <QTemporaryDir>

namespace tessaly::features::chat {
namespace {

using namespace std::chrono_literals;
using core::RoomServiceDevserverTest;
using testing::awaitTask;
using Json = nlohmann::ordered_json;

// A view that answers each step as the test told it and records what it was asked.
class ScriptedFlowView : public QObject, public MediaAiFlowView {
public:
    QObject* viewObject() override { return this; }
    bool isMounted() const override { return mounted; }
    QCoro::Task<std::optional<MediaAiConsentChoice>> showConsentModal(std::optional<QString> message) override
    {
        // The placeholder marks a call that passed no text of its own, so the tests can tell that
        // the modal's default wording was left in use.
        consentMessages.push_back(message.value_or(QStringLiteral("<default>")));
        co_return consent;
    }
    QCoro::Task<std::optional<MediaAiAction>> showActionSheet(QString fileName, QList<MediaAiAction> actions) override
    {
        sheetFileName = fileName;
        offered = actions;
        // The view goes away while the sheet is open, yet an action is still returned. The flow
        // must therefore look at isMounted() again after the wait and not rely on the answer
        // alone.
        if (unmountOnActionSheet)
            mounted = false;
        co_return action;
    }
    QCoro::Task<std::optional<QString>> promptUserForQuestion() override
    {
        ++questionsAsked;
        co_return core::copyOf(question);
    }
    // Reads the whole answer, as the result sheet does.
    QCoro::Task<void> showResultSheet(MediaAiRequest request) override
    {
        // The request is copied into the record before it is moved into the service; the other way
        // round the test would see an emptied one.
        results.push_back(request);
        const auto stream = MediaAiService::instance().executeStreaming(std::move(request));
        try {
            for (;;) {
                const std::optional<QString> piece = co_await stream->next();
                if (!piece)
                    break;
                answer += *piece;
            }
        } catch (const std::exception& error) {
            // An error replaces the pieces read so far, so a test that compares the answer sees
            // the error's text and not a partial answer.
            answer = QString::fromUtf8(error.what());
        }
    }
    void showSnackBar(const QString& text, std::chrono::milliseconds duration) override
    {
        snackBars.push_back({text, duration});
    }

    bool mounted = true;
    bool unmountOnActionSheet = false;
    std::optional<MediaAiConsentChoice> consent;
    // The default is an action that needs no question, so a test that sets nothing runs through to
    // a request as long as the file is an image or text.
    std::optional<MediaAiAction> action = MediaAiAction::summarizeContent;
    // Left unset, this stands for a user who closes the question prompt.
    std::optional<QString> question;

    QStringList consentMessages;
    QString sheetFileName;
    QList<MediaAiAction> offered;
    int questionsAsked = 0;
    std::vector<MediaAiRequest> results;
    QString answer;
    std::vector<std::pair<QString, std::chrono::milliseconds>> snackBars;
};

class MediaAiFlowDevserverTest : public RoomServiceDevserverTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the consent store is cleared
        // while the base's environment is in place.
        RoomServiceDevserverTest::SetUp();
        MediaAiConsentStore::instance().clearSessionConsents();
        ai_.answer = QStringList{QStringLiteral("Tóm tắt: "), QStringLiteral("ba ý chính.")};
    }
    void TearDown() override
    {
        MediaAiConsentStore::instance().clearSessionConsents();
        RoomServiceDevserverTest::TearDown();
    }

    // A file message in a room of the user; its event id.
    QString sendFile(const QString& roomId, const QByteArray& bytes, const std::string& name, const std::string& mime)
    {
        // The bytes are uploaded first because the message can only point at them through the
        // address the upload returns.
        const std::string mxc = awaitTask(client().uploadContent(bytes, name));
        const Json content = {
            {"msgtype", "m.file"}, {"body", name}, {"url", mxc}, {"info", {{"mimetype", mime}, {"size", bytes.size()}}}};
        const std::string type = "m.room.message";
        // Matrix servers treat a repeated transaction id as a resend of the same event, so the
        // counter gives each message of a test its own id.
        const std::string txn = "ai" + std::to_string(++sent_);
        return QString::fromStdString(awaitTask(client().api()->sendMessageEvent(roomId.toStdString(), type, txn, content)));
    }

    // The encrypted flag is passed on as given and is not looked up from the room, so tests can
    // use the same file message as encrypted or plain. Without a type the flow has to find it out
    // by itself.
    void run(ScriptedFlowView& view, const QString& eventId, const QString& name, bool encrypted, const QString& roomId,
             std::optional<QString> mime = std::nullopt)
    {
        awaitTask(MediaAiFlow::startFlow(view, eventId, name, encrypted, roomId, std::move(mime)));
    }

    testing::FakeAiClient ai_;
    int sent_ = 0;
};

// Every file under the folder whose bytes hold the text.
QStringList filesHolding(const QString& folder, const QByteArray& text)
{
    QStringList found;
    // Hidden and system files are included, since temporary files often have names that start with
    // a dot. A file that cannot be opened is left out of the result.
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            found << file.fileName();
    }
    return found;
}

TEST_F(MediaAiFlowDevserverTest, TheDecryptedFileGoesToTheAiFromMemoryAndNoPlainCopyIsWritten)
{
    QTemporaryDir temp;
    // The folder is declared before the scope that points TMPDIR at it, so it is destroyed after
    // it. With the variable set, temporary files made during the flow land in a folder the test
    // can search.
    testing::EnvironmentScope tmpdir("TMPDIR", temp.path().toUtf8());
    const QByteArray secret("Kế hoạch quý 3: mở văn phòng mới");
    const QString roomId = createRoom("Tài liệu");
    const QString eventId = sendFile(roomId, secret, "plan.txt", "text/plain");

    ScriptedFlowView view;
    run(view, eventId, QStringLiteral("plan.txt"), false, roomId, QStringLiteral("text/plain"));

    EXPECT_TRUE(view.consentMessages.isEmpty()) << "a room without encryption is not asked";
    EXPECT_EQ(view.sheetFileName, QStringLiteral("plan.txt"));
    ASSERT_EQ(view.results.size(), 1u);
    EXPECT_EQ(view.results[0].bytes, secret);
    EXPECT_EQ(view.results[0].mimeType, QStringLiteral("text/plain"));
    EXPECT_EQ(view.answer, QStringLiteral("Tóm tắt: ba ý chính."));
    ASSERT_EQ(ai_.requests.size(), 1u);
    // The text travels inside the message itself, after the instruction, which is why the content
    // ends with the file's bytes.
    EXPECT_TRUE(ai_.requests[0].messages.value(0).content.endsWith(QString::fromUtf8(secret)));
    // Exactly one notice, the one shown while loading; a second would mean that the fetch had
    // failed.
    ASSERT_EQ(view.snackBars.size(), 1u);
    EXPECT_EQ(view.snackBars[0].first, QStringLiteral("Đang tải và giải mã tệp cho AI..."));
    EXPECT_EQ(view.snackBars[0].second, std::chrono::seconds(2));

    // The share folder lies in the temporary folder too.
    ASSERT_TRUE(core::private_share_folder::path().startsWith(temp.path()));
    // Comparing with an empty list, not just testing for emptiness, makes a failure print the
    // paths of the files that hold the text.
    EXPECT_EQ(filesHolding(temp.path(), secret), QStringList());
}

TEST_F(MediaAiFlowDevserverTest, AnEncryptedRoomAsksOnceAndSendsOnlyToTheConfiguredProvider)
{
    const QString roomId = createRoom("Mật");
    const QString eventId = sendFile(roomId, "nội dung", "a.txt", "text/plain");
    ScriptedFlowView view;

    // Cancel and a modal closed without an answer must end the same way. Both runs ask, because
    // neither leaves anything recorded.
    view.consent = MediaAiConsentChoice::cancel;
    run(view, eventId, QStringLiteral("a.txt"), true, roomId);
    view.consent = std::nullopt;
    run(view, eventId, QStringLiteral("a.txt"), true, roomId);
    EXPECT_EQ(view.consentMessages, (QStringList{QStringLiteral("<default>"), QStringLiteral("<default>")}));
    // This is checked before the first accepted run, since the view keeps the actions of the last
    // sheet it was shown.
    EXPECT_TRUE(view.offered.isEmpty()) << "a refused consent ends the flow";
    EXPECT_EQ(MediaAiConsentStore::instance().getConsentStatus(roomId), MediaAiConsentStatus::none);

    view.consent = MediaAiConsentChoice::oneTime;
    run(view, eventId, QStringLiteral("a.txt"), true, roomId);
    run(view, eventId, QStringLiteral("a.txt"), true, roomId);
    // Four runs so far but three questions: two refused, one accepted, and the last run covered by
    // the accepted one. Only the two accepted runs reach the AI.
    EXPECT_EQ(view.consentMessages.size(), 3) << "the one-time consent holds for the rest of the run";
    ASSERT_EQ(ai_.requests.size(), 2u);
    // The file of an encrypted room goes to the configured provider alone, without the backups
    // that a plain room may fall back to.
    EXPECT_EQ(ai_.requests[0].chain, AiCandidateChain::configuredOnly);
    EXPECT_EQ(ai_.requests[1].chain, AiCandidateChain::configuredOnly);

    // A permanent consent: never asked.
    const QString other = createRoom("Mật 2");
    const QString otherEvent = sendFile(other, "nội dung", "b.txt", "text/plain");
    // Recording a permanent choice also sets the one in memory. Clearing that afterwards leaves
    // only the stored choice to let the next run pass.
    MediaAiConsentStore::instance().recordConsent(MediaAiConsentChoice::alwaysForRoom, other);
    MediaAiConsentStore::instance().clearSessionConsents();
    run(view, otherEvent, QStringLiteral("b.txt"), true, other);
    EXPECT_EQ(view.consentMessages.size(), 3);
    EXPECT_EQ(ai_.requests.size(), 3u);
    // Kept under the signed-in user.
    const QString user = QString::fromStdString(*client().userId());
    EXPECT_EQ(MediaAiConsentStore::instance().getPersistentStatus(other, user), MediaAiConsentStatus::alwaysForRoom);
    // Recording was given no user id, so this shows that the store took the signed-in user and did
    // not fall back to "anonymous".
    EXPECT_EQ(MediaAiConsentStore::instance().getPersistentStatus(other, QStringLiteral("anonymous")),
              MediaAiConsentStatus::none);
}

TEST_F(MediaAiFlowDevserverTest, AFileThatIsNeitherImageNorTextIsOfferedOnlyTheQuestion)
{
    const QString roomId = createRoom("PDF");
    const QString eventId = sendFile(roomId, "%PDF-1.7", "report.pdf", "application/pdf");
    ScriptedFlowView view;
    view.action = MediaAiAction::askQuestion;
    view.question = QStringLiteral("Tệp này nói gì?");
    run(view, eventId, QStringLiteral("report.pdf"), false, roomId);
    // The content of a PDF is not sent, so actions that work on the content, such as a summary,
    // are not offered for it.
    EXPECT_EQ(view.offered, QList<MediaAiAction>{MediaAiAction::askQuestion});
    ASSERT_EQ(view.results.size(), 1u);
    EXPECT_EQ(view.results[0].mimeType, QStringLiteral("application/pdf")) << "resolved from the name";
    EXPECT_EQ(view.results[0].question, QStringLiteral("Tệp này nói gì?"));
}

TEST_F(MediaAiFlowDevserverTest, ACancelledQuestionOrAGoneViewEndsTheFlowWithoutARequest)
{
    const QString roomId = createRoom("Hỏi");
    const QString eventId = sendFile(roomId, "x", "a.txt", "text/plain");
    ScriptedFlowView asked;
    // The question is left unset, so the prompt is shown and counts as cancelled.
    asked.action = MediaAiAction::askQuestion;
    run(asked, eventId, QStringLiteral("a.txt"), false, roomId);
    EXPECT_EQ(asked.questionsAsked, 1);

    // The three views stop the flow at different points: the question prompt, the action sheet,
    // and the check after the sheet that the view still exists.
    ScriptedFlowView dismissed;
    dismissed.action = std::nullopt;
    run(dismissed, eventId, QStringLiteral("a.txt"), false, roomId);

    ScriptedFlowView gone;
    gone.unmountOnActionSheet = true;
    run(gone, eventId, QStringLiteral("a.txt"), false, roomId);

    for (const ScriptedFlowView* view : {&asked, &dismissed, &gone}) {
        EXPECT_TRUE(view->results.empty());
        // The loading notice comes just before the fetch, so its absence shows that the flow
        // stopped before the file was asked for.
        EXPECT_TRUE(view->snackBars.empty()) << "nothing is fetched";
    }
    EXPECT_TRUE(ai_.requests.empty());
}

TEST_F(MediaAiFlowDevserverTest, AFileThatCannotBeFetchedSaysSo)
{
    const QString roomId = createRoom("Thiếu");
    ScriptedFlowView view;
    // The id is well formed for this server but no such event was sent, so the fetch itself fails
    // and not the reading of the id.
    const QString unknown = QStringLiteral("$missing:") + server_.url().host();
    run(view, unknown, QStringLiteral("a.txt"), false, roomId);
    ASSERT_EQ(view.snackBars.size(), 2u);
    // The first notice is the loading one, so the error is the second. It stays for four seconds
    // where the loading notice has two.
    EXPECT_EQ(view.snackBars[1].first, QStringLiteral("Không thể giải mã nội dung tệp để gửi tới AI."));
    EXPECT_EQ(view.snackBars[1].second, std::chrono::seconds(4));
    EXPECT_TRUE(view.results.empty());
}

TEST_F(MediaAiFlowDevserverTest, WithoutAnAiClientTheFlowSaysTheServiceIsUnavailableAndAsksNothing)
{
    // With the client removed the flow has to stop at its first check. The room counts as
    // encrypted and has no consent, so a modal would appear if consent came first; the event and
    // room need not exist, because nothing looks them up.
    DirectAIClient::setInstance(nullptr);
    ScriptedFlowView view;
    run(view, QStringLiteral("$e"), QStringLiteral("a.txt"), true, QStringLiteral("!r:x"));
    ASSERT_EQ(view.snackBars.size(), 1u);
    EXPECT_EQ(view.snackBars[0].first, QStringLiteral("Dịch vụ AI chưa sẵn sàng trên ứng dụng này nên chưa thể phân tích tệp."));
    EXPECT_TRUE(view.consentMessages.isEmpty());
    EXPECT_TRUE(view.offered.isEmpty());
}

} // namespace
} // namespace tessaly::features::chat

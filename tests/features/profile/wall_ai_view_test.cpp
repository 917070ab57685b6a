#include "app/app_router.h"
#include "features/profile/wall/ai/profile_analysis_consent.h"
#include "platform/storage/preferences_store.h"
#include "tests/features/profile/wall_ai_scene.h"

#include <QQmlEngine>

namespace tessaly::features::profile {
namespace {

using namespace Qt::StringLiterals;

// Compared word for word with the system message sent, so rewording the prompt means changing this
// copy too.
const QString kBioSystemPrompt =
    u"Bạn là trợ lý thương hiệu cá nhân cho nhân sự tập đoàn Orvex trên Tessaly. Hãy viết đúng 1 câu tiểu sử ngắn "
    u"gọn (tối đa 110 ký tự), chuyên nghiệp, truyền cảm hứng, có 1-2 emoji phù hợp. Chỉ trả về nội dung câu tiểu sử, "
    u"không giải thích hay bọc trong dấu ngoặc kép."_s;
// The SUMMARY and ICEBREAKERS labels asked for here are the ones the replies in the summary tests
// are split at, so prompt and parser have to change together.
const QString kAnalysisSystemPrompt =
    u"Bạn là Trợ lý AI kết nối đồng nghiệp trên Tessaly@Orvex. Dựa trên thông tin hồ sơ, hãy trả về đúng định dạng:\n"
    u"SUMMARY:\n(2-3 gạch đầu dòng ngắn gọn tóm tắt hồ sơ & phong cách)\nICEBREAKERS:\n1. (Câu mở lời 1)\n"
    u"2. (Câu mở lời 2)\n3. (Câu mở lời 3)"_s;

// No value means the key is absent, which lets a test tell a removed entry from one stored as an
// empty string.
std::optional<QString> stored(const QString& key)
{
    return platform::PreferencesStore::instance().getString(key);
}

// Keeps just the role and content of each message, so other fields in the request cannot upset the
// comparison. Role goes in first, as in chatOf(), because ordered_json also compares the order of
// members.
nlohmann::ordered_json messagesOf(const testing::StandInRequest& request)
{
    const nlohmann::ordered_json body = request.json();
    nlohmann::ordered_json sent = nlohmann::ordered_json::array();
    for (const auto& message : body["messages"])
        sent.push_back({{"role", message["role"]}, {"content", message["content"]}});
    return sent;
}

// The inner lists of string pairs become JSON objects and the outer list an array of two.
// Comparing against it therefore checks the number and order of messages as well as their text.
nlohmann::ordered_json chatOf(const QString& system, const QString& user)
{
    return {{{"role", "system"}, {"content", system.toStdString()}}, {{"role", "user"}, {"content", user.toStdString()}}};
}

TEST_F(WallAiTest, TheEditorSavesTheTrimmedBioEverywhereAndAnEmptyOneNowhere)
{
    showWall(true);
    call("editBioDialog");
    ASSERT_TRUE(opens("bioEditorDialog"));
    EXPECT_EQ(text(u"bioEditorField"_s), u"Bio cũ"_s);
    // Saving blanks closes the editor without a write, unlike the status dialog, which stays open
    // on a blank entry.
    type("bioEditorField", u"   "_s);
    press("bioEditorSave");
    ASSERT_TRUE(closes("bioEditorDialog"));
    EXPECT_TRUE(services.savedBios.isEmpty());

    call("editBioDialog");
    ASSERT_TRUE(opens("bioEditorDialog"));
    type("bioEditorField", u"  Kỹ sư dữ liệu 📊  "_s);
    // The counter shows the raw input: 15 characters of text, with the emoji as one, plus two
    // spaces at each end make 19. Trimming happens only on saving.
    EXPECT_EQ(text(u"bioEditorCounter"_s), u"19/120"_s);
    press("bioEditorSave");

    ASSERT_TRUE(closes("bioEditorDialog"));
    // A single entry also proves that the blank save before it wrote nothing.
    EXPECT_EQ(services.savedBios, QStringList{u"Kỹ sư dữ liệu 📊"_s});
    EXPECT_EQ(stored(u"user_bio_@me:hs"_s), u"Kỹ sư dữ liệu 📊"_s);
    EXPECT_EQ(wall("localBio").toString(), u"Kỹ sư dữ liệu 📊"_s);
    EXPECT_EQ(snackBar(), QString());
}

TEST_F(WallAiTest, AFailedWriteOfTheSocialProfileIsReportedInsteadOfTheSuccess)
{
    services.saveFailure = u"M_FORBIDDEN"_s;
    showWall(true);
    call("showAiBioDialog");
    ASSERT_TRUE(opens("aiBioDialog"));
    press("aiBioStyle1");
    ASSERT_TRUE(closes("aiBioDialog"));
    EXPECT_EQ(snackBar(), u"Lỗi: M_FORBIDDEN"_s);
    EXPECT_TRUE(snackBarIsError());
    // The device keeps what was typed for the next rebuild.
    EXPECT_EQ(stored(u"user_bio_@me:hs"_s), services.savedBios.value(0));
    // The status failure below shows the very same text, so the first message has to go or the
    // next wait would succeed at once.
    dismissSnackBars();

    call("showAiWorkStatusDialog");
    ASSERT_TRUE(opens("workStatusDialog"));
    press("workStatusRow3");
    ASSERT_TRUE(until([&] { return snackBar() == u"Lỗi: M_FORBIDDEN"_s; })) << snackBar().toStdString();
    EXPECT_EQ(services.savedStatuses, QStringList{u"☕ Sẵn sàng trao đổi"_s});
}

TEST_F(WallAiTest, AStyleIsSavedAndAnnouncedAndTheEditorLeadsToTheStyles)
{
    showWall(true);
    call("editBioDialog");
    ASSERT_TRUE(opens("bioEditorDialog"));
    press("bioEditorAi");
    ASSERT_TRUE(opens("aiBioDialog"));
    // Choosing the AI from the editor replaces that dialog instead of stacking a second one on it.
    EXPECT_TRUE(closes("bioEditorDialog"));

    press("aiBioStyle2");

    ASSERT_TRUE(closes("aiBioDialog"));
    const QString bio = u"🌐 Đam mê công nghệ & tối ưu quy trình • Cùng Tessaly kiến tạo những giá trị đột phá mới 📈✨"_s;
    EXPECT_EQ(services.savedBios, QStringList{bio});
    EXPECT_EQ(wall("bio").toString(), bio);
    EXPECT_EQ(snackBar(), u"✨ Đã cập nhật tiểu sử AI mới cho bạn!"_s);
    auto* messages = qobject_cast<widgets::SnackBarMessenger*>(item(u"wallPage"_s));
    // fromRgba() reads the value as alpha, red, green, blue, so the leading FF means fully opaque.
    EXPECT_EQ(messages->background(), QColor::fromRgba(0xFF8B5CF6));
    // The ready-made styles are fixed texts and must be saved without contacting the provider.
    EXPECT_TRUE(standIn().requests().isEmpty());
}

TEST_F(WallAiTest, TheAiBioIsAskedWithItsPromptsAndSavedAsOneCutLine)
{
    const QString reply = u"\"🚀 Kỹ sư AI\nkiến tạo giải pháp "_s + QString(120, u'x') + u"\""_s;
    // The opening words take 31 code units, two of them for the rocket, so the joined line has
    // 151. The cut keeps those 31 and 86 of the 'x', then adds the dots.
    const QString bio = (u"🚀 Kỹ sư AI kiến tạo giải pháp "_s + QString(120, u'x')).left(117) + u"..."_s;
    standIn().answer({{{"text", reply.toStdString()}}});
    // Holding the configuration stops the request before it starts, so the busy state can be
    // checked without racing the reply. It has to be set before the button is pressed.
    services.configHeld = true;
    showWall(true);
    call("showAiBioDialog");
    ASSERT_TRUE(opens("aiBioDialog"));
    type("aiBioRequest", u"  kỹ sư AI  "_s);
    press("aiBioGenerate");

    // Busy: the request and its button wait, the styles stay open.
    EXPECT_EQ(text(u"aiBioGenerateLabel"_s), u"AI đang sáng tạo tiểu sử..."_s);
    EXPECT_FALSE(item(u"aiBioGenerate"_s)->isEnabled());
    EXPECT_FALSE(item(u"aiBioRequest"_s)->isEnabled());
    EXPECT_TRUE(item(u"aiBioStyle0"_s)->isEnabled());
    services.releaseConfig();

    ASSERT_TRUE(closes("aiBioDialog"));
    EXPECT_EQ(services.savedBios, QStringList{bio});
    EXPECT_EQ(snackBar(), u"✨ Đã tạo & áp dụng tiểu sử AI: "_s + bio);
    const QList<testing::StandInRequest> requests = standIn().requests();
    // Asserted rather than expected, because the lines below index the first request.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(messagesOf(requests[0]),
              chatOf(kBioSystemPrompt, u"Viết tiểu sử trang cá nhân theo yêu cầu: kỹ sư AI"_s));
    // A missing "stream" field and an explicit false both pass.
    EXPECT_FALSE(requests[0].json().value("stream", false));
}

TEST_F(WallAiTest, AnEmptyOrFailedAiBioLeavesTheDialogOpenToTryAgain)
{
    const struct {
        const char* name;
        nlohmann::json answer;
        QString said;
    } cases[] = {
        {"quotes only", {{"text", " \"\" "}}, u"AI chưa trả về nội dung. Vui lòng thử lại."_s},
        {"server error", {{"status", 500}, {"body", ""}},
         u"Không tạo được tiểu sử AI: Lỗi máy chủ (500). Vui lòng thử lại sau."_s},
    };
    showWall(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the requests recorded for the previous case, so that the first one read below
        // belongs to this case.
        standIn().reset();
        // json::array() guarantees a list of one answer. Plain braces around a single json value
        // may copy that value instead, depending on the compiler.
        standIn().answer(nlohmann::json::array({c.answer}));
        call("showAiBioDialog");
        ASSERT_TRUE(opens("aiBioDialog"));
        press("aiBioGenerate");

        // The message is looked up in the dialog's own messenger, not the page's, since the dialog
        // stays open.
        ASSERT_TRUE(until([&] { return snackBar("aiBioMessages") == c.said; })) << snackBar("aiBioMessages").toStdString();
        EXPECT_TRUE(dialog("aiBioDialog"));
        EXPECT_TRUE(until([&] { return item(u"aiBioGenerate"_s)->isEnabled(); }));
        EXPECT_EQ(text(u"aiBioGenerateLabel"_s), u"Tạo tiểu sử bằng AI theo yêu cầu"_s);
        EXPECT_EQ(messagesOf(standIn().requests().value(0)),
                  chatOf(kBioSystemPrompt,
                         u"Viết tiểu sử trang cá nhân hiện đại, tích cực cho nhân sự Orvex Corporation."_s));
        // Nothing closes the dialog after a failure, so the test does it to give the next case a
        // fresh one.
        QMetaObject::invokeMethod(dialog("aiBioDialog"), "close");
        ASSERT_TRUE(closes("aiBioDialog"));
    }
    EXPECT_TRUE(services.savedBios.isEmpty());
}

TEST_F(WallAiTest, AStatusIsChosenTypedOrRemovedAndKeptOnTheDevice)
{
    showWall(true);
    call("showAiWorkStatusDialog");
    ASSERT_TRUE(opens("workStatusDialog"));
    EXPECT_FALSE(item(u"workStatusRemove"_s)->isVisible()) << "nothing to remove yet";
    press("workStatusRow0");
    ASSERT_TRUE(closes("workStatusDialog"));
    // The message carries the emoji and the text joined by a space, the same form that is stored
    // and sent.
    ASSERT_TRUE(until([&] { return snackBar() == u"✅ Đã đặt trạng thái: 🎯 Tập trung cao độ"_s; }))
        << snackBar().toStdString();
    EXPECT_EQ(stored(u"user_work_status_@me:hs"_s), u"🎯 Tập trung cao độ"_s);
    EXPECT_EQ(wall("localWorkStatus").toString(), u"🎯 Tập trung cao độ"_s);
    dismissSnackBars();

    call("showAiWorkStatusDialog");
    ASSERT_TRUE(opens("workStatusDialog"));
    // The stored status is matched back to its preset, so only the row chosen before carries the
    // mark.
    EXPECT_TRUE(item(u"workStatusCurrent0"_s)->isVisible());
    EXPECT_FALSE(item(u"workStatusCurrent1"_s)->isVisible());
    type("workStatusCustom", u"   "_s);
    press("workStatusSave");
    EXPECT_TRUE(dialog("workStatusDialog")) << "a blank status keeps the dialog open";
    type("workStatusCustom", u" Trực ca đêm"_s);
    press("workStatusSave");
    ASSERT_TRUE(closes("workStatusDialog"));
    ASSERT_TRUE(until([&] { return wall("workStatus").toString() == u"⚡ Trực ca đêm"_s; }));
    dismissSnackBars();

    call("showAiWorkStatusDialog");
    ASSERT_TRUE(opens("workStatusDialog"));
    press("workStatusRemove");
    ASSERT_TRUE(until([&] { return snackBar() == u"Đã gỡ trạng thái làm việc"_s; })) << snackBar().toStdString();
    // Removing deletes the key on the device, whereas the service receives an empty status, the
    // third entry below.
    EXPECT_FALSE(stored(u"user_work_status_@me:hs"_s).has_value());
    EXPECT_EQ(wall("workStatus").toString(), QString());
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    EXPECT_EQ(services.savedStatuses,
              (QStringList{u"🎯 Tập trung cao độ"_s, u"⚡ Trực ca đêm"_s, QString()}));
}

// Opens the summary of one fixed colleague, so that the tests differ only in consent,
// configuration and the provider's reply.
class WallAiSummaryTest : public WallAiTest {
protected:
    // Has to return void because it uses ASSERT_TRUE, which on failure leaves this function but
    // not the test calling it.
    void openSummary(const QStringList& posts = {u"Chốt sổ quý"_s})
    {
        const QVariantMap identity{
            {u"cleanName"_s, u"Lan"_s}, {u"empCode"_s, u"NV42"_s}, {u"department"_s, u"Kế toán"_s}};
        // Arguments are passed as QVariant, the type of untyped QML parameters, because
        // invokeMethod() matches by type. Their order matters: 2 is the number of shared groups
        // and 7 the number of posts, and swapping them would still compile.
        QMetaObject::invokeMethod(assists(), "showAiProfileSummaryDialog", Q_ARG(QVariant, u"Lan - NV42 - Kế toán"_s),
                                  Q_ARG(QVariant, identity), Q_ARG(QVariant, u"Yêu số liệu"_s), Q_ARG(QVariant, 2),
                                  Q_ARG(QVariant, 7), Q_ARG(QVariant, posts), Q_ARG(QVariant, QString()));
        ASSERT_TRUE(opens("profileSummaryDialog"));
    }
    QString icebreaker(int index) { return text(u"profileSummaryIcebreaker"_s + QString::number(index)); }
    // Whether the consent notice is up for the analysis just asked.
    bool asked() { return until([&] { return dialog("analysisConsentDialog") != nullptr; }); }
    // There is no status line because openSummary() passes an empty status.
    QString initialSummary =
        u"• Đơn vị: Kế toán\n• Hoạt động trên Tessaly: 7 bài viết công khai • 2 nhóm làm việc chung.\n"
        u"• Giới thiệu: Yêu số liệu"_s;
};

TEST_F(WallAiSummaryTest, TheProfileGoesToTheProviderOnlyOnceTheUserAcceptedItsNotice)
{
    showWall(false);
    openSummary();
    EXPECT_EQ(text(u"profileSummaryName"_s), u"Lan - NV42 - Kế toán (NV42)"_s);
    EXPECT_EQ(text(u"profileSummaryText"_s), initialSummary);

    press("profileSummaryAnalyse");
    ASSERT_TRUE(asked());
    const QString notice = text(u"analysisConsentNotice"_s);
    EXPECT_TRUE(notice.contains(core::displayName(core::AIProvider::openai) + u" (127.0.0.1)"_s)) << notice.toStdString();
    EXPECT_EQ(text(u"profileSummaryAnalyseLabel"_s), u"Đang phân tích..."_s);
    press("analysisConsentRefuse");
    // Refusing must end the busy state, or the analysis could not be asked for again.
    ASSERT_TRUE(until([&] { return item(u"profileSummaryAnalyse"_s)->isEnabled(); }));
    EXPECT_TRUE(standIn().requests().isEmpty()) << "a refusal sends nothing";

    // The second opener is too short and is dropped, so the third moves up to index 1 and no row
    // with index 2 remains.
    standIn().answer({{{"text", "SUMMARY:\n- Kế toán cẩn thận\nICEBREAKERS:\n1. \"Chào Lan, quyết toán ổn chứ?\"\n"
                                "2. Ngắn\n3) Lan ơi, cà phê chiều nay nhé?"}}});
    press("profileSummaryAnalyse");
    ASSERT_TRUE(asked()) << "a refusal is not remembered";
    press("analysisConsentAccept");

    ASSERT_TRUE(until([&] { return text(u"profileSummaryText"_s) == u"- Kế toán cẩn thận"_s; }))
        << text(u"profileSummaryText"_s).toStdString();
    EXPECT_EQ(icebreaker(0), u"Chào Lan, quyết toán ổn chứ?"_s);
    EXPECT_EQ(icebreaker(1), u"Lan ơi, cà phê chiều nay nhé?"_s);
    EXPECT_EQ(find(u"profileSummaryIcebreaker2"_s, scene_->window()->contentItem()), nullptr);
    const QList<testing::StandInRequest> requests = standIn().requests();
    ASSERT_EQ(requests.size(), 1);
    // An empty status still keeps its label in the message, which gives "Trạng thái: ." with
    // nothing between.
    EXPECT_EQ(messagesOf(requests[0]),
              chatOf(kAnalysisSystemPrompt, u"Đồng nghiệp: Lan (NV42), Phòng ban: Kế toán. Tiểu sử: Yêu số liệu. "
                                            u"Trạng thái: . Nhóm chung: 2. Bài viết gần đây: Chốt sổ quý"_s));
    QMetaObject::invokeMethod(dialog("profileSummaryDialog"), "close");
    ASSERT_TRUE(closes("profileSummaryDialog"));

    // Remembered for this user and provider: a later analysis asks nothing.
    standIn().answer({{{"text", "Chỉ tóm tắt"}}});
    // Reopening starts again from the initial texts, so the openers of the first analysis must not
    // show up here.
    openSummary({});
    press("profileSummaryAnalyse");
    ASSERT_TRUE(until([&] { return text(u"profileSummaryText"_s) == u"Chỉ tóm tắt"_s; }));
    EXPECT_EQ(dialog("analysisConsentDialog"), nullptr);
    EXPECT_EQ(icebreaker(0), u"Chào Lan, mình muốn trao đổi nhanh về công việc bên Kế toán nhé!"_s)
        << "a reply without the marker keeps the openers";
    EXPECT_TRUE(QString::fromStdString(messagesOf(standIn().requests().value(1))[1]["content"])
                    .endsWith(u"Nhóm chung: 2. Chưa có bài viết gần đây."_s));
}

TEST_F(WallAiSummaryTest, AnotherUserOrAnotherProviderIsAskedAgain)
{
    ProfileAnalysisConsent::remember(u"@me:hs"_s, ProfileAnalysisConsent::providerIdentity(config));
    // Consent is kept for a pair of user and provider. The second row changes just the user, and
    // the third returns to the first user and changes just the provider.
    const struct {
        const char* name;
        QString currentUser;
        core::AIProvider provider;
        bool asks;
    } cases[] = {
        {"accepted before", u"@me:hs"_s, core::AIProvider::openai, false},
        {"another signed-in user", u"@other:hs"_s, core::AIProvider::openai, true},
        {"another provider", u"@me:hs"_s, core::AIProvider::claude, true},
    };
    showWall(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standIn().reset();
        standIn().answer({{{"text", "Tóm tắt mới"}}});
        config = provider(c.provider, u"/v1"_s);
        set("wall", "currentUserId", c.currentUser);
        openSummary();
        press("profileSummaryAnalyse");
        if (c.asks) {
            ASSERT_TRUE(asked());
            EXPECT_TRUE(standIn().requests().isEmpty());
            // Refusing leaves the remembered consent as it was, so this case cannot affect the
            // next one.
            press("analysisConsentRefuse");
        } else {
            ASSERT_TRUE(until([&] { return text(u"profileSummaryText"_s) == u"Tóm tắt mới"_s; }));
        }
        ASSERT_TRUE(until([&] { return item(u"profileSummaryAnalyse"_s)->isEnabled(); }));
        QMetaObject::invokeMethod(dialog("profileSummaryDialog"), "close");
        ASSERT_TRUE(closes("profileSummaryDialog"));
    }
}

TEST_F(WallAiSummaryTest, AFailedAnalysisTriesNoOtherProviderAndKeepsTheFirstTexts)
{
    core::AIProviderBackup backup;
    backup.id = u"b1"_s;
    backup.provider = core::AIProvider::openai;
    backup.apiKey = u"sk-backup"_s;
    backup.baseUrl = url(u"/backup/v1"_s);
    backup.model = u"gpt-4o-mini"_s;
    config.backups = {backup};
    config.enableAutoFallback = true;
    ProfileAnalysisConsent::remember(u"@me:hs"_s, ProfileAnalysisConsent::providerIdentity(config));
    // Only the first answer may be used. The other two are there to be noticed: had a further
    // provider been tried, a second request would be recorded.
    standIn().answer({{{"status", 500}, {"body", ""}}, {{"text", "SUMMARY: từ dự phòng"}}, {{"text", "cổng"}}});
    showWall(false);
    openSummary();

    press("profileSummaryAnalyse");

    // The enabled button alone proves little, as it is enabled before the analysis begins too.
    // Together with a recorded request it means the attempt is over.
    ASSERT_TRUE(until([&] { return !standIn().requests().isEmpty() && item(u"profileSummaryAnalyse"_s)->isEnabled(); }));
    const QList<testing::StandInRequest> requests = standIn().requests();
    ASSERT_EQ(requests.size(), 1);
    // The path tells the main provider from the backup, whose base address starts with /backup.
    EXPECT_EQ(requests[0].path, u"/v1/chat/completions"_s);
    EXPECT_EQ(text(u"profileSummaryText"_s), initialSummary);
    EXPECT_EQ(snackBar(), QString());
}

TEST_F(WallAiSummaryTest, AnOpenerIsSentInTheDirectChatWhoseRoomOpensAfterwards)
{
    showWall(false);
    openSummary();
    press("profileSummaryIcebreaker1");

    ASSERT_TRUE(closes("profileSummaryDialog"));
    ASSERT_TRUE(until([&] { return snackBar() == u"✨ Đã gửi lời chào mở đầu tới Lan"_s; })) << snackBar().toStdString();
    // The order matters: the direct chat is obtained first, and the room id it yields is where the
    // opener is sent.
    EXPECT_EQ(services.sent,
              (QStringList{u"dm @lan:hs"_s,
                           u"!dm/1:hs Xin chào Lan, bạn có rảnh để cùng thảo luận về dự án đang triển khai không?"_s}));
    auto* router = view_.engine().singletonInstance<app::AppRouter*>(qmlTypeId("Tessaly.App", 1, 0, "AppRouter"));
    ASSERT_NE(router, nullptr);
    // The room id "!dm/1:hs" is percent-encoded, with %2F for the slash, so it stays a single
    // segment of the route.
    EXPECT_EQ(router->location(), u"/chats/%21dm%2F1%3Ahs"_s);

    // A failed send says nothing and opens nothing.
    dismissSnackBars();
    // Moving to another page first makes an unwanted navigation visible, since the router would
    // otherwise already be at the chat.
    router->push(u"/feed"_s);
    services.sendFails = true;
    openSummary();
    press("profileSummaryIcebreaker0");
    ASSERT_TRUE(closes("profileSummaryDialog"));
    ASSERT_TRUE(until([&] { return services.sent.size() == 3; }));
    // An absent message cannot be waited for, so pending work is given time to run before checking
    // that nothing happened.
    settle();
    EXPECT_EQ(snackBar(), QString());
    EXPECT_EQ(router->location(), u"/feed"_s);
}

} // namespace
} // namespace tessaly::features::profile

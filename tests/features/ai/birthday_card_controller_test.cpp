#include "core/providers/ai_providers.h"
#include "core/providers/session_providers.h"
#include "features/ai/birthdays/birthday_card_controller.h"
#include "features/ai/providers/ai_session_providers.h"
#include "features/ai/providers/birthday_provider.h"
#include "platform/state/computed.h"
#include "tests/core/ai/ai_stand_in_fixture.h"
#include "tests/core/temporary_preferences.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace tessaly::features::ai {
namespace {

using tessaly::testing::kAwaitCeilingMs;

class FixedBirthdayAiConfig : public core::AIConfigState {
public:
    // Adds nothing to the state: the configuration held here is the one the fixture passes to
    // set().
    void build(platform::Ref&) override {}
};

// JPEG, because a card drawn from a template comes out as PNG; the format alone then tells a
// picture passed through untouched from one drawn again.
QByteArray jpegCard()
{
    QImage image(1024, 1024, QImage::Format_RGB32);
    image.fill(QColor(0x33, 0x66, 0x99));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// The card controller of one signed-in user asking the stand-in provider.
class BirthdayCardControllerTest : public testing::AiStandInSuite {
protected:
    BirthdayCardControllerTest()
    {
        // The overrides come before the controller is constructed on the container, so it starts
        // out with them.
        providers_.override(core::currentUserIdProvider,
                            std::make_unique<platform::Computed<std::optional<QString>>>(
                                [](platform::Ref&) { return std::optional(QStringLiteral("@thu:veska.test")); }));
        // The default wish depends on the date, so the opening wish is predictable only under a
        // fixed day.
        providers_.override(birthdayClockProvider,
                            std::make_unique<BirthdayClock>([] { return QDateTime(QDate(2025, 3, 8), QTime(8, 0)); }));
        auto config = std::make_unique<FixedBirthdayAiConfig>();
        core::AIConfig answering;
        answering.provider = core::AIProvider::openai;
        answering.apiKey = QStringLiteral("sk-test");
        // This base appears as /gw/v1 in the request path that the picture test checks.
        answering.baseUrl = url(QStringLiteral("/v1"));
        answering.model = QStringLiteral("gpt-4o");
        answering.systemPrompt.clear();
        answering.enableAutoFallback = false;
        config->set(answering);
        providers_.override(core::aiConfigProvider, std::unique_ptr<core::AIConfigState>(std::move(config)));
        // Hands over an address, not ownership: the client has to outlive the container and the
        // controller.
        providers_.override(directAiClientProvider,
                            std::make_unique<platform::ObservableValue<core::DirectAIClient*>>(&client));
        controller_ = std::make_unique<BirthdayCardController>(providers_);
        controller_->setUserId(QStringLiteral("@hoa:veska.test"));
        controller_->setDisplayName(QStringLiteral("Đỗ Hoa"));
    }

    // Spins the event loop until the controller is idle and gives false at the ceiling. It relies
    // on an action marking the controller busy before returning; otherwise the wait would end at
    // once.
    bool settled() { return QTest::qWaitFor([&] { return !controller_->busy(); }, kAwaitCeilingMs); }

    // Members are destroyed in reverse order, so the controller goes before the container it was
    // built on.
    tessaly::testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    std::unique_ptr<BirthdayCardController> controller_;
};

TEST_F(BirthdayCardControllerTest, TheAiWishComesWithoutQuotesAndWithoutTheColleaguesName)
{
    // The 8th is even.
    EXPECT_TRUE(controller_->wish().startsWith(QStringLiteral("Chúc bạn tuổi mới")));
    controller_->setToneIndex(2);
    // One answer for each writeWish() below: a wish inside curly and straight quotes, then a bare
    // pair of straight quotes.
    standIn().answer({{{"text", "\u201C\"Tuổi mới thật vui nhé!\"\u201D"}}, {{"text", "\"\""}}});
    controller_->writeWish();
    EXPECT_TRUE(controller_->writingWish());
    ASSERT_TRUE(settled());
    EXPECT_EQ(controller_->wish(), QStringLiteral("Tuổi mới thật vui nhé!"));
    const auto requests = standIn().requests();
    ASSERT_EQ(requests.size(), 1);
    const std::string body = requests[0].body.toStdString();
    EXPECT_NE(body.find("vui tươi, dí dỏm nhẹ nhàng, tích cực"), std::string::npos);
    // The recipient's name is set in the fixture, so this shows that a wish request keeps it from
    // the provider.
    EXPECT_EQ(body.find("Hoa"), std::string::npos);

    // An answer of quotes alone leaves the wish.
    controller_->writeWish();
    ASSERT_TRUE(settled());
    EXPECT_EQ(controller_->wish(), QStringLiteral("Tuổi mới thật vui nhé!"));
}

TEST_F(BirthdayCardControllerTest, AFailedAiWishSaysWhyAndKeepsTheCard)
{
    QSignalSpy snacks(controller_.get(), &BirthdayCardController::snack);
    const QString before = controller_->wish();
    standIn().answer({{{"status", 401}, {"json", {{"error", {{"message", "Invalid key"}}}}}}});
    controller_->writeWish();
    ASSERT_TRUE(settled());
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_TRUE(snacks[0][0].toString().startsWith(QStringLiteral("AI chưa viết được lời chúc: ")));
    EXPECT_EQ(controller_->wish(), before);
}

TEST_F(BirthdayCardControllerTest, TheWholeAiCardGoesOutAsItsOwnPictureUntilATemplateIsChosen)
{
    const QByteArray picture = jpegCard();
    controller_->setSignature(QStringLiteral("Thu"));
    standIn().answer({{{"text", picture.toBase64().toStdString()}}});
    // A wish must be present before a card may be drawn; the default one satisfies this.
    ASSERT_TRUE(controller_->readyForAiCard());
    controller_->drawFullCard();
    ASSERT_TRUE(settled());
    EXPECT_EQ(controller_->aiCard(), picture);
    const auto requests = standIn().requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].path, QStringLiteral("/gw/v1/images/generations"));
    const QString prompt = QString::fromStdString(requests[0].json()["prompt"].get<std::string>());
    EXPECT_TRUE(prompt.contains(QStringLiteral("Tên người nhận: \"Đỗ Hoa\"")));
    EXPECT_TRUE(prompt.contains(QStringLiteral("Ký tên cuối thiệp: \"Thu\"")));

    const BirthdayCardFile file = birthdayCardFile(controller_->aiCard());
    EXPECT_EQ(file.mimeType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(file.size, QSize(1024, 1024));

    controller_->chooseTemplate(3);
    EXPECT_TRUE(controller_->aiCard().isEmpty());
    EXPECT_EQ(controller_->templateIndex(), 3);
    // The side of 1080 shows that the template was drawn: the AI picture had 1024.
    const QImage sent = QImage::fromData(controller_->renderPng(), "PNG");
    EXPECT_EQ(sent.size(), QSize(1080, 1080));
}

TEST_F(BirthdayCardControllerTest, NoPictureKeepsTheTemplateAndAnEmptyWishAsksForOne)
{
    QSignalSpy snacks(controller_.get(), &BirthdayCardController::snack);
    // A well-formed reply with an empty list of pictures, as opposed to an HTTP error.
    standIn().answer({{{"json", {{"data", nlohmann::json::array()}}}}});
    controller_->drawFullCard();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(controller_->aiCard().isEmpty());
    ASSERT_EQ(snacks.size(), 1);
    EXPECT_EQ(snacks[0][0].toString(), QStringLiteral("Dịch vụ vẽ thiệp đang bận, giữ thiệp mẫu. Thử lại sau ít phút."));

    // Blanks count as no wish.
    controller_->setWish(QStringLiteral("  "));
    EXPECT_FALSE(controller_->readyForAiCard());
    controller_->send();
    // One snack from the failed drawing, one from readyForAiCard() and one from send().
    ASSERT_EQ(snacks.size(), 3);
    EXPECT_EQ(snacks[1][0].toString(), QStringLiteral("Hãy nhập lời chúc trước khi để AI vẽ thiệp."));
    EXPECT_EQ(snacks[2][0].toString(), QStringLiteral("Hãy nhập lời chúc trước khi gửi."));
    // Still the drawing request alone: the refusals happen before anything is sent.
    EXPECT_EQ(standIn().requests().size(), 1);
}

} // namespace
} // namespace tessaly::features::ai

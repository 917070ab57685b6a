// The face data agreement's one text and the templates as the pages hand
// them on to the face tag state holder.
#include "core/face/face_consent_document.h"
#include "core/face/face_tag_providers.h"
#include "core/face/face_template_list.h"

#include "tests/core/face/face_tag_fakes.h"
#include "tests/core/stores/encrypted_store_fixture.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace tessaly::core {
namespace {

using tessaly::testing::awaitTask;

// The two variables are set just before the call and unset just after it, so the made-up
// organisation reaches this document and not the tests that run later in the same process.
TEST(FaceConsentDocumentTest, ParagraphsAreSeparatedAsWrittenAndTheOrganisationIsNamed)
{
    qputenv("TESSALY_COMPANY_LEGAL_NAME_VI", "Công ty Thử nghiệm Hai");
    qputenv("TESSALY_ORGANISATION_CONTACT_EMAIL", "dpo@two.example");
    const QString document = faceConsentDocument();
    qunsetenv("TESSALY_COMPANY_LEGAL_NAME_VI");
    qunsetenv("TESSALY_ORGANISATION_CONTACT_EMAIL");

    ASSERT_TRUE(document.endsWith(u'\n'));
    EXPECT_FALSE(document.endsWith(QStringLiteral("\n\n")));
    // A text ending in one newline splits into a last empty piece. It is dropped here, or it would
    // be counted as a blank line before a paragraph 29 that does not exist.
    QStringList lines = document.split(u'\n');
    lines.removeLast();
    QStringList text;
    // Holds the 1-based number of the paragraph that follows each blank line: a blank met after
    // one paragraph records 2. Two blanks in a row would record the same number twice and fail the
    // comparison too.
    QList<int> blankBefore;
    for (const QString& line : lines) {
        if (line.isEmpty())
            blankBefore << int(text.size()) + 1;
        else
            text << line;
    }
    // Fatal, because the lines below index into the list and need all 28 paragraphs to be there.
    ASSERT_EQ(text.size(), 28);
    EXPECT_EQ(blankBefore, (QList<int>{2, 3, 4, 6, 10, 15, 19, 23, 27}));
    // The headings, numbered in order.
    const QList<int> headings{4, 6, 10, 15, 19, 23, 27};
    // Headings are 1-based like the blanks, hence the minus one: the first entry, 4, is read at
    // index 3 and must start with "## 1. ".
    for (int i = 0; i < headings.size(); ++i)
        EXPECT_TRUE(text.at(headings[i] - 1).startsWith(QStringLiteral("## %1. ").arg(i + 1))) << headings[i];
    EXPECT_TRUE(text.first().startsWith(QStringLiteral("# Thoả thuận xử lý dữ liệu cá nhân nhạy cảm")));
    EXPECT_EQ(text.at(1), QStringLiteral("Phiên bản 2026-11-01. Bên kiểm soát và xử lý dữ liệu: Công ty Thử nghiệm Hai "
                                         "(đơn vị vận hành Tessaly@Orvex). Liên hệ về dữ liệu cá nhân: dpo@two.example."));
    EXPECT_TRUE(text.at(21).endsWith(QStringLiteral(": liên hệ dpo@two.example.")));
    EXPECT_TRUE(text.at(11).contains(QStringLiteral("phòng \"Danh bạ khuôn mặt\" trên máy chủ")));
}

TEST(FaceTemplateListTest, TemplatesGoThereAndBackOnlyAsListsOf128Numbers)
{
    std::vector<FaceVector> templates{fakes::unitVector(0), fakes::unitVector(127)};
    // A negative fraction besides the zeros and ones. It is exact in both float and double, so the
    // round trip can be compared for equality.
    templates[1][5] = -0.25F;
    const QVariantList list = faceTemplateList(templates);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(1).toList().size(), 128);
    EXPECT_EQ(faceTemplatesOfList(list), templates);
    // No templates is a valid answer and differs from the refusal below, which yields no value at
    // all.
    EXPECT_EQ(faceTemplatesOfList(QVariantList{}), std::vector<FaceVector>{});

    // The broken lists are copies of the good one with one change each. A nested list comes out of
    // its QVariant as a copy, so it has to be put back after the change.
    QVariantList shortOne = list;
    QVariantList values = shortOne[0].toList();
    values.removeLast();
    shortOne[0] = values;
    // The wrong value sits in the second template, so a check that stopped after the first would
    // miss it.
    QVariantList word = list;
    values = word[1].toList();
    values[3] = QStringLiteral("x");
    word[1] = values;
    QVariantList infinite = list;
    values = infinite[1].toList();
    values[3] = std::numeric_limits<double>::infinity();
    infinite[1] = values;
    // The last entry has a plain number where a template's list belongs.
    for (const QVariantList& broken : {shortOne, word, infinite, QVariantList{QVariant(3)}})
        EXPECT_FALSE(faceTemplatesOfList(broken));
}

class FaceTagEnableListTest : public EncryptedStoreTest {
protected:
    using ServiceHolder = platform::Computed<std::shared_ptr<FaceTagService>>;

    // Declared before the service, which keeps this engine's address: members are built in order
    // and destroyed in reverse, so the service goes first.
    fakes::ScriptedFaceEngine engine;
    // Shared by every backend the factory below makes, so the test can read here what any of them
    // sent.
    std::shared_ptr<fakes::FakeFaceAccount> account = std::make_shared<fakes::FakeFaceAccount>();
    std::shared_ptr<FaceTagService> service = std::make_shared<FaceTagService>(
        QStringLiteral("@an:hs1.example"),
        std::make_shared<EncryptedJsonVault>(QStringLiteral("face_tag"), data, keys), &engine,
        [this]() -> std::unique_ptr<FaceDirectoryBackend> {
            return std::make_unique<fakes::FakeFaceBackend>(account, QStringLiteral("@an:hs1.example"));
        },
        [] { return QDateTime(QDate(2026, 12, 1), QTime(9, 0)); });
};

// Runs the notifier over the real service and vault, with the engine, the account and the clock
// replaced.
TEST_F(FaceTagEnableListTest, TheNotifierEnablesWithTheListAndRefusesAnythingElse)
{
    // The override has to be in place before the first read of the notifier, so that it is built
    // on the fixture's service.
    platform::ProviderContainer container;
    container.override(faceTagServiceProvider,
                       std::make_unique<ServiceHolder>([held = service](platform::Ref&) { return held; }));
    FaceTagNotifier& notifier = container.read(faceTagProvider);
    ASSERT_TRUE(tessaly::testing::waitUntil(&notifier, &platform::Observable::changed,
                                            [&] { return notifier.value().hasData(); }));

    // An empty list converts well, as the test above shows, yet enabling with no templates is
    // refused.
    EXPECT_THROW(awaitTask(notifier.enableWithTemplates(QVariantList{})), std::invalid_argument);
    EXPECT_THROW(awaitTask(notifier.enableWithTemplates(QVariantList{QVariant(QVariantList{1.0, 2.0})})), std::invalid_argument);
    // Both refusals came before anything reached the account.
    EXPECT_TRUE(account->calls.isEmpty());

    // The same vector twice: duplicates are kept, so the count below is 2 and both come back,
    // while a single send carries them.
    awaitTask(notifier.enableWithTemplates(faceTemplateList({fakes::unitVector(1), fakes::unitVector(1)})));
    EXPECT_EQ(account->calls, QStringList{QStringLiteral("send im.veska.face_template")});
    ASSERT_TRUE(notifier.value().hasData());
    EXPECT_EQ(notifier.value().value->status, FaceConsentStatus::active);
    EXPECT_EQ(notifier.value().value->templateCount, 2);
    EXPECT_EQ(awaitTask(service->getMyTemplates()), (std::vector<FaceVector>{fakes::unitVector(1), fakes::unitVector(1)}));
}

} // namespace
} // namespace tessaly::core

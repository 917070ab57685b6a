/*
 * Checks the editor's plain rules without a window, image data or network. MediaEditorEdits is
 * driven through load, shape, turn and mirror steps, where each result depends on the steps before
 * it. The consent tests cover which provider names a caption may reach, how those names become the
 * question, and how agreement is remembered per name. The last test fixes the wording and file
 * names used when a photo is sent or shared.
 */
#include "features/ai/editor/media_editor_state.h"

#include "tests/features/ai/crop_near.h"

#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

using core::AIProvider;

// Finds a shape by its label, so the tests do not depend on the order of the options. An unknown
// label gives -1.
int optionNamed(const char* label)
{
    for (int i = 0; i < aspectOptions().size(); ++i)
        if (aspectOptions()[i].label == QString::fromUtf8(label))
            return i;
    return -1;
}

TEST(MediaEditorEditsTest, ASquareCropTurnsWithThePhotoAndFreesTheShape)
{
    MediaEditorEdits edits;
    edits.load(4000, 3000);
    edits.chooseAspect(optionNamed("1:1"));
    expectCropNear(edits.adjustments().crop, {0.125, 0, 0.75, 1});
    EXPECT_EQ(edits.lockedAspect(), 1.0);

    // A clockwise turn moves a crop of x, y, w, h to 1 - y - h, x, h, w. Here 0.125, 0, 0.75, 1
    // becomes 0, 0.125, 1, 0.75. The lock is released because a locked ratio would no longer
    // describe a turned crop in general.
    edits.rotate();
    EXPECT_EQ(edits.aspect(), kFreeAspect);
    EXPECT_EQ(edits.lockedAspect(), std::nullopt);
    expectCropNear(edits.adjustments().crop, {0, 0.125, 1, 0.75});
    EXPECT_EQ(edits.orientedSize(), QSizeF(3000, 4000));

    // The photo's own ratio follows its turn.
    edits.chooseAspect(optionNamed("Gốc"));
    // 3000 / 4000 after the turn, not the 4 / 3 the photo was loaded with, so this shape covers
    // the whole photo again.
    EXPECT_DOUBLE_EQ(*edits.lockedAspect(), 0.75);
    expectCropNear(edits.adjustments().crop, {0, 0, 1, 1});

    // A free shape keeps the crop as it is; mirroring keeps the shape.
    edits.chooseAspect(optionNamed("16:9"));
    const NormalizedCrop wide = edits.adjustments().crop;
    // The crop is centred, so mirroring maps it onto itself and the comparison with the saved one
    // holds.
    edits.flip();
    EXPECT_EQ(edits.aspect(), optionNamed("16:9"));
    edits.chooseAspect(kFreeAspect);
    expectCropNear(edits.adjustments().crop, wide);

    edits.clearCrop();
    expectCropNear(edits.adjustments().crop, {0, 0, 1, 1});
    EXPECT_EQ(edits.aspect(), kFreeAspect);
}

TEST(MediaEditorEditsTest, ResetIsOfferedOnlyAfterAnEditAndALoadStartsOver)
{
    MediaEditorEdits edits;
    edits.load(1000, 800);
    EXPECT_FALSE(edits.canReset());
    ImageAdjustments moved = edits.adjustments();
    // Even a small change to one value must be enough to offer the reset.
    moved.saturation = 0.05;
    edits.setAdjustments(moved);
    EXPECT_TRUE(edits.canReset());
    // Leaves a locked shape and a crop behind, so the next load has both to clear.
    edits.chooseAspect(optionNamed("4:3"));

    edits.load(640, 480);
    EXPECT_FALSE(edits.canReset());
    EXPECT_EQ(edits.aspect(), kFreeAspect);
    EXPECT_EQ(edits.orientedSize(), QSizeF(640, 480));
}

TEST(PhotoConsentTest, AgreementHoldsOnlyForTheProvidersNamed)
{
    PhotoConsent consent;
    const QStringList openai{QStringLiteral("OpenAI GPT Image")};
    const QStringList gemini{QStringLiteral("Google Gemini (Nano Banana)")};
    EXPECT_EQ(consent.missing(openai), openai);
    consent.agree(openai);
    EXPECT_TRUE(consent.missing(openai).isEmpty());
    // Only the name not yet agreed to comes back, even though it is asked together with one that
    // was.
    EXPECT_EQ(consent.missing(gemini + openai), gemini);
}

TEST(CaptionProvidersTest, EveryKindTheChainMayReach)
{
    // enableAutoFallback is not set here, so the first expectation also relies on it being on by
    // default.
    core::AIConfig config;
    config.provider = AIProvider::openai;
    core::AIProviderBackup on;
    on.provider = AIProvider::gemini;
    core::AIProviderBackup off;
    off.provider = AIProvider::claude;
    off.isEnabled = false;
    core::AIProviderBackup again;
    again.provider = AIProvider::openai;
    // The disabled backup is left out, and the second OpenAI entry adds no second name. The system
    // provider ends the chain without being listed as a backup.
    config.backups = {on, off, again};

    EXPECT_EQ(captionProviders(config).join(QStringLiteral(", ")),
              QStringLiteral("OpenAI (ChatGPT), Google Gemini, Tessaly AI (Mặc định hệ thống)"));
    // Without fallback the backups cannot be reached, so naming them would ask for more consent
    // than is needed.
    config.enableAutoFallback = false;
    EXPECT_EQ(captionProviders(config), QStringList{QStringLiteral("OpenAI (ChatGPT)")});
    EXPECT_TRUE(consentText(captionProviders(config)).startsWith(
        QStringLiteral("Ảnh (đã thu nhỏ) sẽ được gửi tới OpenAI (ChatGPT) để xử lý.")));
}

// A text-only model has the photo read by the vision model first; one the
// gateway serves puts the gateway in the consent.
TEST(CaptionProvidersTest, TheVisionModelThatReadsThePhotoIsNamed)
{
    // The named field is the exact joined list expected, so order counts as well as membership.
    struct Row {
        const char* model;
        const char* visionModel;
        bool adapter;
        const char* named;
    };
    // The first row is the one case with two parties, the gateway named first since it sees the
    // photo first. The others each remove one condition: the adapter is off, the vision model
    // belongs to DeepSeek itself, or the chosen model can read pictures without help.
    const Row rows[] = {
        {"deepseek-chat", "ag/gemini-3.8-flash-high", true, "Tessaly AI (Mặc định hệ thống), DeepSeek"},
        {"deepseek-chat", "ag/gemini-3.8-flash-high", false, "DeepSeek"},
        {"deepseek-chat", "deepseek-vl2", true, "DeepSeek"},
        {"deepseek-vision", "ag/gemini-3.8-flash-high", true, "DeepSeek"},
    };
    for (const Row& row : rows) {
        // Prints the row's values with a failure, as the checks in the loop share the same lines.
        SCOPED_TRACE(std::string(row.model) + " " + row.visionModel + (row.adapter ? " adapter" : ""));
        core::AIConfig config;
        config.provider = AIProvider::deepseek;
        config.model = QString::fromUtf8(row.model);
        config.visionModel = QString::fromUtf8(row.visionModel);
        config.enableVisionAdapter = row.adapter;
        config.enableAutoFallback = false;
        const QStringList providers = captionProviders(config);
        EXPECT_EQ(providers.join(QStringLiteral(", ")).toStdString(), row.named);
        EXPECT_TRUE(consentText(providers).startsWith(QStringLiteral("Ảnh (đã thu nhỏ) sẽ được gửi tới ") +
                                                      QString::fromUtf8(row.named) + QStringLiteral(" để xử lý.")));
    }
}

TEST(MediaEditorTextsTest, ConfirmationShowsTheCaptionAfterABlankLine)
{
    EXPECT_EQ(sendConfirmationText(QStringLiteral("Nhóm A"), QStringLiteral("Cả nhóm")),
              QStringLiteral("Gửi ảnh đã sửa vào \"Nhóm A\" kèm chú thích:\n\nCả nhóm"));
    // Without a caption the sentence closes with a full stop, leaving no colon that announces
    // nothing.
    EXPECT_EQ(sendConfirmationText(QStringLiteral("Nhóm A"), {}), QStringLiteral("Gửi ảnh đã sửa vào \"Nhóm A\"."));
    EXPECT_EQ(sentFileName(1766140000123), QStringLiteral("anh_1766140000123.jpg"));
    EXPECT_EQ(sharedFileName(1766140000123), QStringLiteral("anh_da_sua_1766140000123.jpg"));
}

} // namespace
} // namespace tessaly::features::ai

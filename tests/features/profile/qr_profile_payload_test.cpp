/*
 * Checks the text built for the profile QR code, without any screen: the vCard, the Matrix link,
 * the name shown and the placeholder id. buildVCardData gets its values as arguments, while
 * qrPayload and qrPlaceholderUserId also depend on environment variables. Those are set through
 * scopes, so their order within a test decides which value a call sees.
 */
#include "features/profile/models/qr_profile_payload.h"
#include "tests/support/environment_scope.h"

#include <gtest/gtest.h>

namespace tessaly::features::profile {
namespace {

using namespace Qt::StringLiterals;

TEST(QrProfilePayloadTest, TheCardKeepsItsSevenLinesWithValuesUnescaped)
{
    // Commas and semicolons pass through, and each control character or line separator becomes one
    // space. In the fourth name the newline gives one space and the carriage return with newline
    // two; in the last the tab gives one and the four characters after B give four.
    const struct {
        QString name;
        QString fnLine;
    } cases[] = {
        {u"Nguyễn Thị Ánh Dương"_s, u"FN:Nguyễn Thị Ánh Dương"_s},
        {u""_s, u"FN:"_s},
        {u"Trần, Bình; Phòng Kỹ thuật"_s, u"FN:Trần, Bình; Phòng Kỹ thuật"_s},
        {u"An\nEND:VCARD\r\nBEGIN:VCARD"_s, u"FN:An END:VCARD  BEGIN:VCARD"_s},
        {u"An\tB\u0007\u0085\u2028\u2029C"_s, u"FN:An B    C"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString card = buildVCardData(c.name, u"@an:hs.example"_s, u"Công ty; A, B"_s, u"https://orvex.example"_s);
        EXPECT_EQ(card, u"BEGIN:VCARD\nVERSION:3.0\n"_s + c.fnLine
                            + u"\nORG:Công ty; A, B\nNOTE:Tessaly Matrix ID: @an:hs.example\nURL:https://orvex.example"
                              u"\nEND:VCARD"_s);
    }
    // Every value stays on its line, the settings' ones too.
    const QString card = buildVCardData(u"A"_s, u"@a:hs\n"_s, u"Co\r\nLtd"_s, u"https://x\n.example"_s);
    // Seven lines mean six newlines. The breaks inside the id, company and website would add three
    // more if they were kept.
    EXPECT_EQ(card.split(u'\n').size(), 7);
    EXPECT_TRUE(card.endsWith(u"\nEND:VCARD"_s));
}

TEST(QrProfilePayloadTest, ThePayloadsUseTheConfiguredCompanySiteAndPermalinkBase)
{
    const testing::EnvironmentScope company("TESSALY_COMPANY_LEGAL_NAME_VI", "Công ty TNHH Mẫu");
    const testing::EnvironmentScope site("TESSALY_ORGANISATION_WEBSITE_URL", "https://mau.example");
    EXPECT_EQ(qrPayload(QrCodeType::vCard, u"Bình"_s, u"@binh:hs"_s),
              u"BEGIN:VCARD\nVERSION:3.0\nFN:Bình\nORG:Công ty TNHH Mẫu\nNOTE:Tessaly Matrix ID: @binh:hs\n"
              u"URL:https://mau.example\nEND:VCARD"_s);
    // No base is set yet at this point, so the link uses the default one; the scope that changes
    // it comes after this check.
    EXPECT_EQ(qrPayload(QrCodeType::matrix, u"Bình"_s, u"@binh:hs"_s), u"https://matrix.to/#/@binh:hs"_s);
    const testing::EnvironmentScope base("TESSALY_MATRIX_PERMALINK_BASE", "https://links.mau.example/#/");
    // Base and id are joined with nothing between them, so the configured base has to end in its
    // own slash.
    EXPECT_EQ(qrPayload(QrCodeType::matrix, u"Bình"_s, u"@binh:hs"_s), u"https://links.mau.example/#/@binh:hs"_s);

    // Without a site of its own the organisation's domain names it.
    const testing::EnvironmentScope noSite("TESSALY_ORGANISATION_WEBSITE_URL", "");
    const testing::EnvironmentScope domain("TESSALY_ORGANISATION_DOMAIN", "Mau.Example");
    EXPECT_TRUE(qrPayload(QrCodeType::vCard, u"Bình"_s, u"@binh:hs"_s).endsWith(u"\nURL:https://mau.example\nEND:VCARD"_s));
}

TEST(QrProfilePayloadTest, TheNameFallsBackToTheLocalpartThenAGenericName)
{
    EXPECT_EQ(qrDisplayName(u"Chi"_s, u"@chi:hs"_s), u"Chi"_s);
    EXPECT_EQ(qrDisplayName(u""_s, u"@chi:hs"_s), u""_s);
    // With no name at all, the part between the at sign and the colon is used: @chi:hs gives chi.
    EXPECT_EQ(qrDisplayName(std::nullopt, u"@chi:hs"_s), u"chi"_s);
    // A bare chi has no at sign and no server, so no localpart is taken from it and the generic
    // name is used.
    EXPECT_EQ(qrDisplayName(std::nullopt, u"chi"_s), u"Veska User"_s);
    {
        const testing::EnvironmentScope unset("TESSALY_PUBLIC_MATRIX_URL", "");
        EXPECT_EQ(qrPlaceholderUserId(), u"@user:matrix.org"_s);
    }
    const testing::EnvironmentScope server("TESSALY_PUBLIC_MATRIX_URL", "https://public.example:8448");
    // Just the host of the configured address is used; the scheme and the port 8448 are dropped.
    EXPECT_EQ(qrPlaceholderUserId(), u"@user:public.example"_s);
}

} // namespace
} // namespace tessaly::features::profile

#include "core/utils/secret_redactor.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

QString maskedWhole(const QString& url)
{
    return QStringLiteral("<redacted-url:") + QString::number(url.size()) + QStringLiteral(" ký tự>");
}

TEST(RedactSecretTest, ShowsOnlyTheLengthInCodeUnits)
{
    EXPECT_EQ(redactSecret(QString()), "<empty>");
    EXPECT_EQ(redactSecret(QStringLiteral("abcdefghijkl")), QStringLiteral("<redacted:12 ký tự>"));
    // One emoji is two UTF-16 code units.
    EXPECT_EQ(redactSecret(QStringLiteral("😀")), QStringLiteral("<redacted:2 ký tự>"));
}

TEST(RedactUrlTest, EmptyAndHarmlessUrlsComeBackAsGiven)
{
    EXPECT_EQ(redactUrl(QString()), "<empty>");
    const QString plain[] = {
        QStringLiteral("https://hs.example/_matrix/client/v3/sync?since=s1&timeout=30000"),
        QStringLiteral("https://hs.example/_matrix/media/v3/download/hs.example/abc"),
        // A name that only ends in a sensitive name is not one.
        QStringLiteral("https://hs.example/x?mytoken=abc&passcode=1"),
        QStringLiteral("hs.example/_matrix/client/v3/login"),
        // A sensitive name with no value after it, or one inside a value.
        QStringLiteral("https://hs.example/x/token"),
        QStringLiteral("https://hs.example/x/mytoken=1?state=code"),
    };
    for (const QString& url : plain)
        EXPECT_EQ(redactUrl(url), url) << url.toStdString();
}

TEST(RedactUrlTest, SensitiveQueryValuesAreMaskedAndTheRestKept)
{
    const QString result = redactUrl(QStringLiteral("https://hs.example/sso/cb?code=abc123&state=xyz"));
    EXPECT_FALSE(result.contains(QStringLiteral("abc123"))) << result.toStdString();
    const QUrl url(result);
    EXPECT_EQ(url.host(), "hs.example");
    EXPECT_EQ(url.path(), "/sso/cb");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("code", QUrl::FullyDecoded), QStringLiteral("<redacted:6 ký tự>"));
    EXPECT_EQ(query.queryItemValue("state", QUrl::FullyDecoded), "xyz");
}

TEST(RedactUrlTest, OneValueStaysForARepeatedName)
{
    const QUrlQuery query(QUrl(redactUrl(QStringLiteral("https://hs.example/?token=a&x=1&token=bbb"))));
    EXPECT_EQ(query.allQueryItemValues("token", QUrl::FullyDecoded),
              QStringList{QStringLiteral("<redacted:3 ký tự>")});
    EXPECT_EQ(query.queryItemValue("x"), "1");
}

TEST(RedactUrlTest, PercentEncodedSensitiveNameIsStillMasked)
{
    const QString result = redactUrl(QStringLiteral("https://hs.example/?acc%65ss_token=topsecret"));
    EXPECT_FALSE(result.contains(QStringLiteral("topsecret"))) << result.toStdString();
}

TEST(RedactUrlTest, SecretsThatCannotBeCutOutMaskTheWholeUrl)
{
    const QString cases[] = {
        QStringLiteral("https://hs.example/#access_token=secret"),
        QStringLiteral("https://hs.example/cb?state=1#access_token=secret"),
        QStringLiteral("https://hs.example/login/loginToken=secret"),
        QStringLiteral("https://hs.example/mytoken=1/token=secret"),
        QStringLiteral("https://hs.example/a/ToKeN=secret"),
        QStringLiteral("https://hs.example/x?Access_Token=secret"),
        QStringLiteral("https://hs.example/x?TOKEN=secret&token=other"),
        QStringLiteral("https://hs.example/x?code=a#code=secret"),
        QStringLiteral("https://user:secret@hs.example/"),
        QStringLiteral("https://secret@hs.example/"),
        QStringLiteral("http://[::1"),
    };
    for (const QString& url : cases)
        EXPECT_EQ(redactUrl(url), maskedWhole(url)) << url.toStdString();
}

TEST(RedactUrlsInTest, EachUrlInATextIsRedactedAndTheWordsAroundItStay)
{
    const QString plain = QStringLiteral("Host hs.example not found");
    EXPECT_EQ(redactUrlsIn(plain), plain);
    const QString withUser = QStringLiteral("https://u:pw-secret@hs.example/");
    EXPECT_EQ(redactUrlsIn(QStringLiteral("Error transferring ") + withUser + QStringLiteral(" - refused")),
              QStringLiteral("Error transferring ") + maskedWhole(withUser) + QStringLiteral(" - refused"));
    const QString two = redactUrlsIn(
        QStringLiteral("at https://hs.example/x?access_token=tok-secret&b=1 and 'https://hs.example/?code=c-secret'"));
    EXPECT_FALSE(two.contains(QStringLiteral("secret"))) << two.toStdString();
    EXPECT_TRUE(two.startsWith(QStringLiteral("at https://hs.example/x?access_token="))) << two.toStdString();
    EXPECT_TRUE(two.contains(QStringLiteral("&b=1 and 'https://hs.example/?code="))) << two.toStdString();
    EXPECT_TRUE(two.endsWith(u'\'')) << two.toStdString();
}

} // namespace
} // namespace tessaly::core

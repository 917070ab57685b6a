/*
 * Checks the helpers that build account requests and turn server errors into text for the user.
 * Errors are made through MatrixError::fromResponse() from a status and a body, so the text tests
 * cover the parsing of the answer too. The mail test decodes the finished mailto address again and
 * compares what a mail program would receive.
 */
#include "features/settings/logic/account_deletion_settings.h"
#include "features/settings/logic/password_auth.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace tessaly::features::settings {
namespace {

using platform::matrix::Json;
using platform::matrix::MatrixError;

// Serialises the body first, so the error is parsed from raw bytes as a server's answer would be.
MatrixError answer(int status, const Json& body)
{
    return MatrixError::fromResponse(status, QByteArray::fromStdString(body.dump()));
}

TEST(PasswordAuth, NamesTheUserAndCarriesTheSessionOnlyWhenThereIsOne)
{
    const Json first = passwordAuth(QStringLiteral("@an:hs"), QStringLiteral(" pw "), std::nullopt);
    // Whole objects are compared, so a "session" key, even a null one, would fail here. The spaces
    // around the password must survive, since trimming would change the password.
    EXPECT_EQ(first, Json::parse(R"({"type":"m.login.password","identifier":{"type":"m.id.user","user":"@an:hs"},
                                     "password":" pw "})"));
    const Json again = passwordAuth(QString(), QStringLiteral("pw"), QStringLiteral("S1"));
    // An empty user id is still sent as an empty string.
    EXPECT_EQ(again["identifier"]["user"], "");
    EXPECT_EQ(again["session"], "S1");
}

TEST(ServerErrorText, KeepsTheServersOwnTextUpToTheLimit)
{
    const QString fallback = QStringLiteral("fallback");
    struct Case {
        std::string error;
        qsizetype limit;
        QString expected;
    };
    // The limit is inclusive and applies to the whole text: 240 characters pass at 240, while 241
    // give the fallback and are not cut short. Surrounding white space is removed, and a text of
    // blanks alone counts as none.
    const Case cases[] = {
        {"  Password too weak \n", 240, QStringLiteral("Password too weak")},
        {std::string(240, 'x'), 240, QString(240, u'x')},
        {std::string(241, 'x'), 240, fallback},
        {std::string(220, 'y'), 220, QString(220, u'y')},
        {std::string(221, 'y'), 220, fallback},
        {"   ", 240, fallback},
    };
    for (const Case& c : cases)
        EXPECT_EQ(serverErrorText(answer(400, {{"errcode", "M_WEAK_PASSWORD"}, {"error", c.error}}), c.limit, fallback),
                  c.expected)
            << c.error;
}

TEST(ServerErrorText, UsesTheLibrarysTextWhenTheBodyHasNone)
{
    // The body is not JSON, so it holds no error field. The result is then the error's own code
    // and status, neither the HTML nor the fallback.
    const MatrixError error = MatrixError::fromResponse(502, "<html>bad gateway</html>");
    EXPECT_EQ(serverErrorText(error, 240, QStringLiteral("fallback")), QStringLiteral("M_UNKNOWN: HTTP 502"));
}

struct MailCase {
    QString userId;
    bool erase;
    QString id;
    QString scope;
};

TEST(DeletionEmailRequest, SpellsOutTheAccountAndTheErasureChoice)
{
    const AccountDeletionSettings settings;
    // An empty id must not leave a gap in the mail: subject and body both carry the placeholder
    // text instead.
    const MailCase cases[] = {
        {QStringLiteral("@an:hs.example"), true, QStringLiteral("@an:hs.example"), QStringLiteral("Có")},
        {QString(), false, QStringLiteral("(chưa rõ Matrix ID)"), QStringLiteral("Chỉ vô hiệu hóa tài khoản")},
    };
    for (const MailCase& c : cases) {
        const QUrl uri = deletionEmailRequest(settings, c.userId, c.erase);
        EXPECT_EQ(uri.scheme(), QStringLiteral("mailto"));
        EXPECT_EQ(uri.path(), settings.deletionRequestEmail);
        const QString encoded = QString::fromLatin1(uri.toEncoded());
        EXPECT_FALSE(encoded.contains(u' ')) << "spaces travel as %20";
        // QUrlQuery does not turn "+" back into a space, so form-style encoding would leave plus
        // signs in the decoded subject and body.
        EXPECT_TRUE(encoded.contains(QStringLiteral("%20")));
        const QUrlQuery query(uri);
        // The subject and body contain "&", which also separates query items. Unless it is
        // percent-encoded, the value read back would end there.
        EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                  QStringLiteral("[Tessaly@Orvex] Yêu cầu xóa tài khoản & dữ liệu cá nhân (") + c.id + u')');
        EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                  QStringLiteral("Kính gửi Bộ phận Quản trị & Bảo mật Dữ liệu Orvex,\n\n"
                                 "Tôi yêu cầu xóa vĩnh viễn tài khoản Tessaly@Orvex và dữ liệu cá nhân liên quan:\n"
                                 "- Tài khoản Matrix ID: ")
                      + c.id + QStringLiteral("\n- Xóa toàn bộ dữ liệu lưu trữ trên máy chủ: ") + c.scope
                      + QStringLiteral("\n\nTôi xác nhận đây là yêu cầu chính chủ và hiểu rằng thao tác này không "
                                       "thể hoàn tác.\n"));
    }
}

} // namespace
} // namespace tessaly::features::settings

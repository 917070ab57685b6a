/*
 * Sends media to a running devserver and checks what comes back. One test uploads over a raw
 * connection, cuts the media id out of the returned URI and downloads the bytes through both the
 * older and the authenticated path. The other starts the server with a small acceptance limit and
 * uploads on either side of it.
 */
#include "tests/devserver/devserver_fixture.h"

namespace tessaly::devserver::testing {
namespace {

using MediaTest = DevserverTest;

TEST_F(MediaTest, UploadThenDownloadReturnsTheSameBytes)
{
    const std::string token = registerUser("an");
    QByteArray bytes;
    // The pattern repeats every 251 bytes, so it never lines up with power-of-two buffers: byte
    // 65536 is 25, not 0, and a lost or doubled block would show. It also contains zero bytes and
    // values above 127.
    for (int i = 0; i < 70000; ++i)
        bytes += static_cast<char>(i % 251);
    HttpConnection connection(port_);
    ASSERT_TRUE(connection.sendRaw(HttpConnection::buildRequest("POST", "/_matrix/media/v3/upload?filename=a%20b.bin",
                                                                bytes, token, "application/x-test")));
    const auto uploaded = connection.readResponse();
    ASSERT_TRUE(uploaded.has_value());
    ASSERT_EQ(uploaded->status, 200) << uploaded->body.toStdString();
    const std::string uri = uploaded->json()["content_uri"];
    ASSERT_TRUE(uri.starts_with("mxc://localhost/"));
    const std::string mediaId = uri.substr(std::string("mxc://localhost/").size());

    const QByteArray legacy = "/_matrix/media/v3/download/localhost/" + QByteArray::fromStdString(mediaId);
    const QByteArray authed = "/_matrix/client/v1/media/download/localhost/" + QByteArray::fromStdString(mediaId);
    // The older path is asked without a token and the newer one with it; both must give the same
    // answer.
    for (const auto& [target, auth] : {std::pair{legacy, std::string()}, std::pair{authed, token}}) {
        const HttpResult download = call("GET", target, nullptr, auth);
        ASSERT_EQ(download.status, 200) << target.toStdString();
        EXPECT_EQ(download.body, bytes);
        EXPECT_EQ(download.headers.at("content-type"), "application/x-test");
        // The name is still percent-encoded in the header, with its space as %20.
        EXPECT_TRUE(download.headers.at("content-disposition").contains("a%20b.bin"));
    }
    EXPECT_EQ(call("GET", authed).errcode(), "M_MISSING_TOKEN");
    EXPECT_EQ(call("GET", "/_matrix/media/v3/download/localhost/unknown").status, 404);
    EXPECT_EQ(call("GET", "/_matrix/media/v3/config", nullptr, token).json()["m.upload.size"], 50 * 1024 * 1024);
}

// A server whose front takes less than the limit it announces.
class SmallerAcceptingMediaTest : public DevserverTest {
protected:
    QStringList extraArguments() const override { return {"--media-upload-accept-bytes", "1000"}; }
};

TEST_F(SmallerAcceptingMediaTest, AnUploadOverTheAcceptedSizeIsTooLargeAlthoughTheAnnouncedLimitAllowsIt)
{
    const std::string token = registerUser("an");
    EXPECT_EQ(call("GET", "/_matrix/media/v3/config", nullptr, token).json()["m.upload.size"], 50 * 1024 * 1024);
    // The limit is inclusive: 1000 bytes pass and 1001 are refused, each on its own connection.
    for (const auto& [size, status] : {std::pair{1000, 200}, std::pair{1001, 413}}) {
        HttpConnection connection(port_);
        ASSERT_TRUE(connection.sendRaw(HttpConnection::buildRequest("POST", "/_matrix/media/v3/upload?filename=a.bin",
                                                                    QByteArray(size, 'a'), token, "application/x-test")));
        const auto answer = connection.readResponse();
        ASSERT_TRUE(answer.has_value()) << size;
        EXPECT_EQ(answer->status, status) << size;
        if (status == 413) {
            EXPECT_EQ(answer->json()["errcode"], "M_TOO_LARGE");
        }
    }
}

} // namespace
} // namespace tessaly::devserver::testing

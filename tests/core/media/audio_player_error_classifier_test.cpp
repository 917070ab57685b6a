/*
 * Checks how playback exceptions are sorted into kinds, each with a user message and a technical
 * text for the log. The helpers throw real exceptions and hand them over as exception_ptr, so the
 * classifier sees both the dynamic type and the text. Rows are tried in order and the first match
 * wins, which matters when an error fits two of them. An error that matches no row becomes generic
 * and keeps its own text.
 */
#include "core/media/audio_player_error_classifier.h"

#include "platform/http/http_error.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace tessaly::core {
namespace {

using Kind = AudioPlayerErrorKind;

// Throwing and catching keeps the exact type of the exception in the pointer. If the callable does
// not throw, the result is null.
std::exception_ptr raised(const std::function<void()>& raise)
{
    try {
        raise();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Lets the JSON library raise its own parse_error. Should the text parse after all, the test is
// marked as failed and the pointer is null.
std::exception_ptr parseFailure(const char* json)
{
    return raised([json] {
        const nlohmann::json parsed = nlohmann::json::parse(json);
        ADD_FAILURE() << parsed.dump();
    });
}

std::exception_ptr runtime(const char* text)
{
    return raised([text] { throw std::runtime_error(text); });
}

TEST(AudioPlayerErrorClassifierTest, TheFirstRowThatMatchesTypeOrTextWins)
{
    // technical is the short type name, a colon and a fixed label for the kind. The original text
    // does not appear in it for these rows.
    struct Case {
        std::exception_ptr error;
        Kind kind;
        QString technical;
    };
    // The text boom says nothing, so the HttpError and filesystem_error rows can only match by
    // type. The runtime_error rows work the other way round and match by text alone. The
    // unterminated string puts codec into the parser's message, so that error fits both the format
    // row and the corrupted row, and the earlier one wins. A lone brace fits only the later one.
    const Case cases[] = {
        {runtime("Unable to decrypt: megolm session missing"), Kind::decryptionFailed,
         QStringLiteral("runtime_error: Decryption failure")},
        {runtime("Sender has not sent us the keys"), Kind::decryptionFailed,
         QStringLiteral("runtime_error: Decryption failure")},
        // The type alone is enough.
        {raised([] { throw platform::http::HttpError(platform::http::HttpError::Kind::Network, "boom"); }),
         Kind::networkError, QStringLiteral("HttpError: Network failure")},
        {runtime("Connection refused (os error 111)"), Kind::networkError,
         QStringLiteral("runtime_error: Network failure")},
        {raised([] {
             throw std::filesystem::filesystem_error("boom", std::make_error_code(std::errc::io_error));
         }),
         Kind::storageError, QStringLiteral("filesystem_error: Storage error")},
        {runtime("No space left on device"), Kind::storageError, QStringLiteral("runtime_error: Storage error")},
        {runtime("MediaCodec init failed"), Kind::unsupportedFormat,
         QStringLiteral("runtime_error: Unsupported format/codec")},
        // A parse error that names the codec: the format row comes first.
        {parseFailure("\"codec"), Kind::unsupportedFormat,
         QStringLiteral("parse_error: Unsupported format/codec")},
        {parseFailure("{"), Kind::corruptedFile,
         QStringLiteral("parse_error: Corrupted/empty audio")},
        {runtime("Unexpected end of stream"), Kind::corruptedFile,
         QStringLiteral("runtime_error: Corrupted/empty audio")},
    };
    for (const Case& c : cases) {
        const AudioPlayerErrorInfo info = AudioPlayerErrorClassifier::classify(c.error);
        // Placed after the call so that a failure report shows the complete result of the
        // classification.
        SCOPED_TRACE(info.toString().toStdString());
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_EQ(info.technical, c.technical);
    }
}

// One text for each of the six kinds. Player Stopped matches no row and so brings up the generic
// message.
TEST(AudioPlayerErrorClassifierTest, EachKindHasItsMessage)
{
    const std::pair<const char*, QString> cases[] = {
        {"megolm", QStringLiteral("Chưa thể giải mã tin nhắn thoại này.")},
        {"failed host lookup", QStringLiteral("Không thể tải tệp âm thanh. Vui lòng kiểm tra kết nối mạng.")},
        {"read-only file system", QStringLiteral("Không thể truy cập bộ nhớ thiết bị để phát âm thanh.")},
        {"unsupported", QStringLiteral("Định dạng âm thanh không được thiết bị này hỗ trợ.")},
        {"invalid header", QStringLiteral("Tệp âm thanh bị lỗi hoặc không có dữ liệu để phát.")},
        {"Player Stopped", QStringLiteral("Không thể phát tin nhắn thoại. Vui lòng thử lại.")},
    };
    for (const auto& [text, message] : cases)
        EXPECT_EQ(AudioPlayerErrorClassifier::classify(runtime(text)).message, message) << text;
}

// Known kinds replace the text with a label, but for a generic error the text is the only clue
// left, so it must appear unchanged in technical and in toString.
TEST(AudioPlayerErrorClassifierTest, AnUnknownErrorKeepsItsTextForTheLog)
{
    const AudioPlayerErrorInfo info = AudioPlayerErrorClassifier::classify(runtime("Player Stopped Twice"));

    EXPECT_EQ(info.kind, Kind::generic);
    EXPECT_EQ(info.technical, QStringLiteral("runtime_error: Player Stopped Twice"));
    EXPECT_EQ(info.toString(),
              QStringLiteral("AudioPlayerErrorInfo(kind: AudioPlayerErrorKind.generic, message: Không thể phát tin "
                             "nhắn thoại. Vui lòng thử lại., technical: runtime_error: Player Stopped Twice)"));
}

} // namespace
} // namespace tessaly::core

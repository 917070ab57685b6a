/*
 * Exercises the media upload transport and its preflight without a network or an event loop of the
 * app's own. A fake room hands out ports whose callbacks record uploads and sent contents, and
 * tests steer it by setting its flags before a call. Data runs from a queued job through upload,
 * which yields a URL, to send, which builds the message from that URL and from what the upload
 * kept. Encrypted cases then read the recorded message as a recipient would and decrypt the
 * recorded bytes. Content building, error classification and preflight are also tested directly,
 * mostly through tables of cases.
 */
#include "core/media/media_upload_transport.h"

#include "core/utils/copy_of.h"
#include "core/utils/debug_console.h"
#include "core/utils/with_timeout.h"
#include "platform/crypto/crypto_error.h"
#include "platform/http/http_error.h"
#include "platform/matrix/matrix_error.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <QTimeZone>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using Reason = MediaUploadFailureReason;
using platform::crypto::EncryptedAttachment;
using platform::http::HttpError;
using platform::matrix::MatrixError;
using testing::awaitTask;

// Baseline job that tests copy and then change field by field. Its sizeBytes of 6 matches the
// length of both payloads used here, the fixture's bytes_ and the literal "picked", so expected
// sizes agree whichever source they come from.
MediaUploadJob::Fields imageFields()
{
    return {.id = QStringLiteral("job-1"),
            .roomId = QStringLiteral("!room:example.org"),
            .kind = MediaUploadKind::image,
            .fileName = QStringLiteral("photo.jpg"),
            .mimeType = QStringLiteral("image/jpeg"),
            .sizeBytes = 6,
            .width = 640,
            .height = 480,
            .createdAt = QDateTime(QDate(2024, 5, 1), QTime(9, 30), QTimeZone::utc())};
}

// A room that records what the transport hands it.
struct RecordingRoom {
    bool encrypted = false;
    bool encryptionReady = true;
    // Makes the port's ensureKeys throw after the call has been counted.
    bool failEnsureKeys = false;
    // Null means uploads succeed. When set, the same exception is rethrown on each upload until a
    // test clears it.
    std::exception_ptr uploadFailure;
    // The answer to each send: an id for success, or, for an unanswered send, either a null string
    // or no value at all.
    std::optional<QString> eventId = QStringLiteral("$event");
    struct Upload {
        QByteArray bytes;
        QString fileName;
        QString contentType;
    };
    // Filled before a configured failure is thrown, so a failed upload is recorded too.
    std::vector<Upload> uploads;
    std::vector<Json> sent;
    int ensureKeysCalls = 0;

    // Builds a port from the current state. The two encryption flags are copied now, while the
    // callbacks read the failure settings and eventId only when they run. The callbacks hold a
    // pointer to this room, which must therefore outlive the port.
    MediaUploadRoomPort port()
    {
        MediaUploadRoomPort port;
        port.encrypted = encrypted;
        port.encryptionReady = encryptionReady;
        port.uploadBytes = [this](QByteArray bytes, QString fileName, QString type) -> QCoro::Task<QString> {
            uploads.push_back({bytes, fileName, type});
            // Thrown inside a coroutine, so the exception travels in the task and surfaces where
            // the task is awaited, as a real failed request would.
            if (uploadFailure)
                std::rethrow_exception(uploadFailure);
            // The count already includes this upload, so the first URL ends in m1, the second in
            // m2.
            co_return QStringLiteral("mxc://example.org/m") + QString::number(uploads.size());
        };
        // The transaction id is ignored, so these tests say nothing about which one is sent.
        port.sendContent = [this](Json content, QString) -> QCoro::Task<std::optional<QString>> {
            sent.push_back(content);
            co_return copyOf(eventId);
        };
        port.ensureKeys = [this]() -> QCoro::Task<void> {
            ++ensureKeysCalls;
            if (failEnsureKeys)
                throw MatrixError::malformed("keys");
            // Keeps the body a coroutine. Without it the lambda would return no task, and the
            // throw above would escape at the call instead of at the await.
            co_return;
        };
        return port;
    }
};

// Holds one fake room per test. Googletest creates a new fixture for each test, so recordings and
// flags never carry over. Every transport made within a test shares the same room_, which lets a
// second transport stand in for the app after a restart.
class MediaUploadTransportTest : public ::testing::Test {
protected:
    // The defaults use the real attachment cipher and a preflight without an encoder, so picked
    // bytes pass through unchanged before any encryption. The returned transport refers back to
    // the fixture through its room lookup and must not outlive it.
    MediaUploadTransport transport(MediaUploadPreflight preflight = MediaUploadPreflight(),
                                   MediaUploadTransport::AttachmentEncryption encrypt = platform::crypto::encryptAttachment)
    {
        return MediaUploadTransport([this](const QString& roomId) -> std::optional<MediaUploadRoomPort> {
            if (!roomKnown_ || roomId != QStringLiteral("!room:example.org"))
                return std::nullopt;
            // A new port per lookup, so changes to room_ between calls reach a transport that
            // already exists.
            return room_.port();
        }, std::move(preflight), std::move(encrypt));
    }

    // Runs the call and returns the failure carried by its rejection. Only MediaUploadRejection is
    // caught; any other exception leaves this helper and fails the test by itself.
    static MediaUploadFailure rejectionOf(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const MediaUploadRejection& rejection) {
            return rejection.failure();
        }
        // A call that returns normally is recorded as a non-fatal failure, since a fatal assertion
        // cannot be used in a function that returns a value.
        ADD_FAILURE() << "no rejection";
        return {};
    }

    // The receiver's view: the message's file alone opens what was uploaded.
    static EncryptedAttachment receivedFrom(const Json& file, const QByteArray& ciphertext)
    {
        // The alphabet is a parameter because the message mixes two: the key is base64url, while
        // the iv and the hash use the standard alphabet.
        const auto decode = [](const Json& value, QByteArray::Base64Options alphabet) {
            return QByteArray::fromBase64(QByteArray::fromStdString(value.get<std::string>()), alphabet);
        };
        return {ciphertext, decode(file.at("key").at("k"), QByteArray::Base64UrlEncoding),
                decode(file.at("iv"), QByteArray::Base64Encoding),
                decode(file.at("hashes").at("sha256"), QByteArray::Base64Encoding)};
    }

    RecordingRoom room_;
    bool roomKnown_ = true;
    // Reports in order of arrival, so tests can check the sequence as well as the values.
    std::vector<MediaUploadProgress> progress_;
    MediaUploadProgressCallback onProgress_ = [this](const MediaUploadProgress& p) { progress_.push_back(p); };
    // Six bytes: two escapes and four characters. The second escape ends before the p, which is
    // not a hex digit.
    const QByteArray bytes_ = QByteArrayLiteral("\xff\xd8pic!");
};

TEST_F(MediaUploadTransportTest, PlainRoomUploadsTheBytesAsPickedAndSendsTheirUrl)
{
    MediaUploadTransport t = transport();
    const MediaUploadJob job = MediaUploadJob::queued(imageFields());
    const QString uri = awaitTask(t.upload(job.startUploading(), bytes_, onProgress_));
    ASSERT_EQ(room_.uploads.size(), 1u);
    EXPECT_EQ(room_.uploads[0].bytes, bytes_);
    EXPECT_EQ(room_.uploads[0].fileName, QStringLiteral("photo.jpg"));
    EXPECT_EQ(room_.uploads[0].contentType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(room_.ensureKeysCalls, 1);
    // Exactly two reports are expected, a zero one first and then 6 of 6 bytes.
    ASSERT_EQ(progress_.size(), 2u);
    EXPECT_EQ(progress_[0], MediaUploadProgress::zero());
    EXPECT_EQ(progress_[1], (MediaUploadProgress{.sentBytes = 6, .totalBytes = 6}));

    EXPECT_EQ(awaitTask(t.send(job, uri)), QStringLiteral("$event"));
    ASSERT_EQ(room_.sent.size(), 1u);
    const Json expected = Json::parse(R"({"msgtype":"m.image","body":"photo.jpg","filename":"photo.jpg",
        "url":"mxc://example.org/m1","info":{"mimetype":"image/jpeg","size":6,"w":640,"h":480}})");
    // Comparing the dumps pins the order of the keys as well as their values, because ordered_json
    // keeps insertion order.
    EXPECT_EQ(room_.sent[0].dump(), expected.dump());
}

// Neither the file name nor the type given to the server reveals the picture; both appear only in
// the message, next to the key.
TEST_F(MediaUploadTransportTest, EncryptedRoomUploadsCiphertextAsCryptAndSendsItsKeyInFile)
{
    room_.encrypted = true;
    MediaUploadTransport t = transport();
    const MediaUploadJob job = MediaUploadJob::queued(imageFields());
    const QString uri = awaitTask(t.upload(job, bytes_, onProgress_));
    ASSERT_EQ(room_.uploads.size(), 1u);
    EXPECT_EQ(room_.uploads[0].fileName, QStringLiteral("crypt"));
    EXPECT_EQ(room_.uploads[0].contentType, QStringLiteral("application/octet-stream"));
    EXPECT_NE(room_.uploads[0].bytes, bytes_);
    awaitTask(t.send(job, uri));
    const Json& content = room_.sent.at(0);
    // The URL must appear only inside file. A top-level url would present the ciphertext as a
    // plain image.
    EXPECT_FALSE(content.contains("url"));
    const Json& file = content.at("file");
    EXPECT_EQ(file.at("url"), uri.toStdString());
    EXPECT_EQ(file.at("mimetype"), "image/jpeg");
    EXPECT_EQ(file.at("v"), "v2");
    // The key is fresh for each upload, so k is copied from the message itself; the other members
    // and their order are fixed.
    EXPECT_EQ(file.at("key").dump(),
              Json({{"alg", "A256CTR"}, {"ext", true}, {"k", file.at("key").at("k")},
                    {"key_ops", {"encrypt", "decrypt"}}, {"kty", "oct"}})
                  .dump());

    // Full round trip: the key, iv and hash come from the message alone and the ciphertext from
    // the recorded upload, so a wrong encoding of any of them would show here.
    EXPECT_EQ(platform::crypto::decryptAttachment(receivedFrom(file, room_.uploads[0].bytes)), bytes_);
    // The iv is sent as unpadded base64, and the key below as unpadded base64url, which has
    // neither plus nor slash.
    EXPECT_EQ(file.at("iv").get<std::string>().find('='), std::string::npos);
    EXPECT_EQ(file.at("key").at("k").get<std::string>().find_first_of("+/="), std::string::npos);
}

// The readiness check comes before everything else: no key preparation, no progress report and no
// upload may happen first. Falling back to a plain upload would expose the file in an encrypted
// room.
TEST_F(MediaUploadTransportTest, EncryptedRoomWithoutReadyEncryptionSendsNothing)
{
    room_.encrypted = true;
    room_.encryptionReady = false;
    MediaUploadTransport t = transport();
    const MediaUploadFailure failure =
        rejectionOf([&] { awaitTask(t.upload(MediaUploadJob::queued(imageFields()), bytes_, onProgress_)); });
    EXPECT_EQ(failure, (MediaUploadFailure{Reason::encryptionFailed, std::nullopt}));
    EXPECT_TRUE(room_.uploads.empty());
    EXPECT_EQ(room_.ensureKeysCalls, 0);
    EXPECT_TRUE(progress_.empty());
}

TEST_F(MediaUploadTransportTest, AfterARestartAnEncryptedSendCannotGoOnWithoutTheKey)
{
    room_.encrypted = true;
    MediaUploadTransport t = transport();
    const MediaUploadJob job = MediaUploadJob::queued(imageFields());
    // Nothing was uploaded through this transport, so it has no key for the URL. A message without
    // the key could never be opened by its recipients, hence a rejection that asks the user to
    // pick the file again.
    const MediaUploadFailure failure = rejectionOf([&] { awaitTask(t.send(job, QStringLiteral("mxc://a/b"))); });
    EXPECT_EQ(failure.reason, Reason::sourceUnavailable);
    EXPECT_EQ(failure.message, QStringLiteral("Không gửi tiếp được tệp đã mã hoá, hãy chọn lại tệp"));
    EXPECT_TRUE(room_.sent.empty());

    // The same after dispose, which forgets what an upload kept.
    awaitTask(t.upload(job, bytes_, onProgress_));
    t.dispose();
    EXPECT_EQ(rejectionOf([&] { awaitTask(t.send(job, QStringLiteral("mxc://a/b"))); }).reason,
              Reason::sourceUnavailable);
}

// The first transport uploads and is disposed; a second one, sharing only the room and the journal
// with it, sends. The key must therefore have travelled through the journal.
TEST_F(MediaUploadTransportTest, AnEncryptedUploadLeavesItsKeySealedInTheJournalForTheSendAfterARestart)
{
    room_.encrypted = true;
    QTemporaryDir folder;
    testing::InMemorySecureStorage keys;
    MediaUploadJournal journal([&folder] { return folder.path(); }, keys);
    const QString user = QStringLiteral("@an:example.org");
    const MediaUploadJob job = MediaUploadJob::queued(imageFields());
    // The job is entered in the journal before the upload, so an entry exists for the attachment
    // that the upload keeps.
    ASSERT_EQ(awaitTask(journal.upsert(job, user)), MediaUploadJournalRejection::none);
    MediaUploadTransport killed = transport();
    killed.keepAttachmentsIn(journal, user);
    const QString uri = awaitTask(killed.upload(job, bytes_, onProgress_));
    killed.dispose();

    MediaUploadTransport restarted = transport();
    restarted.keepAttachmentsIn(journal, user);
    // The job is advanced to the sending stage with its URL, the state in which a restart would
    // find it after a finished upload.
    EXPECT_EQ(awaitTask(restarted.send(job.startUploading().startSending(uri), uri)), QStringLiteral("$event"));
    ASSERT_EQ(room_.sent.size(), 1u);
    const EncryptedAttachment received = receivedFrom(room_.sent[0].at("file"), room_.uploads.at(0).bytes);
    EXPECT_EQ(platform::crypto::decryptAttachment(received), bytes_);
    // Hidden files and subfolders are included so that no file the journal leaves in the folder is
    // skipped.
    QDirIterator files(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The key is searched for as raw bytes, the form it has after decoding from the message.
        EXPECT_FALSE(file.readAll().contains(received.key)) << file.fileName().toStdString();
    }
}

TEST_F(MediaUploadTransportTest, AnUnknownRoomIsRejectedForUploadAndSend)
{
    roomKnown_ = false;
    MediaUploadTransport t = transport();
    const MediaUploadJob job = MediaUploadJob::queued(imageFields());
    // The same failure is expected from both calls: the room is looked up again for the send, not
    // remembered from an upload.
    const MediaUploadFailure expected{Reason::serverRejected, QStringLiteral("room_unavailable")};
    EXPECT_EQ(rejectionOf([&] { awaitTask(t.upload(job, bytes_, onProgress_)); }), expected);
    EXPECT_EQ(rejectionOf([&] { awaitTask(t.send(job, QStringLiteral("mxc://a/b"))); }), expected);
}

TEST_F(MediaUploadTransportTest, FailedKeyPreparationIsLoggedAndTheUploadGoesOn)
{
    room_.failEnsureKeys = true;
    // Must exist before the upload starts, because the warning is written while the upload runs.
    DebugConsoleCapture console;
    MediaUploadTransport t = transport();
    EXPECT_NO_THROW(awaitTask(t.upload(MediaUploadJob::queued(imageFields()), bytes_, onProgress_)));
    EXPECT_EQ(room_.uploads.size(), 1u);
    EXPECT_TRUE(console.contains(QStringLiteral("⚠️ [MediaUploadTransport] Không chuẩn bị được khoá phòng: MatrixError")));
}

TEST_F(MediaUploadTransportTest, FailuresOfEncryptionUploadAndSendBecomeRejections)
{
    room_.encrypted = true;
    // The return type is spelled out because the body only throws; a deduced void would not fit
    // the cipher's signature.
    MediaUploadTransport failingCipher = transport(MediaUploadPreflight(), [](const QByteArray&) -> EncryptedAttachment {
        throw platform::crypto::CryptoError("no entropy");
    });
    const MediaUploadJob job = MediaUploadJob::queued(imageFields());
    // The failure carries the name of the exception type, not its text "no entropy".
    EXPECT_EQ(rejectionOf([&] { awaitTask(failingCipher.upload(job, bytes_, onProgress_)); }),
              (MediaUploadFailure{Reason::encryptionFailed, QStringLiteral("CryptoError")}));

    // A failed upload drops what it kept: the send cannot reuse a stale key.
    MediaUploadTransport t = transport();
    // Status 413 alone means too large, even though the error code says nothing about size.
    room_.uploadFailure = std::make_exception_ptr(MatrixError::fromResponse(413, R"({"errcode":"M_UNKNOWN"})"));
    EXPECT_EQ(rejectionOf([&] { awaitTask(t.upload(job, bytes_, onProgress_)); }),
              (MediaUploadFailure{Reason::tooLarge, QStringLiteral("M_UNKNOWN")}));
    // Encryption succeeded this time and only the upload failed, so a key did exist for a moment
    // and has to be gone by now.
    EXPECT_EQ(rejectionOf([&] { awaitTask(t.send(job, QStringLiteral("mxc://a/b"))); }).reason,
              Reason::sourceUnavailable);

    // The same transport goes on in a plain room, since the next lookup reads the changed flag.
    room_.encrypted = false;
    room_.uploadFailure = nullptr;
    // A present but null id must count as a failed send, just like the missing value tried below.
    room_.eventId = QString();
    const QString uri = awaitTask(t.upload(job, bytes_, onProgress_));
    EXPECT_EQ(rejectionOf([&] { awaitTask(t.send(job, uri)); }), (MediaUploadFailure{Reason::network, std::nullopt}));
    room_.eventId = std::nullopt;
    EXPECT_EQ(rejectionOf([&] { awaitTask(t.send(job, uri)); }).reason, Reason::network);
    // The kept metadata survived the failed sends: a retry still has it.
    room_.eventId = QStringLiteral("$later");
    EXPECT_EQ(awaitTask(t.send(job, uri)), QStringLiteral("$later"));
    EXPECT_EQ(room_.sent.back().at("info").at("size"), 6);
}

TEST(MediaUploadContentTest, BodyIsTheCaptionUnlessEmptyAndThreadsCarryAReplyFallback)
{
    struct Case {
        std::optional<QString> caption;
        std::optional<QString> threadRoot;
        const char* body;
        bool threaded;
    };
    // An empty caption or thread root counts as absent, but three spaces are a caption and are
    // kept untrimmed.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "photo.jpg", false},
        {QString(), QString(), "photo.jpg", false},
        {QStringLiteral("   "), std::nullopt, "   ", false},
        {QStringLiteral("Ảnh hôm nay"), QStringLiteral("$root"), "Ảnh hôm nay", true},
    };
    for (const Case& c : cases) {
        MediaUploadJob::Fields f = imageFields();
        f.caption = c.caption;
        f.threadRootId = c.threadRoot;
        // No attachment and no prepared metadata are passed, so the content is built as for a
        // plain room from the job's own fields.
        const Json content = MediaUploadTransport::buildContent(nullptr, MediaUploadJob::queued(f), std::nullopt,
                                                                QStringLiteral("mxc://a/b"));
        EXPECT_EQ(content.at("body"), c.body);
        EXPECT_EQ(content.contains("m.relates_to"), c.threaded);
        // The fallback reply points at the thread root itself, for clients that do not show
        // threads.
        if (c.threaded) {
            EXPECT_EQ(content.at("m.relates_to").dump(),
                      R"({"rel_type":"m.thread","event_id":"$root","is_falling_back":true,"m.in_reply_to":{"event_id":"$root"}})");
        }
    }
}

TEST(MediaUploadContentTest, EachKindHasItsMsgtypeAndInfoPrefersThePreparedMetadata)
{
    const std::pair<MediaUploadKind, const char*> kinds[] = {{MediaUploadKind::image, "m.image"},
                                                             {MediaUploadKind::video, "m.video"},
                                                             {MediaUploadKind::audio, "m.audio"},
                                                             {MediaUploadKind::file, "m.file"}};
    for (const auto& [kind, msgtype] : kinds) {
        MediaUploadJob::Fields f = imageFields();
        f.kind = kind;
        // Without dimensions, info must leave out w and h altogether instead of writing null or
        // zero.
        f.width.reset();
        f.height.reset();
        const Json content = MediaUploadTransport::buildContent(nullptr, MediaUploadJob::queued(f), std::nullopt,
                                                                QStringLiteral("mxc://a/b"));
        EXPECT_EQ(content.at("msgtype"), msgtype);
        EXPECT_EQ(content.at("info").dump(), R"({"mimetype":"image/jpeg","size":6})");
    }
    // Preference is decided per field. Prepared type, size 3 and width 10 win over the job's heic,
    // 6 and 640, while the missing height falls back to the job's 480.
    const MediaPreflightMetadata prepared{QStringLiteral("image/jpeg"), 3, 10, std::nullopt};
    MediaUploadJob::Fields f = imageFields();
    f.mimeType = QStringLiteral("image/heic");
    const Json content =
        MediaUploadTransport::buildContent(nullptr, MediaUploadJob::queued(f), prepared, QStringLiteral("mxc://a/b"));
    EXPECT_EQ(content.at("info").dump(), R"({"mimetype":"image/jpeg","size":3,"w":10,"h":480})");
    EXPECT_EQ(content.begin().key(), "msgtype");
}

// Errors from outside the server keep a short code: both kinds of timeout share one, while refused
// and cancelled connections have their own. A malformed reply counts as a network failure, but an
// invalid argument or a foreign exception stays unknown with no code.
TEST(MediaUploadClassifyTest, EachErrorGetsItsReasonAndCode)
{
    struct Case {
        std::exception_ptr error;
        MediaUploadFailure expected;
    };
    const auto server = [](int status, const char* body) {
        return std::make_exception_ptr(MatrixError::fromResponse(status, QByteArray(body)));
    };
    // Order matters in the server cases. A 415 with M_TOO_LARGE is too large, because the code is
    // weighed before that status; with M_UNKNOWN it is an unsupported type. Other statuses are
    // appended to the code, as in "M_UNKNOWN (500)", and a body that is not JSON reads as
    // M_UNKNOWN. An error built without a status gets no number. An existing rejection passes
    // through unchanged.
    const Case cases[] = {
        {std::make_exception_ptr(MediaUploadRejection(Reason::encryptionFailed, QStringLiteral("x"))),
         {Reason::encryptionFailed, QStringLiteral("x")}},
        {server(413, R"({"errcode":"M_UNKNOWN"})"), {Reason::tooLarge, QStringLiteral("M_UNKNOWN")}},
        {server(415, R"({"errcode":"M_TOO_LARGE"})"), {Reason::tooLarge, QStringLiteral("M_TOO_LARGE")}},
        {server(415, R"({"errcode":"M_UNKNOWN"})"), {Reason::unsupportedType, QStringLiteral("M_UNKNOWN")}},
        {server(500, R"({"errcode":"M_UNKNOWN"})"), {Reason::serverRejected, QStringLiteral("M_UNKNOWN (500)")}},
        {server(403, "not json"), {Reason::serverRejected, QStringLiteral("M_UNKNOWN (403)")}},
        {std::make_exception_ptr(MatrixError(MatrixError::Kind::Server, "M_LIMIT_EXCEEDED", "slow")),
         {Reason::serverRejected, QStringLiteral("M_LIMIT_EXCEEDED")}},
        {std::make_exception_ptr(HttpError(HttpError::Kind::TimedOut, "t")), {Reason::network, QStringLiteral("timeout")}},
        {std::make_exception_ptr(TimeoutError(std::chrono::milliseconds(5))), {Reason::network, QStringLiteral("timeout")}},
        {std::make_exception_ptr(HttpError(HttpError::Kind::Network, "refused")), {Reason::network, QStringLiteral("socket")}},
        {std::make_exception_ptr(HttpError(HttpError::Kind::Cancelled, "aborted")),
         {Reason::network, QStringLiteral("http_client")}},
        {std::make_exception_ptr(MatrixError::malformed("no content_uri")), {Reason::network, QStringLiteral("bad_response")}},
        {std::make_exception_ptr(std::runtime_error("other")), {Reason::unknown, std::nullopt}},
        {std::make_exception_ptr(MatrixError::invalidArgument("bad id")), {Reason::unknown, std::nullopt}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MediaUploadTransport::classify(c.error), c.expected) << c.expected.toString().toStdString();
}

struct PreflightCase {
    MediaUploadKind kind;
    const char* mime;
    MediaUploadMode mode;
    // Whether the encoder must run, exactly once, and its output replace the picked bytes.
    bool reencoded;
};

TEST(MediaUploadPreflightTest, OnlyJpegAndHeicPhotosAreReencodedUnlessOriginalIsAsked)
{
    // The type is matched without regard to case. Asking for optimization does not make a PNG
    // eligible, and a JPEG sent as a plain file keeps its bytes.
    const PreflightCase cases[] = {
        {MediaUploadKind::image, "image/jpeg", MediaUploadMode::autoOptimize, true},
        {MediaUploadKind::image, "IMAGE/JPEG", MediaUploadMode::alwaysOptimize, true},
        {MediaUploadKind::image, "image/jpg", MediaUploadMode::autoOptimize, true},
        {MediaUploadKind::image, "image/heif", MediaUploadMode::autoOptimize, true},
        {MediaUploadKind::image, "image/heic", MediaUploadMode::original, false},
        {MediaUploadKind::image, "image/png", MediaUploadMode::alwaysOptimize, false},
        {MediaUploadKind::file, "image/jpeg", MediaUploadMode::autoOptimize, false},
    };
    int calls = 0;
    // The fake encoder returns three bytes, unlike the six picked, so the resulting size shows
    // which bytes were used.
    const MediaUploadPreflight preflight([&calls](QByteArray) -> QCoro::Task<QByteArray> {
        ++calls;
        co_return QByteArrayLiteral("jpg");
    });
    for (const PreflightCase& c : cases) {
        MediaUploadJob::Fields f = imageFields();
        f.kind = c.kind;
        f.mimeType = QString::fromUtf8(c.mime);
        f.uploadMode = c.mode;
        // The counter runs across all cases, so each case checks the difference: 1 when
        // re-encoded, 0 otherwise.
        const int before = calls;
        const MediaPreflightResult result =
            awaitTask(preflight.prepare(MediaUploadJob::queued(f), QByteArrayLiteral("picked")));
        EXPECT_EQ(calls - before, c.reencoded ? 1 : 0) << c.mime;
        EXPECT_EQ(result.bytes, c.reencoded ? QByteArrayLiteral("jpg") : QByteArrayLiteral("picked"));
        // Re-encoded output is always labelled image/jpeg, even for a HEIF source or an upper-case
        // type; untouched files keep the type exactly as given.
        EXPECT_EQ(result.metadata.mimetype, c.reencoded ? QStringLiteral("image/jpeg") : QString::fromUtf8(c.mime));
        EXPECT_EQ(result.metadata.size, c.reencoded ? 3 : 6);
        // The encoder returns bytes only, so the dimensions come from the job in both cases.
        EXPECT_EQ(result.metadata.w, 640);
        EXPECT_EQ(result.metadata.h, 480);
    }
}

TEST(MediaUploadPreflightTest, AnEmptyOrFailedReencodingLeavesThePickedBytes)
{
    const MediaUploadJob job = MediaUploadJob::queued(imageFields());
    // This encoder does run, but its empty answer counts as no result. Using it would upload an
    // empty file.
    const MediaUploadPreflight empty([](QByteArray) -> QCoro::Task<QByteArray> { co_return QByteArray(); });
    EXPECT_EQ(awaitTask(empty.prepare(job, QByteArrayLiteral("picked"))).bytes, QByteArrayLiteral("picked"));
    // The desktop default has no encoder.
    const MediaPreflightResult desktop = awaitTask(MediaUploadPreflight().prepare(job, QByteArrayLiteral("picked")));
    EXPECT_EQ(desktop.bytes, QByteArrayLiteral("picked"));
    EXPECT_EQ(desktop.metadata.mimetype, QStringLiteral("image/jpeg"));
}

} // namespace
} // namespace tessaly::core

/*
 * Checks the value behaviour of a download result: equality, hash and text form. A helper builds
 * one successful result, and the tests vary copies of it to show which fields count towards
 * equality. The text forms are compared whole, so a change in wording, field order or null
 * handling shows up here.
 */
#include "core/media/media_download_error_classifier.h"
#include "core/media/media_download_result.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// Returns a fresh value on each call, so a test can alter its copy while later calls still give
// the unaltered result.
MediaDownloadResult saved()
{
    MediaDownloadResult result;
    result.path = QStringLiteral("/home/an/Downloads/a.jpg");
    result.mimeType = QStringLiteral("image/jpeg");
    result.filename = QStringLiteral("a.jpg");
    result.location = QStringLiteral("Thư mục Tải xuống");
    result.isSuccess = true;
    result.existingBytes = QByteArray("jpeg");
    return result;
}

TEST(MediaDownloadResultTest, ResultsOfOneFileAreEqualWhateverTheirBytes)
{
    MediaDownloadResult same = saved();
    // Only the bytes differ now: equality and hash have to ignore them, while hasBytes() still
    // tells the two apart.
    same.existingBytes = std::nullopt;
    EXPECT_EQ(saved(), same);
    EXPECT_EQ(qHash(saved()), qHash(same));
    EXPECT_TRUE(saved().hasBytes());
    EXPECT_FALSE(same.hasBytes());

    // Each entry alters exactly one field that equality covers. A field added to the comparison
    // needs its own entry here, or forgetting it in operator== would go unnoticed.
    const std::function<void(MediaDownloadResult&)> changes[] = {
        [](MediaDownloadResult& r) { r.path = std::nullopt; },
        [](MediaDownloadResult& r) { r.mimeType = QStringLiteral("image/png"); },
        [](MediaDownloadResult& r) { r.filename = QStringLiteral("b.jpg"); },
        [](MediaDownloadResult& r) { r.location = QString(); },
        [](MediaDownloadResult& r) { r.isSuccess = false; },
        [](MediaDownloadResult& r) { r.errorKind = MediaDownloadErrorKind::network; },
        [](MediaDownloadResult& r) { r.errorMessage = QStringLiteral("x"); },
    };
    for (const auto& change : changes) {
        MediaDownloadResult other = saved();
        change(other);
        EXPECT_FALSE(other == saved()) << other.toString().toStdString();
        // Unequal values may share a hash in general; this asks that each field also feeds qHash.
        EXPECT_NE(qHash(other), qHash(saved())) << other.toString().toStdString();
    }
}

TEST(MediaDownloadResultTest, TextFormsNameEveryFieldAndKind)
{
    EXPECT_EQ(saved().toString(),
              QStringLiteral("MediaDownloadResult(isSuccess: true, filename: a.jpg, mimeType: image/jpeg, path: "
                             "/home/an/Downloads/a.jpg, location: Thư mục Tải xuống, errorKind: null)"));
    // A default result counts as failed. Its unset optional fields print as null, whereas location
    // is a plain string and prints as nothing.
    MediaDownloadResult failed;
    failed.errorKind = MediaDownloadErrorKind::storagePermission;
    EXPECT_EQ(failed.toString(), QStringLiteral("MediaDownloadResult(isSuccess: false, filename: null, mimeType: null, "
                                                "path: null, location: , errorKind: "
                                                "MediaDownloadErrorKind.storagePermission)"));
    // An empty file name is kept as an empty pair of quotes in the sentence.
    EXPECT_EQ(MediaDownloadErrorClassifier::classify(QStringLiteral("aborted"), QString()).toString(),
              QStringLiteral("MediaDownloadErrorInfo(kind: MediaDownloadErrorKind.cancelled, message: Đã huỷ thao "
                             "tác tải tệp \"\".)"));
}

} // namespace
} // namespace tessaly::core

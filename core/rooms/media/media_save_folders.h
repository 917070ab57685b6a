#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <chrono>
#include <memory>
#include <stdexcept>

namespace tessaly::core {

// A file-system failure while saving, with the platform's error code.
class MediaSaveError : public std::runtime_error {
public:
    static constexpr const char* kPermissionDenied = "permission_denied";
    static constexpr const char* kWriteFailed = "write_failed";

    MediaSaveError(QString code, const QString& message)
        : std::runtime_error(message.toStdString()), code_(std::move(code)) {}
    const QString& code() const noexcept { return code_; }

private:
    QString code_;
};

namespace media_save_folders {

// Copies for sharing outlive the share sheet by this long at most.
inline constexpr std::chrono::hours kShareCopyLifetime{1};

// Saves into the Downloads folder (else the app's documents folder, created
// when missing) under a name not taken yet; returns the path written.
// Raises MediaSaveError.
QString saveNewFile(const QString& fileName, const QByteArray& bytes);
// The same file, opened for the caller to write. Raises MediaSaveError.
std::unique_ptr<QFile> createNewFile(const QString& fileName);
// Removes the share copies older than kShareCopyLifetime.
void removeStaleShareCopies(const QString& folder);

} // namespace media_save_folders
} // namespace tessaly::core

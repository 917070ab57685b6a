#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

// The direct download of an attachment's media URL into the Downloads folder,
// streamed to the file and capped at the homeserver's upload limit.
namespace tessaly::core::media_direct_download {

// The cap when the homeserver names no upload limit.
inline constexpr qint64 kFallbackLimitBytes = 100LL * 1024 * 1024;

// An attachment larger than the cap; nothing of it was kept.
class TooLarge : public std::runtime_error {
public:
    explicit TooLarge(qint64 limitBytes)
        : std::runtime_error("media over the download limit"), limitBytes_(limitBytes) {}
    qint64 limitBytes() const noexcept { return limitBytes_; }

private:
    qint64 limitBytes_;
};

// "m.upload.size" of a media configuration when it is a positive integer,
// else the fallback.
qint64 limitFrom(const std::optional<nlohmann::ordered_json>& mediaConfig);

// A plain GET of an http(s) URL into a new file of the Downloads folder; the
// path written. None when the answer is not 200, has no body or does not
// arrive; no file is left then. Raises MediaSaveError when the file cannot be
// made or written, TooLarge for a body over limitBytes.
QCoro::Task<std::optional<QString>> saveToDownloads(QUrl url, QString fileName, qint64 limitBytes);

} // namespace tessaly::core::media_direct_download

#pragma once

#include "core/media/media_enum_names.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QString>
#include <optional>

namespace tessaly::core {

enum class MediaDownloadErrorKind { decryptionFailed, notFound, network, storagePermission, cancelled, unknown };

template <>
struct EnumNames<MediaDownloadErrorKind> {
    static constexpr const char* type = "MediaDownloadErrorKind";
    static constexpr std::array<const char*, 6> names{"decryptionFailed", "notFound",  "network",
                                                      "storagePermission", "cancelled", "unknown"};
};

// What saving media or preparing it for sharing produced.
struct MediaDownloadResult {
    std::optional<QString> path;
    std::optional<QString> mimeType;
    std::optional<QString> filename;
    // The folder's name as the user knows it; empty for failures.
    QString location;
    bool isSuccess = false;
    std::optional<QByteArray> existingBytes;
    std::optional<MediaDownloadErrorKind> errorKind;
    std::optional<QString> errorMessage;

    bool hasBytes() const { return existingBytes && !existingBytes->isEmpty(); }
    bool hasFile() const { return path && !path->isEmpty(); }

    // The bytes do not count: two results of one file are the same result.
    bool operator==(const MediaDownloadResult& other) const;
    // "MediaDownloadResult(isSuccess: …, filename: …, …)", absent values as null.
    QString toString() const;
};

size_t qHash(const MediaDownloadResult& result, size_t seed = 0);

} // namespace tessaly::core

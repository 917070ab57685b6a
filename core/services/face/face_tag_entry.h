#pragma once

#include "core/services/compact_json.h"
#include "core/services/face/face_consent.h"
#include "core/services/face/face_templates.h"

#include <optional>
#include <vector>

namespace tessaly::core {

// A colleague as the "directory" key of the face tag entry keeps them.
StoreJson faceDirectoryEntryJson(const FaceDirectoryEntry& entry);
// None without a string "userId", a list "templates" and integer
// "published" and "expires", or when no template decodes.
std::optional<FaceDirectoryEntry> faceDirectoryEntryFromJson(const StoreJson& json);

// The user's face tag vault entry: "consent", "mine", "directory", "synced".
struct FaceTagEntry {
    StoreJson json = StoreJson::object();

    // Anything but an object reads as an empty one.
    static FaceTagEntry from(const std::optional<StoreJson>& stored);

    std::optional<FaceConsentRecord> consent() const;
    bool hasMine() const { return json.contains("mine"); }
    // The decodable own templates.
    std::vector<FaceVector> mine() const;
    // The decodable colleagues by user id.
    FaceDirectory directory() const;
    std::optional<QDateTime> synced() const;

    void setConsent(const FaceConsentRecord& record) { json["consent"] = record.toJson(); }
    // At most the first five.
    void setMine(const std::vector<FaceVector>& templates);
    void setDirectory(const FaceDirectory& directory, const QDateTime& synced);
};

} // namespace tessaly::core

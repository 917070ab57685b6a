#pragma once

#include "core/utils/compact_json.h"
#include "core/face/face_consent.h"
#include "core/face/face_templates.h"

#include <optional>
#include <vector>

namespace tessaly::core {

// A colleague as the "directory" key of the face tag entry keeps them.
StoreJson faceDirectoryEntryJson(const FaceDirectoryEntry& entry);
// None without a string "userId", a list "templates" and integer
// "published" and "expires", or when no template decodes to a unit vector.
std::optional<FaceDirectoryEntry> faceDirectoryEntryFromJson(const StoreJson& json);

// The user's face tag vault entry: "consent", "mine", "directory", "synced",
// and "withdrawal_pending" while a withdrawal has not reached the server.
struct FaceTagEntry {
    StoreJson json = StoreJson::object();

    // Anything but an object reads as an empty one.
    static FaceTagEntry from(const std::optional<StoreJson>& stored);
    // Nothing but the mark of a withdrawal made at `at`.
    static FaceTagEntry withdrawalPending(const QDateTime& at);

    std::optional<FaceConsentRecord> consent() const;
    bool hasMine() const { return json.contains("mine"); }
    // The decodable own templates.
    std::vector<FaceVector> mine() const;
    // The decodable colleagues, each under their own user id.
    FaceDirectory directory() const;
    std::optional<QDateTime> synced() const;
    // When the user withdrew, while the server side is still to be done.
    std::optional<QDateTime> pendingWithdrawal() const;

    void setConsent(const FaceConsentRecord& record) { json["consent"] = record.toJson(); }
    // At most the first five.
    void setMine(const std::vector<FaceVector>& templates);
    void setDirectory(const FaceDirectory& directory, const QDateTime& synced);
    void clearPendingWithdrawal() { json.erase("withdrawal_pending"); }

private:
    std::optional<QDateTime> timeAt(const char* key) const;
};

} // namespace tessaly::core

#pragma once

#include "core/stores/encrypted_json_vault.h"
#include "core/face/detected_face.h"
#include "core/face/face_consent.h"
#include "core/face/face_directory_backend.h"
#include "core/face/face_engine.h"
#include "core/face/face_tag_entry.h"

#include <QCoroTask>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::core {

// What the face tagging screens show of the user.
struct FaceTagState {
    FaceConsentStatus status = FaceConsentStatus::off;
    std::optional<FaceConsentRecord> consent;
    int templateCount = 0;
    // Colleagues in the cached directory that have not expired.
    int directorySize = 0;
    std::optional<QDateTime> lastSync;
};

struct FaceSuggestion {
    DetectedFace face;
    std::optional<FaceMatch> match;
};

// One user's face tagging: the consent and its lifetime, the own templates in
// the directory room, the cached colleagues' directory and the suggestions.
// All of it lives in the user's "face_tag" vault entry.
class FaceTagService {
public:
    // A backend over the signed-in client when it is this user's, else none.
    using BackendFactory = std::function<std::unique_ptr<FaceDirectoryBackend>()>;
    using Clock = std::function<QDateTime()>;

    FaceTagService(QString userId, std::shared_ptr<EncryptedJsonVault> vault, FaceEngine* engine,
                   BackendFactory backendFactory, Clock clock = [] { return QDateTime::currentDateTime(); });

    // The one "face_tag" vault of the process.
    static std::shared_ptr<EncryptedJsonVault> sharedVault();

    const QString& userId() const { return userId_; }

    QCoro::Task<FaceTagState> loadState();
    // Purges a consent lapsed 30 days ago, else syncs a live one.
    QCoro::Task<FaceTagState> maintain();
    QCoro::Task<void> sync();
    QCoro::Task<void> enable(std::vector<FaceVector> templates);
    QCoro::Task<void> renew();
    QCoro::Task<void> withdraw();
    QCoro::Task<std::vector<FaceSuggestion>> suggest(QImage image);
    // The first faces of the photo, none matched: what tagging would look
    // at, shown before the user agreed. No directory is read.
    QCoro::Task<std::vector<FaceSuggestion>> demonstrate(QImage image);
    // One template per photo, each with exactly one face.
    QCoro::Task<std::vector<FaceVector>> computeEnrollment(std::vector<QImage> photos);
    QCoro::Task<std::vector<FaceVector>> getMyTemplates();

private:
    QCoro::Task<FaceTagEntry> read();
    QCoro::Task<FaceTagEntry> update(std::function<void(FaceTagEntry&)> mutation);
    // Purges or adopts what another device of the account decided.
    QCoro::Task<FaceTagEntry> reconcile(FaceTagEntry entry);
    QCoro::Task<void> redactOwnTemplates(FaceDirectoryBackend& backend, QString roomId, std::optional<QString> keep);
    FaceTagState stateOf(const FaceTagEntry& entry) const;
    // The room's and the account data's part of a withdrawal made at `at`:
    // none when all of it reached the server, else what failed in the room
    // (empty when only the account data could not be written).
    QCoro::Task<std::optional<QString>> withdrawOnServer(FaceDirectoryBackend& backend, QDateTime at);
    QCoro::Task<void> completePendingWithdrawal(QDateTime at);

    QString userId_;
    std::shared_ptr<EncryptedJsonVault> vault_;
    FaceEngine* engine_;
    BackendFactory backendFactory_;
    Clock clock_;
};

} // namespace tessaly::core

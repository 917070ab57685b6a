// The parts of the face tag service that stay on the device: suggestions
// from the cached directory and the enrolment templates.
#include "core/face/face_directory_exception.h"
#include "core/face/face_tag_service.h"

namespace tessaly::core {

QCoro::Task<std::vector<FaceSuggestion>> FaceTagService::suggest(QImage image)
{
    const FaceTagEntry entry = co_await read();
    const QDateTime now = clock_();
    const std::optional<FaceConsentRecord> consent = entry.consent();
    // Checked before the photo is analysed. A consent that expires exactly now no longer counts.
    // No backend is needed, since matching uses only the vault entry.
    if (!consent || consent->expiresAt <= now)
        throw FaceDirectoryException(QStringLiteral("Bạn chưa bật hoặc đồng ý đã hết hạn."));

    FaceDirectory directory = entry.directory();
    // The cache may date from an old sync, so colleagues who have expired since are dropped. Only
    // this copy changes, not the vault.
    std::erase_if(directory, [&now](const auto& item) { return item.second.expires <= now; });
    // The user is recognised too.
    std::vector<FaceVector> mine = entry.mine();
    if (!mine.empty()) {
        // sync leaves the user out of the cached directory, so their entry is built here from the
        // local templates. It takes its dates from the consent and has no event id, as it does not
        // come from the room.
        directory[userId_] = FaceDirectoryEntry{.userId = userId_,
                                                .templates = std::move(mine),
                                                .published = consent->agreedAt,
                                                .expires = consent->expiresAt,
                                                .eventId = {}};
    }

    // Each analysed face gives one suggestion, in the engine's order, whatever its match turns out
    // to be.
    const std::vector<FaceEmbedding> faces = co_await engine_->analyze(std::move(image));
    std::vector<FaceSuggestion> suggestions;
    suggestions.reserve(faces.size());
    for (const FaceEmbedding& face : faces)
        suggestions.push_back({.face = face.face, .match = bestFaceMatch(face.embedding, directory)});
    co_return suggestions;
}

QCoro::Task<std::vector<FaceSuggestion>> FaceTagService::demonstrate(QImage image)
{
    // Only detection runs, without computing embeddings. The list is then cut to the first
    // kMaxAnalyzedFaces, and a shorter one stays whole.
    std::vector<DetectedFace> faces = co_await engine_->detect(std::move(image));
    if (faces.size() > kMaxAnalyzedFaces)
        faces.resize(kMaxAnalyzedFaces);
    std::vector<FaceSuggestion> suggestions;
    suggestions.reserve(faces.size());
    for (const DetectedFace& face : faces)
        suggestions.push_back({.face = face, .match = std::nullopt});
    co_return suggestions;
}

QCoro::Task<std::vector<FaceVector>> FaceTagService::computeEnrollment(std::vector<QImage> photos)
{
    std::vector<FaceVector> templates;
    // The first unsuitable photo ends the enrolment with an error, and the templates made so far
    // are discarded. On success they follow the order of the photos.
    for (std::size_t i = 0; i < photos.size(); ++i) {
        // Messages count from one: index 0 is reported as "Ảnh 1".
        const QString photo = QStringLiteral("Ảnh ") + QString::number(i + 1);
        const std::vector<DetectedFace> faces = co_await engine_->detect(photos[i]);
        if (faces.empty())
            throw FaceDirectoryException(photo + QStringLiteral(": không thấy khuôn mặt. Hãy chụp chính diện, đủ sáng."));
        if (faces.size() > 1) {
            throw FaceDirectoryException(photo + QStringLiteral(": có ") + QString::number(faces.size())
                                         + QStringLiteral(" khuôn mặt. Ảnh đăng ký chỉ được có mình bạn."));
        }
        // The checks above leave exactly one face, so front() is the face of this photo.
        FaceVector embedding = co_await engine_->embed(photos[i], faces.front());
        templates.push_back(std::move(embedding));
    }
    // Compared only once every photo has its template. Nothing is stored here; the caller hands
    // the result to enable.
    if (!faceTemplatesConsistent(templates))
        throw FaceDirectoryException(QStringLiteral("Các ảnh không giống cùng một người. Hãy dùng ảnh của chính bạn."));
    co_return templates;
}

} // namespace tessaly::core

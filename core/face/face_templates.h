#pragma once

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace tessaly::core {

// The unit-length embedding of one face, 128 values.
using FaceVector = std::vector<float>;

inline constexpr const char* kFaceTemplateEventType = "im.veska.face_template";
inline constexpr const char* kFaceWithdrawnEventType = "im.veska.face_withdrawn";
inline constexpr const char* kFaceTemplateModel = "sface_2021dec_int8";
inline constexpr int kFaceTemplateFormat = 1;
inline constexpr int kMaxFaceTemplates = 5;

// One template or withdrawal event of the directory room's timeline.
struct FaceDirectoryEvent {
    QString eventId;
    QString type;
    QString sender;
    QDateTime timestamp;
    nlohmann::ordered_json content;
    bool redacted = false;
};

// A colleague the device can recognise.
struct FaceDirectoryEntry {
    QString userId;
    std::vector<FaceVector> templates;
    QDateTime published;
    QDateTime expires;
    QString eventId;
};

using FaceDirectory = std::map<QString, FaceDirectoryEntry>;

struct FaceMatch {
    QString userId;
    double score = 0;
};

// The vector as the events carry it: Base64 of its 128 little-endian floats.
QString encodeFaceVector(const FaceVector& vector);
// None unless the value is canonical Base64 of exactly 512 bytes.
std::optional<FaceVector> decodeFaceVector(const nlohmann::ordered_json& value);
// A colleague's template: decoded, and none unless finite and of length 1 up
// to float rounding, as the recogniser writes it. Matching takes the raw dot
// product, so a longer vector would outscore every honest one.
std::optional<FaceVector> decodeFaceTemplate(const nlohmann::ordered_json& value);

// The content of a template event; only the first five vectors are kept.
nlohmann::ordered_json buildFaceTemplateContent(const QString& consentVersion, const QDateTime& created,
                                                const QDateTime& expires, const std::vector<FaceVector>& vectors);
nlohmann::ordered_json buildFaceWithdrawnContent(const QDateTime& sent);

// Each joined member's latest surviving template, when it is valid and
// unexpired; an older template never stands in for a broken or expired one.
// An entry is the sender's, whatever the content says.
FaceDirectory buildFaceDirectory(std::vector<FaceDirectoryEvent> events, const std::set<QString>& joinedMembers,
                                 const QDateTime& now);

// A member published a first surviving template after the own latest one:
// history visibility kept ours from them, so ours must go out again.
bool shouldRepublishFaceTemplate(const std::vector<FaceDirectoryEvent>& events, const QString& ownUserId);

// The products' sum over the shorter length: the cosine of unit vectors.
double faceSimilarity(const FaceVector& a, const FaceVector& b);
// Every pair of the enrolment photos is at least 0.4 alike.
bool faceTemplatesConsistent(const std::vector<FaceVector>& vectors);
// The best entry from 0.45, and clear of the second best by 0.05.
std::optional<FaceMatch> bestFaceMatch(const FaceVector& vector, const FaceDirectory& directory);

} // namespace tessaly::core

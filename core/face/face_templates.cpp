/*
 * Turns face vectors into the Base64 strings and JSON content of directory events, folds a list of
 * such events into one entry per sender, and matches a vector against those entries. Content read
 * from events goes through entryFrom and decodeFaceTemplate, which drop a wrong format, model,
 * size or vector length, so the similarity code can use plain dot products as cosines. Nothing
 * here keeps state: the caller passes in the current time and the joined members.
 */
#include "core/face/face_templates.h"

#include "core/utils/base64_text.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kFaceVectorLength = 128;
// 128 floats of 4 bytes make 512 bytes, the one decoded size that decodeFaceVector accepts.
constexpr qsizetype kFaceVectorBytes = kFaceVectorLength * sizeof(float);
// The widest time a date can denote, either side of the epoch.
constexpr qint64 kMaxEventMillis = 8'640'000'000'000'000;
// The recogniser's vectors are normalised in double and stored as float:
// their length is off by about 1e-7.
constexpr double kUnitLengthTolerance = 1e-3;

// Reads the expiry as milliseconds since the epoch; none when it is absent, not an integer or
// beyond the widest date.
std::optional<QDateTime> expiryOf(const Json& content)
{
    const auto found = content.find("expires_ts");
    if (found == content.end() || !found->is_number_integer())
        return std::nullopt;
    // Compared while still unsigned, because the conversion below would wrap: 2^64 - 1 would
    // become -1 and pass as a date just before the epoch.
    if (found->is_number_unsigned() && found->get<std::uint64_t>() > std::uint64_t(kMaxEventMillis))
        return std::nullopt;
    const qint64 millis = found->get<qint64>();
    if (millis > kMaxEventMillis || millis < -kMaxEventMillis)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(millis);
}

// Accepts lengths from 0.999 to 1.001, so an empty or all-zero vector, with length 0, is refused.
bool isUnitFaceVector(const FaceVector& vector)
{
    double squares = 0;
    for (const float value : vector) {
        if (!std::isfinite(value))
            return false;
        squares += double(value) * double(value);
    }
    return std::abs(std::sqrt(squares) - 1) <= kUnitLengthTolerance;
}

// A bad template is skipped without losing its neighbours; the entry is refused only when none is
// left. The user id comes from the event's sender and is not read from the content.
std::optional<FaceDirectoryEntry> entryFrom(const FaceDirectoryEvent& event, const QDateTime& now)
{
    const Json& content = event.content;
    // is_object() has to come first, since value() throws on other JSON types. The null default
    // makes a missing key compare unequal.
    if (!content.is_object() || content.value("v", Json()) != kFaceTemplateFormat ||
        content.value("model", Json()) != kFaceTemplateModel)
        return std::nullopt;
    const std::optional<QDateTime> expires = expiryOf(content);
    const auto templates = content.find("templates");
    if (!expires || !(*expires > now) || templates == content.end() || !templates->is_array())
        return std::nullopt;
    FaceDirectoryEntry entry{event.sender, {}, event.timestamp, *expires, event.eventId};
    // The cap counts array positions, not successful decodes: of seven elements the first five are
    // tried, and a good sixth does not replace a bad one.
    const std::size_t considered = std::min<std::size_t>(templates->size(), kMaxFaceTemplates);
    for (std::size_t index = 0; index < considered; ++index) {
        if (std::optional<FaceVector> vector = decodeFaceTemplate((*templates)[index]))
            entry.templates.push_back(std::move(*vector));
    }
    if (entry.templates.empty())
        return std::nullopt;
    return entry;
}

} // namespace

QString encodeFaceVector(const FaceVector& vector)
{
    QByteArray bytes(qsizetype(vector.size() * sizeof(float)), Qt::Uninitialized);
    // The fixed byte order makes the text independent of the host that writes it.
    for (std::size_t index = 0; index < vector.size(); ++index)
        qToLittleEndian(vector[index], bytes.data() + index * sizeof(float));
    QString text(base64Length(bytes.size()), Qt::Uninitialized);
    writeBase64(bytes, text.data());
    return text;
}

std::optional<FaceVector> decodeFaceVector(const Json& value)
{
    if (!value.is_string())
        return std::nullopt;
    QByteArray bytes;
    try {
        bytes = decodeBase64(QString::fromStdString(value.get<std::string>()));
    } catch (const std::invalid_argument&) {
        // Bad Base64 becomes none, so one malformed event does not stop the whole directory from
        // being built.
        return std::nullopt;
    }
    // The loop below reads 512 bytes without checking again, so the size has to match exactly.
    if (bytes.size() != kFaceVectorBytes)
        return std::nullopt;
    FaceVector vector(kFaceVectorLength);
    for (int index = 0; index < kFaceVectorLength; ++index)
        vector[index] = qFromLittleEndian<float>(bytes.constData() + index * sizeof(float));
    return vector;
}

// Adds the length test to decodeFaceVector, which by itself accepts 128 floats of whatever value,
// NaN included.
std::optional<FaceVector> decodeFaceTemplate(const Json& value)
{
    std::optional<FaceVector> vector = decodeFaceVector(value);
    if (!vector || !isUnitFaceVector(*vector))
        return std::nullopt;
    return vector;
}

Json buildFaceTemplateContent(const QString& consentVersion, const QDateTime& created, const QDateTime& expires,
                              const std::vector<FaceVector>& vectors)
{
    Json templates = Json::array();
    const std::size_t kept = std::min<std::size_t>(vectors.size(), kMaxFaceTemplates);
    for (std::size_t index = 0; index < kept; ++index)
        templates.push_back(encodeFaceVector(vectors[index]).toStdString());
    Json content = Json::object();
    content["v"] = kFaceTemplateFormat;
    content["model"] = kFaceTemplateModel;
    content["templates"] = std::move(templates);
    content["consent_version"] = consentVersion.toStdString();
    // Both times go out as epoch milliseconds, the unit in which expiryOf reads the expiry back.
    content["created_ts"] = created.toMSecsSinceEpoch();
    content["expires_ts"] = expires.toMSecsSinceEpoch();
    return content;
}

Json buildFaceWithdrawnContent(const QDateTime& sent)
{
    Json content = Json::object();
    content["v"] = kFaceTemplateFormat;
    content["ts"] = sent.toMSecsSinceEpoch();
    return content;
}

// Replays the events in time order with one candidate per sender: a template replaces the earlier
// one, a withdrawal erases it. A template at 10 and a withdrawal at 20 leave no entry; a further
// template at 30 brings the sender back. Content is judged only after the replay, so a broken
// latest template leaves its sender out.
FaceDirectory buildFaceDirectory(std::vector<FaceDirectoryEvent> events, const std::set<QString>& joinedMembers,
                                 const QDateTime& now)
{
    // A stable sort keeps the caller's order for equal timestamps, so the later one in the list
    // decides.
    std::stable_sort(events.begin(), events.end(),
                     [](const FaceDirectoryEvent& a, const FaceDirectoryEvent& b) { return a.timestamp < b.timestamp; });
    // The pointers lead into the sorted vector, which must not be changed or reordered from here
    // on.
    std::map<QString, const FaceDirectoryEvent*> candidates;
    for (const FaceDirectoryEvent& event : events) {
        // A redacted event has no effect at all: a redacted withdrawal erases nothing, and a
        // redacted template lets the sender's earlier one count.
        if (event.redacted)
            continue;
        if (event.type == QLatin1String(kFaceWithdrawnEventType))
            candidates.erase(event.sender);
        else if (event.type == QLatin1String(kFaceTemplateEventType))
            candidates[event.sender] = &event;
    }
    FaceDirectory directory;
    for (const auto& [sender, event] : candidates) {
        if (!joinedMembers.contains(sender))
            continue;
        if (std::optional<FaceDirectoryEntry> entry = entryFrom(*event, now))
            directory.emplace(sender, std::move(*entry));
    }
    return directory;
}

// With our latest template at 100, a sender with templates at 90 and 120 changes nothing, since
// the first was at 90; a sender whose first is at 110 gives true. Withdrawals play no part.
bool shouldRepublishFaceTemplate(const std::vector<FaceDirectoryEvent>& events, const QString& ownUserId)
{
    std::optional<QDateTime> ownLatest;
    std::map<QString, QDateTime> othersEarliest;
    for (const FaceDirectoryEvent& event : events) {
        if (event.redacted || event.type != QLatin1String(kFaceTemplateEventType))
            continue;
        if (event.sender == ownUserId) {
            if (!ownLatest || event.timestamp > *ownLatest)
                ownLatest = event.timestamp;
            continue;
        }
        // emplace leaves a time that is already there untouched, and the next step lowers it if
        // needed, so the events may come in any order.
        const auto [earliest, added] = othersEarliest.emplace(event.sender, event.timestamp);
        if (!added && event.timestamp < earliest->second)
            earliest->second = event.timestamp;
    }
    if (!ownLatest)
        return false;
    return std::any_of(othersEarliest.begin(), othersEarliest.end(),
                       [&](const auto& other) { return other.second > *ownLatest; });
}

double faceSimilarity(const FaceVector& a, const FaceVector& b)
{
    const std::size_t length = std::min(a.size(), b.size());
    double sum = 0;
    for (std::size_t index = 0; index < length; ++index)
        sum += double(a[index]) * double(b[index]);
    return sum;
}

// Compares each pair once; an empty list or a single vector has no pair and passes.
bool faceTemplatesConsistent(const std::vector<FaceVector>& vectors)
{
    for (std::size_t i = 0; i < vectors.size(); ++i) {
        for (std::size_t j = i + 1; j < vectors.size(); ++j) {
            if (faceSimilarity(vectors[i], vectors[j]) < 0.4)
                return false;
        }
    }
    return true;
}

// Scores each person by their closest template, so the runner-up is another person and several
// templates of one person do not compete. A best of 0.60 against 0.57 is refused, as 0.03 is too
// small a lead; against 0.50 it matches.
std::optional<FaceMatch> bestFaceMatch(const FaceVector& vector, const FaceDirectory& directory)
{
    double best = -1;
    double second = -1;
    const QString* bestUser = nullptr;
    for (const auto& [userId, entry] : directory) {
        double score = -1;
        for (const FaceVector& known : entry.templates)
            score = std::max(score, faceSimilarity(vector, known));
        if (score > best) {
            second = best;
            best = score;
            bestUser = &userId;
        } else if (score > second) {
            second = score;
        }
    }
    // A lone entry leaves the second score at -1 and then needs only the 0.45.
    if (!bestUser || best < 0.45 || (second >= 0 && best - second < 0.05))
        return std::nullopt;
    return FaceMatch{*bestUser, best};
}

} // namespace tessaly::core

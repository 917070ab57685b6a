/*
 * Translates between the JSON object kept in the vault and the typed consent, templates, directory
 * and times built from it. Reading is tolerant: a missing key gives an empty value or none, and a
 * damaged item is dropped without failing the rest. The setters replace only their own keys in the
 * object in memory, so the caller still has to write it to the vault. Times are stored as whole
 * milliseconds since the epoch.
 */
#include "core/face/face_tag_entry.h"

namespace tessaly::core {
namespace {

using Decoder = std::optional<FaceVector> (*)(const StoreJson&);

// Items that do not decode are skipped, so the result can be shorter than the list and positions
// need not match. The caller picks the decoder: colleagues' templates go through
// decodeFaceTemplate, the user's own through decodeFaceVector.
std::vector<FaceVector> decodedTemplates(const StoreJson& list, Decoder decode)
{
    std::vector<FaceVector> templates;
    if (!list.is_array())
        return templates;
    for (const StoreJson& text : list) {
        if (std::optional<FaceVector> vector = decode(text))
            templates.push_back(std::move(*vector));
    }
    return templates;
}

StoreJson encodedTemplates(const std::vector<FaceVector>& templates, std::size_t limit)
{
    StoreJson list = StoreJson::array();
    for (std::size_t i = 0; i < templates.size() && i < limit; ++i)
        list.push_back(encodeFaceVector(templates[i]).toStdString());
    return list;
}

} // namespace

StoreJson faceDirectoryEntryJson(const FaceDirectoryEntry& entry)
{
    // The limit passed here is the list's own size, so a colleague's templates are not cut, unlike
    // the user's own in setMine.
    return {{"userId", entry.userId.toStdString()},
            {"templates", encodedTemplates(entry.templates, entry.templates.size())},
            {"published", entry.published.toMSecsSinceEpoch()},
            {"expires", entry.expires.toMSecsSinceEpoch()},
            {"eventId", entry.eventId.toStdString()}};
}

std::optional<FaceDirectoryEntry> faceDirectoryEntryFromJson(const StoreJson& json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto user = json.find("userId");
    const auto templates = json.find("templates");
    const auto published = json.find("published");
    const auto expires = json.find("expires");
    // Types are checked before any get<>(), which throws on a mismatch. A time written as a
    // fraction, such as 1.5, is no integer and refuses the entry.
    if (user == json.end() || !user->is_string() || templates == json.end() || !templates->is_array()
        || published == json.end() || !published->is_number_integer() || expires == json.end()
        || !expires->is_number_integer())
        return std::nullopt;
    FaceDirectoryEntry entry{.userId = QString::fromStdString(user->get<std::string>()),
                             .templates = decodedTemplates(*templates, decodeFaceTemplate),
                             .published = QDateTime::fromMSecsSinceEpoch(published->get<qint64>()),
                             .expires = QDateTime::fromMSecsSinceEpoch(expires->get<qint64>()),
                             .eventId = {}};
    // One bad template does not cost the colleague: of three texts with one unreadable, two are
    // kept. Only a list with none left is refused.
    if (entry.templates.empty())
        return std::nullopt;
    // The event id is optional; without it the entry is still valid and the id stays empty.
    const auto event = json.find("eventId");
    if (event != json.end() && event->is_string())
        entry.eventId = QString::fromStdString(event->get<std::string>());
    return entry;
}

FaceTagEntry FaceTagEntry::from(const std::optional<StoreJson>& stored)
{
    return {.json = stored && stored->is_object() ? *stored : StoreJson::object()};
}

std::optional<FaceConsentRecord> FaceTagEntry::consent() const
{
    const auto found = json.find("consent");
    return found == json.end() ? std::nullopt : FaceConsentRecord::fromJson(*found);
}

std::vector<FaceVector> FaceTagEntry::mine() const
{
    const auto found = json.find("mine");
    // An entry can have the "mine" key and still give no templates here, when none decodes.
    // hasMine() looks only at the key, so the two can differ.
    return found == json.end() ? std::vector<FaceVector>() : decodedTemplates(*found, decodeFaceVector);
}

FaceDirectory FaceTagEntry::directory() const
{
    FaceDirectory directory;
    const auto found = json.find("directory");
    if (found == json.end() || !found->is_object())
        return directory;
    for (const auto& [key, value] : found->items()) {
        std::optional<FaceDirectoryEntry> entry = faceDirectoryEntryFromJson(value);
        // A match names the key: it must be the user the templates came from.
        if (entry && entry->userId == QString::fromStdString(key))
            directory.emplace(entry->userId, std::move(*entry));
    }
    return directory;
}

FaceTagEntry FaceTagEntry::withdrawalPending(const QDateTime& at)
{
    return {.json = {{"withdrawal_pending", at.toMSecsSinceEpoch()}}};
}

std::optional<QDateTime> FaceTagEntry::synced() const
{
    return timeAt("synced");
}

std::optional<QDateTime> FaceTagEntry::pendingWithdrawal() const
{
    return timeAt("withdrawal_pending");
}

std::optional<QDateTime> FaceTagEntry::timeAt(const char* key) const
{
    const auto found = json.find(key);
    if (found == json.end() || !found->is_number_integer())
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(found->get<qint64>());
}

void FaceTagEntry::setMine(const std::vector<FaceVector>& templates)
{
    json["mine"] = encodedTemplates(templates, kMaxFaceTemplates);
}

void FaceTagEntry::setDirectory(const FaceDirectory& directory, const QDateTime& synced)
{
    // Built from an empty object rather than merged, so colleagues who are no longer in the
    // directory disappear from the entry.
    StoreJson stored = StoreJson::object();
    for (const auto& [userId, entry] : directory)
        stored[userId.toStdString()] = faceDirectoryEntryJson(entry);
    json["directory"] = std::move(stored);
    json["synced"] = synced.toMSecsSinceEpoch();
}

} // namespace tessaly::core

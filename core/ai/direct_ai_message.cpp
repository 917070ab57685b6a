#include "core/ai/direct_ai_message.h"

#include <algorithm>

namespace tessaly::core {
namespace {

nlohmann::ordered_json listJson(const QStringList& list)
{
    auto json = nlohmann::ordered_json::array();
    for (const QString& item : list)
        json.push_back(item.toStdString());
    return json;
}

} // namespace

nlohmann::ordered_json DirectAIMessage::toJson() const
{
    nlohmann::ordered_json json{{"role", role.toStdString()}, {"content", content.toStdString()}};
    const std::pair<const char*, const std::optional<QStringList>*> lists[] = {
        {"images", &images}, {"attachmentNames", &attachmentNames}, {"files", &files}, {"fileNames", &fileNames}};
    for (const auto& [key, list] : lists) {
        if (*list)
            json[key] = listJson(**list);
    }
    return json;
}

bool isAudioFile(const QString& file)
{
    return file.startsWith(QLatin1String("data:audio/"));
}

bool requestHasAudio(const QList<DirectAIMessage>& messages)
{
    return std::any_of(messages.begin(), messages.end(), [](const DirectAIMessage& message) {
        return message.files && std::any_of(message.files->begin(), message.files->end(), isAudioFile);
    });
}

bool requestHasImageOrDocument(const QList<DirectAIMessage>& messages)
{
    return std::any_of(messages.begin(), messages.end(), [](const DirectAIMessage& message) {
        const bool images = message.images && !message.images->isEmpty();
        const bool documents = message.files
                               && std::any_of(message.files->begin(), message.files->end(),
                                              [](const QString& file) { return !isAudioFile(file); });
        return images || documents;
    });
}

} // namespace tessaly::core

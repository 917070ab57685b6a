/*
 * Reads the account data the Matrix client has stored locally, with fallbacks: an empty object for
 * a missing user or non-object content, a null value for a missing key, and nullopt for blank
 * text.
 */
#include "core/matrix/matrix_social_service/matrix_social_account_json.h"

#include "core/matrix/matrix_service.h"
#include "core/veska/json_fields.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"

namespace tessaly::core {

ModelJson socialAccountJson(const char* type)
{
    auto* client = MatrixService::instance().clientOrNull();
    // Without a client or a user ID the caller gets an empty object, so it can look up keys
    // without testing first.
    if (!client || !client->userId())
        return ModelJson::object();
    const auto content = client->database().accountData(type);
    return content && content->is_object() ? *content : ModelJson::object();
}

ModelJson socialAccountValue(const char* type, const char* key)
{
    const ModelJson data = socialAccountJson(type);
    const auto it = data.find(key);
    return it != data.end() ? *it : ModelJson();
}

std::optional<QString> trimmedJsonText(const ModelJson& data, std::initializer_list<std::string_view> keys)
{
    const auto text = json_fields::asText(json_fields::field(data, keys));
    return text && !text->trimmed().isEmpty() ? std::optional<QString>(text->trimmed()) : std::nullopt;
}

} // namespace tessaly::core

/*
 * Lets code outside the service read account data with plain function calls, and picks trimmed
 * texts out of JSON. Blank text and missing text look the same to callers: both give none.
 */
#include "core/social/rooms/matrix_social_account_json.h"

#include "core/social/matrix_social_service.h"
#include "core/veska/json_fields.h"

namespace tessaly::core {

ModelJson socialAccountJson(const char* type)
{
    // No signed-in user, no data and an unreadable store all end in the same empty object.
    return MatrixSocialService::instance()._readAccountData(type).value_or(ModelJson::object());
}

ModelJson socialAccountValue(const char* type, const char* key)
{
    const ModelJson data = socialAccountJson(type);
    const auto it = data.find(key);
    // A copy is returned because the data is local; a stored null cannot be told from a missing
    // key.
    return it != data.end() ? *it : ModelJson();
}

namespace {

std::optional<QString> trimmedOrNone(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty() ? std::optional<QString>(text->trimmed()) : std::nullopt;
}

} // namespace

std::optional<QString> trimmedJsonText(const ModelJson& data, std::initializer_list<std::string_view> keys)
{
    return trimmedOrNone(json_fields::asText(json_fields::field(data, keys)));
}

std::optional<QString> trimmedJsonString(const ModelJson& data, std::initializer_list<std::string_view> keys)
{
    return trimmedOrNone(json_fields::stringText(json_fields::field(data, keys)));
}

std::optional<QString> relatedEventId(const ModelJson& content)
{
    const auto relation = content.is_object() ? content.find("m.relates_to") : content.end();
    // The kind of the content is tested first, so the iterator is only followed when it came from
    // an object.
    if (!content.is_object() || relation == content.end() || !relation->is_object())
        return std::nullopt;
    return trimmedJsonText(*relation, {"event_id"});
}

} // namespace tessaly::core

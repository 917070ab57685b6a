#include "devserver/json_fields.h"

namespace tessaly::devserver {
namespace {

const Json* field(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

[[noreturn]] void wrongType(const char* key, const char* expected)
{
    badJson(std::string("'") + key + "' must be " + expected);
}

} // namespace

Json parseObjectBody(const QByteArray& body)
{
    if (body.trimmed().isEmpty())
        return Json::object();
    Json parsed = Json::parse(body.begin(), body.end(), nullptr, false);
    if (parsed.is_discarded())
        fail(400, "M_NOT_JSON", "Content not JSON.");
    if (!parsed.is_object())
        badJson("Body must be a JSON object.");
    return parsed;
}

std::optional<std::string> optString(const Json& object, const char* key)
{
    const Json* value = field(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        wrongType(key, "a string");
    return value->get<std::string>();
}

std::string requireString(const Json& object, const char* key)
{
    auto value = optString(object, key);
    if (!value)
        fail(400, "M_MISSING_PARAM", std::string("Missing '") + key + "'.");
    return *value;
}

std::optional<bool> optBool(const Json& object, const char* key)
{
    const Json* value = field(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_boolean())
        wrongType(key, "a boolean");
    return value->get<bool>();
}

std::optional<long long> optInt(const Json& object, const char* key)
{
    const Json* value = field(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number_integer())
        wrongType(key, "an integer");
    return value->get<long long>();
}

std::optional<Json> optObject(const Json& object, const char* key)
{
    const Json* value = field(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_object())
        wrongType(key, "an object");
    return *value;
}

std::vector<std::string> optStringList(const Json& object, const char* key)
{
    const Json* value = field(object, key);
    std::vector<std::string> out;
    if (!value)
        return out;
    if (!value->is_array())
        wrongType(key, "a list of strings");
    for (const Json& item : *value) {
        if (!item.is_string())
            wrongType(key, "a list of strings");
        out.push_back(item.get<std::string>());
    }
    return out;
}

bool sameJson(const Json& a, const Json& b)
{
    return nlohmann::json::parse(a.dump()) == nlohmann::json::parse(b.dump());
}

} // namespace tessaly::devserver

/*
 * Converts the translation settings between the struct, a JSON object and the stored text, and
 * holds the table of choosable languages. Reading goes from text through a non-throwing parse to
 * fromJson, which checks each member's type; whatever fails on the way ends as the defaults in
 * fromStoredText. Writing goes back through toJson and the compact serialiser.
 */
#include "features/settings/models/translation_config.h"

#include "core/utils/compact_json.h"

namespace tessaly::features::settings {
namespace {

using Json = nlohmann::ordered_json;

// False when the member is present with a value of the wrong type.
bool readBool(const Json& json, const char* key, bool& field)
{
    // An absent or null member counts as read and leaves field untouched, so the caller's default
    // survives.
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return true;
    if (!it->is_boolean())
        return false;
    field = it->get<bool>();
    return true;
}

bool readString(const Json& json, const char* key, QString& field)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return true;
    if (!it->is_string())
        return false;
    field = QString::fromStdString(it->get<std::string>());
    return true;
}

} // namespace

std::optional<TranslationConfig> TranslationConfig::fromJson(const Json& json)
{
    if (!json.is_object())
        return std::nullopt;
    TranslationConfig config;
    // The chain stops at the first member of a wrong type. By then config may be half filled,
    // which is why it is dropped below: {"autoTranslate": false, "provider": 5} yields nullopt,
    // not a record with autoTranslate off.
    const bool read = readBool(json, "autoTranslate", config.autoTranslate)
        && readBool(json, "showOriginal", config.showOriginal)
        && readBool(json, "translateIncoming", config.translateIncoming)
        && readBool(json, "translateOutgoing", config.translateOutgoing)
        && readString(json, "primaryLanguage", config.primaryLanguage)
        && readString(json, "secondaryLanguage", config.secondaryLanguage)
        && readString(json, "provider", config.provider);
    if (!read)
        return std::nullopt;
    return config;
}

Json TranslationConfig::toJson() const
{
    // The member names must stay equal to those fromJson looks up; a name changed on one side only
    // would read back as its default, without an error.
    return Json{{"autoTranslate", autoTranslate},
                {"showOriginal", showOriginal},
                {"translateIncoming", translateIncoming},
                {"translateOutgoing", translateOutgoing},
                {"primaryLanguage", primaryLanguage.toStdString()},
                {"secondaryLanguage", secondaryLanguage.toStdString()},
                {"provider", provider.toStdString()}};
}

TranslationConfig TranslationConfig::fromStoredText(const QString& text)
{
    if (text.isEmpty())
        return {};
    // With exceptions switched off, malformed text gives a discarded value. That is not an object,
    // so fromJson answers nullopt and the defaults are used.
    const Json json = Json::parse(text.toStdString(), nullptr, false);
    return fromJson(json).value_or(TranslationConfig{});
}

QString TranslationConfig::toStoredText() const
{
    return QString::fromStdString(core::compactJson(toJson()));
}

const std::vector<TranslationLanguage>& translationLanguages()
{
    using namespace Qt::StringLiterals;
    // Built at the first call and kept for the program's lifetime, so the returned reference stays
    // valid.
    static const std::vector<TranslationLanguage> languages{
        {u"vi"_s, u"Tiếng Việt"_s, u"Tiếng Việt"_s, u"🇻🇳"_s},
        {u"en"_s, u"Tiếng Anh"_s, u"English"_s, u"🇺🇸"_s},
        {u"zh"_s, u"Tiếng Trung"_s, u"中文"_s, u"🇨🇳"_s},
        {u"ja"_s, u"Tiếng Nhật"_s, u"日本語"_s, u"🇯🇵"_s},
        {u"ko"_s, u"Tiếng Hàn"_s, u"한국어"_s, u"🇰🇷"_s},
        {u"fr"_s, u"Tiếng Pháp"_s, u"Français"_s, u"🇫🇷"_s},
        {u"de"_s, u"Tiếng Đức"_s, u"Deutsch"_s, u"🇩🇪"_s},
        {u"es"_s, u"Tiếng Tây Ban Nha"_s, u"Español"_s, u"🇪🇸"_s},
        {u"ru"_s, u"Tiếng Nga"_s, u"Русский"_s, u"🇷🇺"_s},
        {u"th"_s, u"Tiếng Thái"_s, u"ไทย"_s, u"🇹🇭"_s},
        {u"km"_s, u"Tiếng Khmer"_s, u"ភាសាខ្មែរ"_s, u"🇰🇭"_s},
    };
    return languages;
}

} // namespace tessaly::features::settings

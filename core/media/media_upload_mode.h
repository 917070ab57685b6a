#pragma once

#include "core/media/media_enum_names.h"

namespace tessaly::core {

// The user's image optimisation choice for attachments.
enum class MediaUploadMode { autoOptimize, alwaysOptimize, original };

template <>
struct EnumNames<MediaUploadMode> {
    static constexpr const char* type = "MediaUploadMode";
    static constexpr std::array<const char*, 3> names{"autoOptimize", "alwaysOptimize", "original"};
};

// An unknown or missing name falls back to the default choice.
inline MediaUploadMode mediaUploadModeFromStorageValue(const std::optional<QString>& name)
{
    if (!name)
        return MediaUploadMode::autoOptimize;
    return valueNamed<MediaUploadMode>(*name).value_or(MediaUploadMode::autoOptimize);
}

} // namespace tessaly::core

#pragma once

#include <QString>
#include <optional>

namespace tessaly::platform {
class PreferencesStore;
}

namespace tessaly::core {

// The own chat wallpaper lives in a file of its own beside the preferences,
// which only name it: changing any other choice then rewrites a small file,
// not the picture.
namespace wallpaper_storage {

// The picture's file, in the preferences' folder under a name of the app's.
QString filePath(const platform::PreferencesStore& prefs);

// The picture named by the preferences, as Base64. One still kept inside the
// preferences by an earlier version moves to its file first; it stays where
// it was when the file cannot be written.
std::optional<QString> load(platform::PreferencesStore& prefs);

// Writes the picture's file, then names it; a text that is no Base64 has no
// picture to keep and is unnamed. Throws std::runtime_error when the file
// cannot be written, the preferences left as they were.
void store(platform::PreferencesStore& prefs, const QString& base64);

// Unnames the picture; its file stays until that reached the disk.
void unname(platform::PreferencesStore& prefs);

// Removes the file once the preferences on disk no longer name it.
void removeUnnamedFile(const platform::PreferencesStore& prefs);

} // namespace wallpaper_storage
} // namespace tessaly::core

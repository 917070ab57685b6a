#pragma once

#include "platform/plugins/plugin.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace tessaly::plugins {

// Holds the native plug-ins in the order the host registered them.
class PluginRegistry {
public:
    PluginRegistry();
    ~PluginRegistry();
    PluginRegistry(const PluginRegistry&) = delete;
    PluginRegistry& operator=(const PluginRegistry&) = delete;

    // A second plug-in with a key already present replaces the first in place.
    void registerPlugin(std::unique_ptr<Plugin> plugin);

    Plugin* find(const QString& key) const;
    QStringList keys() const;

    template <class T>
    T* get() const { return dynamic_cast<T*>(find(T::registrationKey())); }

    // The host's registry, for the libraries the app loads after start and
    // so cannot hand plug-ins to. None until the app installs it.
    static void install(const PluginRegistry* registry);
    template <class T>
    static T* installedPlugin() { return installed() ? installed()->get<T>() : nullptr; }

private:
    static const PluginRegistry* installed();

    std::vector<std::unique_ptr<Plugin>> plugins_;
};

} // namespace tessaly::plugins

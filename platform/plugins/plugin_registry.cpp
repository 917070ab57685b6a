#include "platform/plugins/plugin_registry.h"

#include <algorithm>

namespace tessaly::plugins {
namespace {

const PluginRegistry*& installedRegistry()
{
    static const PluginRegistry* registry = nullptr;
    return registry;
}

} // namespace

PluginRegistry::PluginRegistry() = default;
PluginRegistry::~PluginRegistry() = default;

void PluginRegistry::registerPlugin(std::unique_ptr<Plugin> plugin)
{
    if (!plugin)
        return;
    const QString key = plugin->key();
    auto same = std::find_if(plugins_.begin(), plugins_.end(),
                             [&](const auto& p) { return p->key() == key; });
    if (same != plugins_.end())
        *same = std::move(plugin);
    else
        plugins_.push_back(std::move(plugin));
}

Plugin* PluginRegistry::find(const QString& key) const
{
    for (const auto& p : plugins_)
        if (p->key() == key)
            return p.get();
    return nullptr;
}

void PluginRegistry::install(const PluginRegistry* registry)
{
    installedRegistry() = registry;
}

const PluginRegistry* PluginRegistry::installed()
{
    return installedRegistry();
}

QStringList PluginRegistry::keys() const
{
    QStringList out;
    for (const auto& p : plugins_)
        out << p->key();
    return out;
}

} // namespace tessaly::plugins

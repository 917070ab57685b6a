#pragma once

#include <QString>
#include <stdexcept>

namespace tessaly::plugins {

// A native capability that the host registers and the app looks up by key.
class Plugin {
public:
    virtual ~Plugin() = default;
    // Registration key; stable across versions, used for look-up.
    virtual QString key() const = 0;
    // False when this machine offers nothing behind the plug-in; callers take
    // their "unavailable" path instead of calling it.
    virtual bool isAvailable() const { return true; }
};

// Raised by a plug-in call that this machine cannot serve.
class PluginUnavailable : public std::runtime_error {
public:
    explicit PluginUnavailable(const QString& what)
        : std::runtime_error(what.toStdString()) {}
};

} // namespace tessaly::plugins

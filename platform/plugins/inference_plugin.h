#pragma once

#include "platform/plugins/plugin.h"

namespace tessaly::plugins {

// On-device model inference for the face engine.
class InferencePlugin : public Plugin {
public:
    static QString registrationKey() { return QStringLiteral("onnx_runtime"); }
    QString key() const override { return registrationKey(); }
    // Opens a model file and returns its session handle; raises
    // PluginUnavailable where no runtime is present.
    virtual int openSession(const QString& modelPath) = 0;
};

} // namespace tessaly::plugins

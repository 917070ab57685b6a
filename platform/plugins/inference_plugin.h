#pragma once

#include "platform/plugins/plugin.h"

#include <QString>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

namespace tessaly::plugins {

// A model that does not open, a tensor that does not fit, a run that fails.
class InferenceError : public std::runtime_error {
public:
    explicit InferenceError(const QString& what)
        : std::runtime_error(what.toStdString()) {}
};

// One output of a run: its name in the model and the tensor holding it.
struct InferenceOutput {
    QString name;
    int tensor = 0;
};

// On-device model inference for the face engine. Handles are plain numbers;
// sessions live for the process, tensors until released. Calls may come
// from any thread, one at a time; a failed call raises InferenceError (or
// PluginUnavailable where no runtime is present).
class InferencePlugin : public Plugin {
public:
    static QString registrationKey() { return QStringLiteral("onnx_runtime"); }
    QString key() const override { return registrationKey(); }
    // Opens an ONNX model file; inference uses two threads.
    virtual int openSession(const QString& modelPath) = 0;
    // A float32 tensor of `shape` holding `values` (row-major, as many as the
    // shape's product).
    virtual int createTensor(std::vector<float> values, const std::vector<std::int64_t>& shape) = 0;
    // Runs the model with each input tensor under its input name; every output
    // of the model, in the model's order, as tensors the caller releases.
    virtual std::vector<InferenceOutput> run(int session, const std::map<QString, int>& inputs) = 0;
    virtual std::vector<float> readTensor(int tensor) = 0;
    virtual void releaseTensor(int tensor) = 0;
};

} // namespace tessaly::plugins

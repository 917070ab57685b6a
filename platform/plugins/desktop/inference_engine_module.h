#pragma once

namespace tessaly::plugins {

class InferencePlugin;

// The model runtime is a module of its own, loaded when the first model is
// opened, so its libraries stay out of every start. It exports one C function
// of this type under this name; the caller owns the runtime.
using InferenceEngineEntryPoint = InferencePlugin* (*)();
inline constexpr const char* kInferenceEngineEntryPointName = "tessaly_create_inference_engine";
// Without suffix: the loader adds the platform's.
inline constexpr const char* kInferenceEngineModuleName = "tessaly_inference_engine";

} // namespace tessaly::plugins

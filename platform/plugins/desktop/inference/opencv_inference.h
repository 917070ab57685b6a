#pragma once

#include <memory>

namespace tessaly::plugins {

class InferencePlugin;

// The model runtime over OpenCV's DNN module, with two inference threads.
std::unique_ptr<InferencePlugin> createOpenCvInference();

} // namespace tessaly::plugins

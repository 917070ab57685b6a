// The entry point of the model runtime module.
#include "platform/plugins/desktop/inference/opencv_inference.h"
#include "platform/plugins/desktop/inference_engine_module.h"
#include "platform/plugins/inference_plugin.h"

#include <type_traits>

// C linkage keeps the name unmangled, so the loader can resolve it as a plain string.
extern "C" tessaly::plugins::InferencePlugin* tessaly_create_inference_engine()
{
    static_assert(std::is_same_v<decltype(&tessaly_create_inference_engine),
                                 tessaly::plugins::InferenceEngineEntryPoint>);
    // release() gives up ownership; LazyModule puts the raw pointer into its own unique_ptr.
    return tessaly::plugins::createOpenCvInference().release();
}

// The model runtime behind a plug-in that loads it when the first model is
// opened: until then no inference library is mapped into the process.
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/desktop/inference_engine_module.h"
#include "platform/plugins/desktop/lazy_module.h"
#include "platform/plugins/inference_plugin.h"

#include <QCoreApplication>
#include <QDir>
#include <mutex>

namespace tessaly::plugins {
namespace {

class InferenceOnFirstUse final : public InferencePlugin {
public:
    explicit InferenceOnFirstUse(QString modulePath) : module_(std::move(modulePath), kInferenceEngineEntryPointName) {}

    // Until the first model is opened, as far as is known.
    bool isAvailable() const override
    {
        const std::lock_guard guard(loading_);
        return !module_.failed();
    }

    int openSession(const QString& modelPath) override { return runtime().openSession(modelPath); }

    int createTensor(std::vector<float> values, const std::vector<std::int64_t>& shape) override
    {
        return runtime().createTensor(std::move(values), shape);
    }

    std::vector<InferenceOutput> run(int session, const std::map<QString, int>& inputs) override
    {
        return runtime().run(session, inputs);
    }

    std::vector<float> readTensor(int tensor) override { return runtime().readTensor(tensor); }
    void releaseTensor(int tensor) override { runtime().releaseTensor(tensor); }

private:
    InferencePlugin& runtime()
    {
        // The first callers may come from different worker threads.
        const std::lock_guard guard(loading_);
        InferencePlugin* runtime = module_.get();
        if (!runtime)
            throw PluginUnavailable(QStringLiteral("The model runtime could not be loaded: %1").arg(module_.failure()));
        return *runtime;
    }

    mutable std::mutex loading_;
    LazyModule<InferencePlugin> module_;
};

} // namespace

std::unique_ptr<InferencePlugin> createDesktopInference(const QString& modulePath)
{
    return std::make_unique<InferenceOnFirstUse>(modulePath);
}

QString desktopInferenceModulePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kInferenceEngineModuleName));
}

} // namespace tessaly::plugins

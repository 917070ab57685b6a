/*
 * Runs ONNX models through OpenCV's DNN module behind integer handles. openSession stores a
 * network and createTensor an input; run feeds stored tensors to a network by input name and
 * stores the outputs as new tensors, which readTensor copies out. Sessions and tensors draw
 * handles from one counter. One mutex guards both maps and the counter, and run holds it
 * throughout, so other calls wait for it. A tensor stays in memory until releaseTensor drops it.
 */
#include "platform/plugins/desktop/inference/opencv_inference.h"

#include "platform/plugins/inference_plugin.h"

#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>

#include <functional>
#include <mutex>
#include <numeric>

namespace tessaly::plugins {
namespace {

// OpenCV's own errors become the plug-in's.
template <class Call>
auto translated(Call&& call) -> decltype(call())
{
    // Only cv::Exception is converted; an InferenceError thrown inside the call, as by
    // tensorLocked in run, passes through unchanged.
    try {
        return call();
    } catch (const cv::Exception& error) {
        throw InferenceError(QString::fromStdString(error.what()));
    }
}

class OpenCvInference final : public InferencePlugin {
public:
    // This setting belongs to OpenCV as a whole, not to this object.
    OpenCvInference() { cv::setNumThreads(2); }

    int openSession(const QString& modelPath) override
    {
        cv::dnn::Net net = translated([&] { return cv::dnn::readNetFromONNX(modelPath.toStdString()); });
        if (net.empty())
            throw InferenceError(QStringLiteral("The model %1 holds no network").arg(modelPath));
        // Taken only after the model is parsed, so a slow load does not hold up other sessions.
        const std::lock_guard guard(mutex_);
        sessions_.emplace(nextHandle_, std::move(net));
        return nextHandle_++;
    }

    int createTensor(std::vector<float> values, const std::vector<std::int64_t>& shape) override
    {
        std::vector<int> sizes;
        for (const std::int64_t size : shape) {
            // Checked before the narrowing to int below, which could otherwise change the size.
            if (size <= 0 || size > std::numeric_limits<int>::max())
                throw InferenceError(QStringLiteral("A tensor dimension of %1 is not supported").arg(size));
            sizes.push_back(int(size));
        }
        const auto count = std::accumulate(shape.begin(), shape.end(), std::int64_t(1), std::multiplies<>());
        // Shape {1, 3, 4} needs exactly 12 values. An empty shape has the product 1 and would
        // match a single value, so it is refused separately.
        if (sizes.empty() || count != std::int64_t(values.size()))
            throw InferenceError(QStringLiteral("%1 values do not fill a tensor of %2").arg(QString::number(values.size()), QString::number(count)));
        cv::Mat tensor(int(sizes.size()), sizes.data(), CV_32F);
        std::copy(values.begin(), values.end(), tensor.ptr<float>());
        return store(std::move(tensor));
    }

    std::vector<InferenceOutput> run(int session, const std::map<QString, int>& inputs) override
    {
        const std::lock_guard guard(mutex_);
        const auto net = sessions_.find(session);
        if (net == sessions_.end())
            throw InferenceError(QStringLiteral("No model session %1").arg(session));
        std::vector<cv::Mat> values;
        const std::vector<cv::String> names = translated([&] {
            for (const auto& [name, tensor] : inputs)
                net->second.setInput(tensorLocked(tensor), name.toStdString());
            std::vector<cv::String> outputs = net->second.getUnconnectedOutLayersNames();
            net->second.forward(values, outputs);
            return outputs;
        });
        std::vector<InferenceOutput> outputs;
        // Names and blobs pair up by index.
        for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
            // The network reuses its blobs on the next run.
            tensors_.emplace(nextHandle_, values[i].clone());
            outputs.push_back({QString::fromStdString(names[i]), nextHandle_++});
        }
        return outputs;
    }

    std::vector<float> readTensor(int tensor) override
    {
        const std::lock_guard guard(mutex_);
        // A local header on the stored data: converting or cloning gives it a new buffer and
        // leaves the stored tensor as it was.
        cv::Mat values = tensorLocked(tensor);
        if (values.depth() != CV_32F)
            translated([&] { values.convertTo(values, CV_32F); });
        if (!values.isContinuous())
            values = values.clone();
        const auto* first = values.ptr<float>();
        // total() counts elements, and each element holds channels() floats.
        return {first, first + values.total() * values.channels()};
    }

    void releaseTensor(int tensor) override
    {
        const std::lock_guard guard(mutex_);
        tensors_.erase(tensor);
    }

private:
    // Takes the mutex itself, so it must not be called with the lock held; run therefore adds its
    // outputs directly.
    int store(cv::Mat tensor)
    {
        const std::lock_guard guard(mutex_);
        tensors_.emplace(nextHandle_, std::move(tensor));
        return nextHandle_++;
    }

    // The caller must hold mutex_ for as long as it uses the returned reference, since
    // releaseTensor may erase the entry.
    const cv::Mat& tensorLocked(int tensor) const
    {
        const auto found = tensors_.find(tensor);
        if (found == tensors_.end())
            throw InferenceError(QStringLiteral("No tensor %1").arg(tensor));
        return found->second;
    }

    std::mutex mutex_;
    std::map<int, cv::dnn::Net> sessions_;
    std::map<int, cv::Mat> tensors_;
    int nextHandle_ = 1;
};

} // namespace

std::unique_ptr<InferencePlugin> createOpenCvInference() { return std::make_unique<OpenCvInference>(); }

} // namespace tessaly::plugins

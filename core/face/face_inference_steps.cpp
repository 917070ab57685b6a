/*
 * Runs the three face models on a runtime and turns their raw outputs into faces, identity vectors
 * and liveness results. Each step prepares its input with the image operations, passes it through
 * runModel, which owns the tensors for the length of one run, and interprets the values read back.
 * Detection may run the model several times, once for the whole picture and again around each
 * small face. The session numbers come from the caller and are neither opened nor closed here.
 */
#include "core/face/face_inference_steps.h"

#include "core/face/face_image_ops.h"
#include "core/face/face_vector_math.h"
#include "core/face/yunet_decoding.h"
#include "platform/plugins/inference_plugin.h"

#include <algorithm>
#include <cmath>

namespace tessaly::core {
namespace {

using plugins::InferenceError;
using plugins::InferencePlugin;

// Releases every tensor it was given when it goes.
class Tensors {
public:
    explicit Tensors(InferencePlugin& runtime) : runtime_(runtime) {}
    ~Tensors()
    {
        for (const int tensor : held_)
            runtime_.releaseTensor(tensor);
    }
    // A copy would release the same tensors a second time.
    Tensors(const Tensors&) = delete;
    Tensors& operator=(const Tensors&) = delete;

    int hold(int tensor)
    {
        held_.push_back(tensor);
        return tensor;
    }

private:
    InferencePlugin& runtime_;
    std::vector<int> held_;
};

// One model output, copied out of the runtime so that it outlives its tensor.
struct NamedValues {
    QString name;
    std::vector<double> values;
};

// Runs a model on one square planar input and reads every output.
std::vector<NamedValues> runModel(InferencePlugin& runtime, int session, const QString& inputName,
                                  std::vector<float> input, int side)
{
    Tensors tensors(runtime);
    // The shape is one picture, three colour planes, then height and width, so `input` must hold 3
    // × side × side values.
    const int tensor = tensors.hold(runtime.createTensor(std::move(input), {1, 3, side, side}));
    const std::vector<plugins::InferenceOutput> outputs = runtime.run(session, {{inputName, tensor}});
    // All outputs are held before the first is read; if a read throws, the remaining ones are
    // still released.
    for (const plugins::InferenceOutput& output : outputs)
        tensors.hold(output.tensor);
    std::vector<NamedValues> read;
    for (const plugins::InferenceOutput& output : outputs) {
        const std::vector<float> values = runtime.readTensor(output.tensor);
        read.push_back({output.name, {values.begin(), values.end()}});
    }
    return read;
}

std::vector<DetectedFace> detectIn(InferencePlugin& runtime, int detector, const QImage& image,
                                   std::optional<double> scale = std::nullopt,
                                   std::optional<QRectF> region = std::nullopt)
{
    const Letterbox frame = letterboxRgba(image, scale, region);
    DetectorOutputs outputs;
    for (NamedValues& output : runModel(runtime, detector, QStringLiteral("input"), rgbaToBgrPlanar(frame.rgba),
                                        kDetectorSide))
        outputs.emplace(output.name, std::move(output.values));
    const QPointF origin = region ? region->topLeft() : QPointF();
    std::vector<DetectedFace> faces = decodeYuNet(outputs);
    // Undoes the letterbox: at scale 0.5 with a region starting at x 300, detector x 100 becomes
    // 100 / 0.5 + 300 = 500 in the picture.
    for (DetectedFace& face : faces)
        face = face.transformed(1 / frame.scale, origin.x(), origin.y());
    return faces;
}

// A closer look at a face too small for the detector's whole-image pass: the
// nearest face found in the square around it, or the face itself.
DetectedFace refined(InferencePlugin& runtime, int detector, const QImage& image, const DetectedFace& face)
{
    const double side = std::max(face.width, face.height);
    // A 40 pixel face gets a 100 pixel square. The scale 160 / 40 = 4 then draws the face 160 and
    // the square 400 pixels wide, which fits the 640 frame.
    const double extent = 2.5 * side;
    const double left = std::clamp(face.centreX() - extent / 2, 0.0, double(image.width()));
    const double top = std::clamp(face.centreY() - extent / 2, 0.0, double(image.height()));
    // Cuts the square at the picture's edge without moving it: around x 980 in a 1000 wide picture
    // it runs from 930 to 1000.
    const double right = std::min(left + extent, double(image.width()));
    const double bottom = std::min(top + extent, double(image.height()));
    // A face of zero size ends here too, before 160 / side would divide by zero.
    if (right <= left || bottom <= top)
        return face;
    const std::vector<DetectedFace> closer =
        detectIn(runtime, detector, image, 160 / side, QRectF(left, top, right - left, bottom - top));
    // The closer pass may also find neighbours, so the one whose centre lies nearest, by
    // horizontal plus vertical offset, is taken as the same face.
    const auto distance = [&face](const DetectedFace& other) {
        return std::abs(other.centreX() - face.centreX()) + std::abs(other.centreY() - face.centreY());
    };
    const auto nearest = std::min_element(closer.begin(), closer.end(),
                                          [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
    return nearest == closer.end() ? face : *nearest;
}

} // namespace

std::vector<DetectedFace> detectFaces(InferencePlugin& runtime, int detector, const QImage& image)
{
    std::vector<DetectedFace> faces = detectIn(runtime, detector, image);
    // The scale letterboxRgba chose for the whole picture. A null picture has already raised in
    // detectIn, so the divisor is not zero.
    const double factor = kDetectorSide / double(std::max(image.width(), image.height()));
    for (DetectedFace& face : faces) {
        // In a 1920×1080 picture the factor is 1/3: a 150 pixel face measures 50 and is looked at
        // again, a 200 pixel one measures about 67 and is kept.
        if (std::max(face.width, face.height) * factor < 64)
            face = refined(runtime, detector, image, face);
    }
    return faces;
}

std::vector<float> embedFace(InferencePlugin& runtime, int recognizer, const QImage& image, const DetectedFace& face)
{
    // The landmarks, not the box, decide the crop, so their order and accuracy shape the identity
    // vector.
    const QByteArray aligned = alignedFaceRgba(image, SimilarityTransform::estimate(face.landmarks));
    const std::vector<NamedValues> outputs =
        runModel(runtime, recognizer, QStringLiteral("data"), rgbaToRgbPlanar(aligned), kAlignedSide);
    if (outputs.empty())
        throw InferenceError(QStringLiteral("The recogniser gave no output"));
    const auto named = std::find_if(outputs.begin(), outputs.end(),
                                    [](const NamedValues& output) { return output.name == u"fc1"; });
    // Without an output named "fc1" the first one is used; the check above makes sure there is
    // one.
    return l2Normalize(named == outputs.end() ? outputs.front().values : named->values);
}

PadEvaluationResult evaluateFacePad(InferencePlugin& runtime, int antiSpoofing, const QImage& image,
                                    const DetectedFace& face)
{
    const std::vector<NamedValues> outputs =
        runModel(runtime, antiSpoofing, QStringLiteral("data"), miniFasNetPatchBgr(image, face), kPatchSide);
    if (outputs.empty())
        return {};
    const std::vector<double> probabilities = calculateSoftmax(outputs.front().values);
    // Guards the index below and reports too few classes as not evaluated instead of failed.
    if (probabilities.size() < 3)
        return {};
    // Only class 1 counts towards a pass: 0.7 passes and 0.69 fails, even when 0.69 is the highest
    // of the three.
    const double real = probabilities[1];
    return {real >= 0.7 ? PadStatus::passed : PadStatus::failed, real};
}

} // namespace tessaly::core

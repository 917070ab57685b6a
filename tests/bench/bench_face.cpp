// The face engine's work around inference for one 1280×720 camera frame:
// letterbox, planar conversion, detector decoding and suppression. Prints
// the median of each and of the whole over RUNS frames (100).
#include "core/face/face_image_ops.h"
#include "core/face/yunet_decoding.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <random>

namespace {

using namespace tessaly::core;

QImage cameraFrame()
{
    QImage frame(1280, 720, QImage::Format_RGB32);
    QPainter painter(&frame);
    QLinearGradient gradient(0, 0, 1280, 720);
    gradient.setColorAt(0, QColor(40, 60, 90));
    gradient.setColorAt(1, QColor(220, 180, 140));
    painter.fillRect(frame.rect(), gradient);
    painter.setBrush(QColor(230, 190, 160));
    painter.drawEllipse(QRect(520, 180, 240, 320));
    return frame;
}

// Outputs as a detector gives them: low scores almost everywhere and a few
// overlapping candidates around three faces.
DetectorOutputs detectorOutputs()
{
    // The fixed seed gives each start of the program the same numbers, so the decoder's workload
    // does not vary between measurements.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> low(0, 0.3);
    std::uniform_real_distribution<double> offset(-0.5, 0.5);
    DetectorOutputs outputs;
    for (const int stride : {8, 16, 32}) {
        // One cell per stride step over a 640×640 input: 6400 cells at stride 8, 1600 at 16 and
        // 400 at 32.
        const int cells = (640 / stride) * (640 / stride);
        std::vector<double> cls(cells), obj(cells), bbox(4 * cells), kps(10 * cells);
        for (int q = 0; q < cells; ++q) {
            cls[q] = low(random);
            obj[q] = low(random);
        }
        std::generate(bbox.begin(), bbox.end(), [&] { return offset(random); });
        std::generate(kps.begin(), kps.end(), [&] { return offset(random); });
        // The two middle indices are neighbours, so suppression has close candidates to compare.
        // At stride 8 the four are 2133, 3200, 3201 and 4266.
        for (const int face : {cells / 3, cells / 2, cells / 2 + 1, 2 * cells / 3}) {
            cls[face] = 0.95;
            obj[face] = 0.9;
        }
        const QString suffix = QString::number(stride);
        outputs.emplace(QStringLiteral("cls_") + suffix, std::move(cls));
        outputs.emplace(QStringLiteral("obj_") + suffix, std::move(obj));
        outputs.emplace(QStringLiteral("bbox_") + suffix, std::move(bbox));
        outputs.emplace(QStringLiteral("kps_") + suffix, std::move(kps));
    }
    return outputs;
}

// Sorts its own copy, so the caller's samples keep their order. The list must not be empty. With
// an even count it takes the upper middle value: of 100 samples, the 51st smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main()
{
    const int asked = qEnvironmentVariableIntValue("RUNS");
    // An unset, unreadable, zero or negative RUNS falls back to 100, which also keeps the sample
    // lists non-empty for median.
    const int runs = asked > 0 ? asked : 100;
    const QImage frame = cameraFrame();
    const DetectorOutputs outputs = detectorOutputs();
    std::vector<double> letterbox, planar, decoding, total;
    std::size_t faces = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const Letterbox boxed = letterboxRgba(frame);
        // The timer is never restarted within a frame, so each reading is cumulative and a stage
        // is the difference of two. Readings of 2.0, 3.5 and 4.0 ms give stages of 2.0, 1.5 and
        // 0.5 and a total of 4.0.
        const double boxedAt = timer.nsecsElapsed() / 1e6;
        const std::vector<float> input = rgbaToBgrPlanar(boxed.rgba);
        const double planarAt = timer.nsecsElapsed() / 1e6;
        // Decodes the outputs prepared before the loop, not anything computed from input: no
        // inference runs here.
        faces = decodeYuNet(outputs).size();
        const double decodedAt = timer.nsecsElapsed() / 1e6;
        letterbox.push_back(boxedAt);
        planar.push_back(planarAt - boxedAt);
        decoding.push_back(decodedAt - planarAt);
        total.push_back(decodedAt);
        // Read, so the conversion is not optimised away.
        if (input.size() != kDetectorInputSize)
            return 1;
    }
    std::printf("face pre- and post-processing of a 1280x720 frame, median of %d runs (%zu faces kept)\n", runs, faces);
    std::printf("  letterbox           %7.2f ms\n", median(letterbox));
    std::printf("  planar conversion   %7.2f ms\n", median(planar));
    std::printf("  decoding and NMS    %7.2f ms\n", median(decoding));
    // The median of the per-frame totals, which need not equal the sum of the three medians above.
    // The target is only printed; missing it does not change the exit code.
    std::printf("  total               %7.2f ms (target under 10 ms)\n", median(total));
    return 0;
}

// The photo editor on a 2048 × 1536 photo: one slider step re-coloured on the
// turned photo, the whole preview turned and coloured again, and the export
// to the JPEG that is sent. Targets: a median under 50 ms per slider step,
// under 1 s per export.
#include "features/ai/editor/image_render.h"
#include "features/ai/editor/preview_renderer.h"

#include "tests/support/await_task.h"

#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

using namespace tessaly::features::ai;

QImage photo()
{
    QImage image(2048, 1536, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 2048, 1536);
    gradient.setColorAt(0, QColor(200, 120, 40));
    gradient.setColorAt(1, QColor(30, 90, 210));
    painter.fillRect(image.rect(), gradient);
    return image;
}

ImageAdjustments edited()
{
    ImageAdjustments a = ImageAdjustments{}.withQuarterTurns(1);
    a.filter = ImageFilterPreset::sepia;
    a.crop = {0.1, 0.1, 0.8, 0.8};
    return a;
}

// A slider leaves the turns as they are, so the preview only colours again.
void sliderStep(benchmark::State& state)
{
    ImageAdjustments a = edited();
    PreviewRenderer preview(photo());
    preview.render(a);
    int step = 0;
    for (auto _ : state) {
        a.brightness = (step++ % 40 - 20) * 0.05;
        benchmark::DoNotOptimize(preview.render(a));
    }
}

void wholePreview(benchmark::State& state)
{
    const QImage image = photo();
    ImageAdjustments a = edited();
    int step = 0;
    for (auto _ : state) {
        a.brightness = (step++ % 40 - 20) * 0.05;
        benchmark::DoNotOptimize(orientedPreview(image, a));
    }
}

void exportJpeg(benchmark::State& state)
{
    const QImage image = photo();
    ImageAdjustments a = edited();
    a.brightness = 0.35;
    for (auto _ : state)
        benchmark::DoNotOptimize(tessaly::testing::awaitTask(renderAdjustedJpeg(image, a)));
}

} // namespace

BENCHMARK(sliderStep)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(50)->ReportAggregatesOnly(true);
BENCHMARK(wholePreview)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(50)->ReportAggregatesOnly(true);
BENCHMARK(exportJpeg)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true);

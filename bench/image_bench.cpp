// File > Image of a full-screen graph window (1920 x 1080, three panes with
// their curves): the client area captured, encoded and written as JPEG and
// as bitmap, the steps on their own, against one plain libjpeg encode of
// the same pixels in the same run; and the window's redraw.

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/QuietUi.h"
#include "engine/QNBanks.h"
#include "engine/QNInitial.h"
#include "engine/QNglobal.h"
#include "graph/Unit3.h"
#include "platform/FileReplacement.h"
#include "platform/ImageFiles.h"
#include "platform/qt/QtCanvas.h"

namespace {

using namespace qn;

constexpr int kScreenW = 1920, kScreenH = 1080;
constexpr int32_t kSamples = kSlotCapacity;

struct Window {
  Window() {
    static int argc = 1;
    static char name[] = "image_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QApplication(argc, argv);
    InstallQtTextRenderer();
    SetUi(&ui);
    char tmpl[] = "/tmp/qn-image-bench-XXXXXX";
    folder = mkdtemp(tmpl);
    SetDefaultSettings(folder + "/");
    InitGlobals();
    SlotPresent = {true, true, true};
    AllocSamplePages();
    uint32_t x = 7;
    for (int s = 0; s < kSlotCount; ++s) {
      FDRType& r = SlotRecs[s];
      r.NameIn = folder + "/ch" + std::to_string(s) + ".bin";
      std::fclose(std::fopen(r.NameIn.c_str(), "wb"));
      r.SampRate = 10;
      r.CoeffA = 1.0;
      r.CoeffB = 0.0;
      r.DataCnt = kSamples;
      r.Min = 0;
      r.Max = 65535;
      r.GrRepr = 1;
      for (int32_t i = 0; i < kSamples; ++i) {
        x = x * 1664525u + 1013904223u;
        // A slow wave with noise, white noise over the whole range, a wave:
        // panes full of detail, the hardest pictures to encode.
        const double wave = 30000 + 20000 * std::sin(i * 1e-5 * (s + 1));
        SetRawSample(i, static_cast<uint16_t>(s == 1 ? x >> 16 : wave + (x >> 20)), s);
      }
    }
    TotalDuration = 10.0 * kSamples;
    form = qobject_cast<TForm3*>(OpenGraphWindow(nullptr));
    if (!form) std::abort();
    // The offscreen screen is smaller than a real one: a full-screen window
    // by hand.
    form->setWindowState(Qt::WindowNoState);
    form->setGeometry(0, 0, kScreenW, kScreenH);
    app->processEvents();
    // The whole recording in view.
    ViewTimes[vtF1] = 0.0;
    ViewTimes[vtF2] = TotalDuration;
    form->RedrawAll();
    app->processEvents();
    file = folder + "/shot";
  }
  ~Window() {
    delete form;
    FreeSamplePages();
    std::filesystem::remove_all(folder);
  }
  QWidget* Client() const { return form->centralWidget(); }

  QApplication* app = nullptr;
  bench::QuietUi ui;
  std::string folder, file;
  TForm3* form = nullptr;
};

Window& W() {
  static Window w;
  return w;
}

void Pixels(benchmark::State& state, const QImage& image) {
  state.counters["width"] = image.width();
  state.counters["height"] = image.height();
}

// The whole window redrawn, as after a zoom: every pane, scale and axis
// drawn and put on the screen. With QT_SCALE_FACTOR=2 the same window has
// twice the pixels each way (3840 x 2160).
void BM_RedrawGraphWindow(benchmark::State& state) {
  Window& w = W();
  for (auto _ : state) {
    w.form->RedrawAll();
    w.app->processEvents();
  }
  state.counters["ratio"] = w.form->devicePixelRatio();
}
BENCHMARK(BM_RedrawGraphWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole command after the file dialog: capture, encode, write.
void BM_SaveFormImageJpeg(benchmark::State& state) {
  Window& w = W();
  for (auto _ : state)
    if (!w.form->SaveFormImage(w.file + ".jpg", 1, 90)) state.SkipWithError("not written");
  Pixels(state, w.Client()->grab().toImage());
}
BENCHMARK(BM_SaveFormImageJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveFormImageBmp(benchmark::State& state) {
  Window& w = W();
  for (auto _ : state)
    if (!w.form->SaveFormImage(w.file + ".bmp", 2, 90)) state.SkipWithError("not written");
}
BENCHMARK(BM_SaveFormImageBmp)->Unit(benchmark::kMillisecond)->UseRealTime();

// The steps one by one. The toolkit's own grab gives a pixmap with alpha,
// which has to be converted to the encoders' 32-bit rows: the window draws
// into such rows instead.
void BM_GrabAsRgb32(benchmark::State& state) {
  Window& w = W();
  for (auto _ : state)
    benchmark::DoNotOptimize(w.Client()->grab().toImage().convertToFormat(QImage::Format_RGB32));
}
BENCHMARK(BM_GrabAsRgb32)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderIntoRgb32(benchmark::State& state) {
  Window& w = W();
  for (auto _ : state) {
    QImage image(w.Client()->size(), QImage::Format_RGB32);
    w.Client()->render(&image);
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_RenderIntoRgb32)->Unit(benchmark::kMillisecond)->UseRealTime();

QImage Shot() { return W().Client()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

void BM_EncodeJpeg(benchmark::State& state) {
  const QImage image = Shot();
  std::string error;
  for (auto _ : state)
    benchmark::DoNotOptimize(EncodeJpeg(reinterpret_cast<const uint32_t*>(image.constBits()), image.width(),
                                        image.height(), static_cast<int>(image.bytesPerLine() / 4), 90,
                                        error));
}
BENCHMARK(BM_EncodeJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodeBmp(benchmark::State& state) {
  const QImage image = Shot();
  for (auto _ : state)
    benchmark::DoNotOptimize(EncodeBmp(reinterpret_cast<const uint32_t*>(image.constBits()), image.width(),
                                       image.height(), static_cast<int>(image.bytesPerLine() / 4)));
}
BENCHMARK(BM_EncodeBmp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteBmpBytes(benchmark::State& state) {
  const QImage image = Shot();
  const std::string bytes = EncodeBmp(reinterpret_cast<const uint32_t*>(image.constBits()), image.width(),
                                      image.height(), static_cast<int>(image.bytesPerLine() / 4));
  for (auto _ : state)
    if (ReplaceFile(W().file + ".bmp", bytes, NewFileMode())) state.SkipWithError("not written");
}
BENCHMARK(BM_WriteBmpBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: libjpeg fed the window's 32-bit rows as they lie, quality
// 90, into memory.
void BM_PlainLibjpegEncode(benchmark::State& state) {
  const QImage image = Shot();
  for (auto _ : state) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width());
    cinfo.image_height = static_cast<JDIMENSION>(image.height());
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
      JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(static_cast<int>(cinfo.next_scanline)));
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    benchmark::DoNotOptimize(size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
  }
}
BENCHMARK(BM_PlainLibjpegEncode)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

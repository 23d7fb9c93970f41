#pragma once
// An image of the graph window: a canvas, the crosslines last drawn on it,
// and a way to show it on screen. The window's widgets display these; the
// drawing library and the redraw routines see only this, so they run
// without a window in the tests.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Canvas.h"

namespace qn {

struct TChanImage {
  std::string name;
  Canvas canvas;
  int32_t LastCrossX = 0;
  int32_t LastCrossY = 0;
  // Puts the canvas on screen at once; empty without a window.
  std::function<void()> repaint;

  int Width() const { return canvas.Width(); }
  int Height() const { return canvas.Height(); }
  void Repaint() {
    if (repaint) repaint();
  }
  // The border's width in the canvas's pixels: one logical pixel.
  int Border() const { return canvas.Scaled(1); }
  // The start of every image: white with a black border one logical pixel
  // wide, as nested rings of one pixel.
  void WhiteWithBorder() {
    canvas.pen = Pen{};
    canvas.brush = Brush{};
    const int w = canvas.Width(), h = canvas.Height();
    canvas.Rectangle(0, 0, w, h);
    canvas.brush.clear = true;
    for (int k = 1; k < Border(); ++k) canvas.Rectangle(k, k, w - k, h - k);
    canvas.brush = Brush{};
  }
  // Clearing fills only the inside.
  void ClearInside() {
    canvas.brush = Brush{};
    const int b = Border();
    canvas.FillRect(b, b, canvas.Width() - b, canvas.Height() - b);
  }
};

// Where ChanImages keeps each image: a slot's pane at kPaneImage + slot,
// its y scale at kScaleImage + slot, then the time axis.
constexpr int kPaneImage = 0;
constexpr int kScaleImage = 3;
constexpr int kTimeAxisImage = 6;
constexpr int kChanImageCount = 7;

// Null where not shown.
extern std::array<TChanImage*, kChanImageCount> ChanImages;
extern TChanImage* TotalImage;
extern TChanImage* TotalimgTimeScale;

}  // namespace qn

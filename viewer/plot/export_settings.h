// What printing and the pictures keep for the run: the page margins and
// print options, and the options of bitmap pictures and screen captures
// (the metafile options are settings of the configuration file).
#pragma once

namespace qv::viewer {

struct PrintSettings {
  // The default printer was taken (the first Print or Printer Setup).
  bool defaultsTaken = false;
  // The paper orientation of the print set-up: 1 portrait, 2 landscape.
  int orientation = 2;
  // Fractions of the page width (left, right) and height (top, bottom).
  double marginLeft = 0.05, marginRight = 0.02, marginTop = 0.05, marginBottom = 0.05;
  // The margins came from the page set-up: printing keeps them until the
  // paper orientation changes.
  bool marginsSetByUser = false;
  bool doublePenWidth = false;
};

struct BitmapPictureOptions {
  int width = 1600;
  int height = 1200;
  bool monochrome = false;
  int type = 0;  // 0 RGB, 1 RLE8, 2 RLE4, 3 OS/2 (qv::DibType)
  int bits = 4;  // 1, 4, 8 or 24
};

enum CaptureArea : int { kCapturePlotArea = 0, kCaptureMainWindow = 1, kCaptureFullScreen = 2 };

struct ScreenCaptureOptions {
  int area = kCapturePlotArea;
  int type = 0;
  int bits = 4;
};

}  // namespace qv::viewer

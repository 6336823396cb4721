#pragma once

// A pixel rectangle given by its edges. Whether Right and Bottom belong to the
// rectangle depends on the operation that takes it (see TCanvas).
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  friend bool operator==(const TRect&, const TRect&) = default;
};

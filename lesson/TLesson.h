#pragma once

#include <optional>
#include <string>

#include "sim/TSettings.h"

// Play speeds in samples per second (0: as fast as drawing allows), the one
// at the start, and the zoom steps in percent: the choices the Speed menu and
// the View menu offer, which a lesson may hold.
inline constexpr int LessonPlaySpeeds[] = {1, 5, 20, 100, 0};
inline constexpr int LessonStartSpeed = 20;
inline constexpr int LessonZoomSteps[] = {100, 125, 150, 200, 300};

// What the View menu shows over the histograms.
struct TLessonView {
  bool Statistics = true;
  bool TheoryCurve = false;
  bool PopulationCurve = false;
  int ZoomPercent = 100;  // one of LessonZoomSteps
};

// A run as a teacher hands it on: the settings (kind, every parameter slot,
// From Data's population, observations, bins, samples, seed), the sample
// shown, the Play speed and the view. Every member starts at the program's start value.
struct TLesson {
  // Settings.Seed empty: the run starts from the clock.
  TRunSettings Settings = StartSettings();
  // The sample shown, 1 .. Settings.Samples; empty: the last sample.
  std::optional<int> Iteration;
  int Speed = LessonStartSpeed;  // one of LessonPlaySpeeds
  TLessonView View;

  // The sample shown: Iteration, or Settings.Samples without one.
  int ShownIteration() const { return Iteration.value_or(Settings.Samples); }

  // The settings the window starts with: uniform, the fields' start values
  // (StartParams), 10 observations and bins, MaxIterations samples, no seed.
  static TRunSettings StartSettings();
};

// The slot of `kind` whose key (ParamKey, exact case) is `key`, or nothing.
std::optional<int> SlotOfKey(TDistType kind, const std::string& key);

// Why `key` names no parameter of `kind` ("The normal distribution has no
// parameter "p"; its parameters are mu and sigma^2."); empty when it does.
// From Data has no parameters: its words say where its values come from.
std::string ParamKeyProblem(TDistType kind, const std::string& key);

// Why `name` names no kind ("There is no distribution "gamma"; ..."), for a
// name that DistKindNamed does not know.
std::string UnknownKindText(const std::string& name);

// Why `key` names no statistic ("There is no statistic "mode"; ..."), for a
// key that StatisticNamed does not know.
std::string UnknownStatisticText(const std::string& key);

// The words for a sample to show outside 1 .. samples.
std::string IterationRangeText(int samples);
// The words for a speed outside LessonPlaySpeeds and a zoom outside LessonZoomSteps.
std::string SpeedRangeText();
std::string ZoomRangeText();

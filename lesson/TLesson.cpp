/*
 * Looks up a distribution's parameter keys and words the messages that refuse a lesson's values.
 * The messages list the choices from the same tables that hold the accepted names, speeds and zoom
 * steps, so a new entry shows up in its message by itself. Text that comes from a lesson passes
 * through ShownText before it is quoted.
 */
#include "lesson/TLesson.h"

#include <iterator>
#include <vector>

#include "platform/ShownText.h"
#include "platform/TextConv.h"
#include "prob/statistics/StatisticTable.h"
#include "sim/TRunExport.h"

namespace {

// "x, y or z" (or with another last joint) from a list of words.
template <typename TList, typename TWord>
std::string WordList(const TList& list, TWord word, const char* last = " or ") {
  std::string text;
  const auto count = std::size(list);
  for (size_t i = 0; i < count; ++i) {
    // A single word gets no joint, and two get only the last one: "x or y".
    if (i > 0) text += i + 1 == count ? last : ", ";
    text += word(list[i]);
  }
  return text;
}

}  // namespace

TRunSettings TLesson::StartSettings() {
  TRunSettings settings;
  settings.Params = StartParams;
  return settings;
}

// Only slots in the kind's ParamSet count, so a key that belongs to another distribution gives
// nullopt. The comparison is exact, including case.
std::optional<int> SlotOfKey(TDistType kind, const std::string& key) {
  TProbDist dist;
  dist.SetDistType(kind);
  for (int slot : ParamSlots)
    if (UsesSlot(dist.ParamSet, slot) && ParamKey(slot) == key) return slot;
  return std::nullopt;
}

std::string ParamKeyProblem(TDistType kind, const std::string& key) {
  TProbDist dist;
  dist.SetDistType(kind);
  if (SlotOfKey(kind, key)) return {};
  std::vector<std::string> keys;
  for (int s : ParamSlots)
    if (UsesSlot(dist.ParamSet, s)) keys.push_back(ParamKey(s));
  const std::string head =
      std::string("The ") + DistNames[kind] + " distribution has no parameter \"" + ShownText(key) + "\"; ";
  // A kind without parameters has nothing to list, so it gets its own ending.
  if (keys.empty()) return head + "it takes its values from the population.";
  const bool several = keys.size() > 1;
  return head + "its parameter" + (several ? "s are " : " is ") +
         WordList(keys, [](const std::string& k) { return k; }, " and ") + ".";
}

std::string UnknownKindText(const std::string& name) {
  return "There is no distribution \"" + ShownText(name) + "\"; choose " +
         WordList(DistNames, [](const char* n) { return std::string(n); }) + ".";
}

std::string UnknownStatisticText(const std::string& key) {
  return "There is no statistic \"" + ShownText(key) + "\"; choose " +
         WordList(StatisticKeys, [](const char* k) { return std::string(k); }) + ".";
}

// The upper end is the lesson's own sample count, not a fixed limit.
std::string IterationRangeText(int samples) {
  return "Iteration must be a whole number between 1 and " + IntToStr(samples) + ".";
}

std::string SpeedRangeText() {
  return "Speed must be " + WordList(LessonPlaySpeeds, [](int s) { return IntToStr(s); }) +
         " samples per second (0: Fastest).";
}

std::string ZoomRangeText() {
  return "Zoom must be " + WordList(LessonZoomSteps, [](int z) { return IntToStr(z); }) + " percent.";
}

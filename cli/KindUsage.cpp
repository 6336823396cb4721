#include "cli/KindUsage.h"

#include <vector>

namespace {

// Where the entries start, how wide the left column is, and the least space
// that keeps an entry apart from its neighbour on the right.
constexpr size_t Indent = 27;
constexpr size_t ColumnWidth = 24;
constexpr size_t ColumnGap = 2;

std::string Entry(const TKindRow& kind) {
  std::string entry = kind.Name;
  const char* joint = " ";
  for (const TKindParam& p : kind.Params) {
    if (p.Slot == 0) continue;
    entry += joint;
    entry += p.Key;
    joint = ", ";
  }
  if (entry == kind.Name) entry += std::string(" (") + kind.ListText + ")";
  return entry;
}

}  // namespace

std::string KindUsageLines(std::span<const TKindRow> kinds) {
  std::vector<std::string> columned;
  std::string below;
  for (const TKindRow& kind : kinds) {
    std::string entry = Entry(kind);
    if (entry.size() + ColumnGap <= ColumnWidth)
      columned.push_back(std::move(entry));
    else
      below += std::string(Indent, ' ') + entry + '\n';
  }
  std::string lines;
  for (size_t i = 0; i < columned.size(); i += 2) {
    lines += std::string(Indent, ' ') + columned[i];
    if (i + 1 < columned.size()) lines += std::string(ColumnWidth - columned[i].size(), ' ') + columned[i + 1];
    lines += '\n';
  }
  return lines + below;
}

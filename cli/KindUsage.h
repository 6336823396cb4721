#pragma once

#include <span>
#include <string>

#include "prob/kinds/TKindRow.h"

// The usage text's lines under --distribution: each kind by its command-line
// name and its parameters' keys in the settings' order ("binomial n, p"), a
// kind without parameters with its list entry ("data (From Data)"). They
// stand two to a line in columns from the 28th; a kind too long for a column
// takes a line of its own below them. Every line ends in '\n'.
std::string KindUsageLines(std::span<const TKindRow> kinds);

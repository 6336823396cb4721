// Prints the data lines Copy Data should give for a uniform(0, 1) run: from
// `seed`, `iterations` rows of `observations` values drawn one Sample at a
// time, each line "k<TAB>mean<TAB>x1<TAB>...", numbers in shortest form.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/TextConv.h"
#include "prob/TProbDistDef.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s SEED OBSERVATIONS ITERATIONS\n", argv[0]);
    return 2;
  }
  uint32_t stream = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
  const int m = std::atoi(argv[2]), iterations = std::atoi(argv[3]);
  TProbDist uniform;
  for (int k = 1; k <= iterations; ++k) {
    std::vector<double> row(m);
    double sum = 0.0;
    for (double& x : row) {
      x = uniform.Sample(stream);
      sum = static_cast<double>(static_cast<long double>(sum) + x);
    }
    std::string line = std::to_string(k) + "\t" + FloatToStrShortest(sum / m, '.');
    for (double x : row) line += "\t" + FloatToStrShortest(x, '.');
    std::puts(line.c_str());
  }
  return 0;
}

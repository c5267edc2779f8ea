// soak [--frames N] [--seed S] [--data DIR] [--report N]: runs the soak and prints its figures;
// exit status 1 when a check failed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/soak/Soak.h"

int main(int argc, char** argv) {
  TSoakOptions options;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--frames") options.Frames = std::atol(value);
    else if (flag == "--seed") options.Seed = std::strtoull(value, nullptr, 10);
    else if (flag == "--data") options.DataDir = value;
    else if (flag == "--report") options.ReportEvery = std::atol(value);
    else {
      std::fprintf(stderr, "usage: soak [--frames N] [--seed S] [--data DIR] [--report N]\n");
      return 2;
    }
  }
  auto start = std::chrono::steady_clock::now();
  TSoakResult result = RunSoak(options);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fputs(DescribeSoak(options, result, seconds).c_str(), stdout);
  return result.Fault.empty() ? 0 : 1;
}

// soak [--frames N] [--seed S] [--data DIR] [--report N]: runs the soak and prints its figures;
// exit status 1 when a check failed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/soak/Soak.h"

namespace {

constexpr const char* Usage = "usage: soak [--frames N] [--seed S] [--data DIR] [--report N]\n";

// A whole decimal number, or nothing.
bool Whole(const char* text, unsigned long long& value) {
  if (*text == '\0' || std::strspn(text, "0123456789") != std::strlen(text) || std::strlen(text) > 18) return false;
  value = std::strtoull(text, nullptr, 10);
  return true;
}

// Reads the options; on a bad one names it and returns false.
bool ParseOptions(int argc, char** argv, TSoakOptions& options) {
  for (int i = 1; i < argc; i += 2) {
    std::string flag = argv[i];
    bool known = flag == "--frames" || flag == "--seed" || flag == "--data" || flag == "--report";
    if (!known) {
      std::fprintf(stderr, "soak: unknown option \"%s\"\n%s", flag.c_str(), Usage);
      return false;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "soak: option %s needs a value\n%s", flag.c_str(), Usage);
      return false;
    }
    const char* value = argv[i + 1];
    unsigned long long number = 0;
    if (flag == "--data") {
      options.DataDir = value;
    } else if (!Whole(value, number)) {
      std::fprintf(stderr, "soak: %s must be a whole number, not \"%s\"\n%s", flag.c_str(), value, Usage);
      return false;
    } else if (flag == "--frames") {
      options.Frames = static_cast<long>(number);
    } else if (flag == "--seed") {
      options.Seed = number;
    } else {
      options.ReportEvery = static_cast<long>(number);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  TSoakOptions options;
  if (!ParseOptions(argc, argv, options)) return 2;
  auto start = std::chrono::steady_clock::now();
  TSoakResult result = RunSoak(options);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fputs(DescribeSoak(options, result, seconds).c_str(), stdout);
  return result.Fault.empty() ? 0 : 1;
}

// Runs a fuzz target over saved inputs without the fuzzing engine: every file named on the command
// line, and every file in every folder named there. The build without the engine uses this to keep
// each target's corpus (seeds and the inputs of fixed findings) as a regression test.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
// Present when a sanitizer runtime is linked in: it then reports and exits without a signal.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {
// The line naming the input being run, ready for a signal handler to write as it is.
char FailingLine[4096] = "";
volatile sig_atomic_t Said = 0;

void SayWhichInput() {
  if (Said) return;  // a sanitizer's report may end in an abort as well
  Said = 1;
  ssize_t written = write(STDERR_FILENO, FailingLine, std::strlen(FailingLine));
  static_cast<void>(written);
}

// A failed check aborts and a fault raises a signal: name the input, then die of the signal as before.
void OnFatalSignal(int number) {
  SayWhichInput();
  signal(number, SIG_DFL);
  raise(number);
}

void NameTheInputOnFailure() {
  for (int number : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) signal(number, OnFatalSignal);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(SayWhichInput);
}

void SetFailingInput(const std::filesystem::path& path) {
  std::snprintf(FailingLine, sizeof FailingLine, "replay failed on the input %s\n", path.c_str());
}

std::vector<std::filesystem::path> Inputs(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path path(argv[i]);
    if (std::filesystem::is_directory(path)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      inputs.insert(inputs.end(), files.begin(), files.end());
    } else {
      inputs.push_back(path);
    }
  }
  return inputs;
}
}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<std::filesystem::path> inputs = Inputs(argc, argv);
  if (inputs.empty()) {
    std::fprintf(stderr, "usage: %s FILE-OR-FOLDER...\n", argv[0]);
    return 2;
  }
  NameTheInputOnFailure();
  for (const auto& path : inputs) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
      return 1;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    SetFailingInput(path);
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
  std::printf("%zu inputs ran clean\n", inputs.size());
  return 0;
}

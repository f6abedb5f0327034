// Random program sessions on the headless device, each from the title to its end: the menu, the
// forms of both supplies with plausible, implausible and malformed entries, the editing keys,
// M back to the menu, result screens, Ctrl+C now and then. Every session must end as a session
// can (the user quit, the keys ran out, Ctrl+C) without an exception or a sanitizer report.
//
//   session_soak SESSIONS SEED DATA_DIR
//
// Prints "soak: N sessions" with how they ended; a failing session's key file goes to stderr, so
// that `quillden --headless --keys FILE` replays it.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "devices/headless/headless_device.h"

namespace {

using Random = std::mt19937_64;

int Uniform(Random& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

bool Chance(Random& random, double p) {
  return std::bernoulli_distribution(p)(random);
}

// A number as a person might type it: plain, with a fraction, with an exponent, negative, huge.
std::string NumberText(Random& random) {
  static const char* const kSpecial[] = {"0",     "-1", "1E39", "1E400",   "&HFF", "&O17",
                                         "1e-45", ".5", "1D3",  "2.2E-12", "-0",   "99999999"};
  if (Chance(random, 0.15)) return kSpecial[Uniform(random, 0, std::size(kSpecial) - 1)];
  const double magnitude = std::pow(10.0, Uniform(random, -3, 7));
  const double value = magnitude * Uniform(random, 1, 999) / 100.0;
  char text[32];
  std::snprintf(text, sizeof text, Chance(random, 0.2) ? "%g" : "%.6g", value);
  return text;
}

// Text that is no number, or the odd form of one.
std::string JunkText(Random& random) {
  static const char* const kJunk[] = {"abc", "1,2", "\"12\"", "  7  ", "1 2",  "--5", "+",
                                      ".",   "E5",  "&H",     "m",     "Main", "{{",  "12x"};
  return kJunk[Uniform(random, 0, std::size(kJunk) - 1)];
}

const char* const kEditingKeys[] = {"{Left}", "{Right}", "{Home}", "{End}", "{Ins}",
                                    "{Del}",  "{BS}",    "{Esc}",  "{Up}",  "{Down}"};

// One line as typed: mostly a number, sometimes junk, M, nothing; editing keys mixed in.
std::string Line(Random& random) {
  std::string line;
  const int kind = Uniform(random, 0, 99);
  if (kind < 70) {
    line = NumberText(random);
  } else if (kind < 80) {
    line = JunkText(random);
  } else if (kind < 85) {
    line = Chance(random, 0.5) ? "M" : "m";
  } else if (kind < 87) {
    line = std::string(static_cast<std::size_t>(Uniform(random, 200, 300)), '9');
  }
  // Not inside a "{{", which would then no longer be one.
  if (line.find('{') == std::string::npos && Chance(random, 0.15)) {
    const auto at = static_cast<std::size_t>(Uniform(random, 0, static_cast<int>(line.size())));
    line.insert(at, kEditingKeys[Uniform(random, 0, std::size(kEditingKeys) - 1)]);
  }
  return line + "\n";
}

// The seven entries of a form that has a design, each now and then replaced by another line;
// then ENTER at the value panel.
std::string PlausiblePass(Random& random) {
  static const char* const kTolerances[] = {"", "1", "5", "10", "7"};
  const std::string entries[] = {
      std::to_string(Uniform(random, 10, 200)),
      std::to_string(Uniform(random, 1000, 60000)),
      "0." + std::to_string(Uniform(random, 1, 9)),
      std::to_string(Uniform(random, 1, 12)),
      std::to_string(Uniform(random, 6, 18)),
      std::to_string(Uniform(random, 1, 100) * 1000),
      kTolerances[Uniform(random, 0, std::size(kTolerances) - 1)],
  };
  std::string keys;
  for (const std::string& entry : entries) {
    if (Chance(random, 0.08)) keys += Line(random);
    keys += entry + "\n";
  }
  return keys + "\n";
}

// A session's key file: the title's ENTER, then passes chosen at the menu until the keys end.
std::string SessionKeys(Random& random) {
  std::string keys = Chance(random, 0.95) ? "\n" : "x\n";
  const int passes = Uniform(random, 1, 4);
  for (int pass = 0; pass < passes; ++pass) {
    const int choice = Uniform(random, 0, 19);
    keys += choice < 9 ? "1\n" : choice < 18 ? "2\n" : Line(random);
    if (Chance(random, 0.5)) {
      keys += PlausiblePass(random);
    } else {
      const int lines = Uniform(random, 0, 16);
      for (int i = 0; i < lines; ++i) keys += Line(random);
    }
  }
  const int ending = Uniform(random, 0, 9);
  if (ending < 4) {
    keys += "3\n";  // quits, if the menu is where the keys have got to
  } else if (ending < 5) {
    keys += "{CtrlC}";
  }
  return keys;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: session_soak SESSIONS SEED DATA_DIR\n");
    return 2;
  }
  const long sessions = std::atol(argv[1]);
  const unsigned long long seed = std::strtoull(argv[2], nullptr, 10);
  Random random(seed);
  long quit = 0, ranOut = 0, broke = 0, waits = 0, keyCount = 0;
  for (long n = 1; n <= sessions; ++n) {
    const std::string text = SessionKeys(random);
    std::string error;
    auto keys = quillden::ParseKeyStream(text, error);
    int status = -1;
    std::string failure;
    if (!keys) {
      failure = "the key file does not parse: " + error;
    } else {
      keyCount += static_cast<long>(keys->size());
      quillden::HeadlessDevice device(std::move(*keys), std::nullopt);
      quillden::Console console(device);
      quillden::Session session(console);
      session.dataDirectory = argv[3];
      try {
        status = quillden::RunProgram(session);
      } catch (const quillden::ProgramExit& exit) {
        status = exit.status;
      } catch (const std::exception& e) {
        failure = std::string("exception: ") + e.what();
      }
      waits += device.Waits();
    }
    if (failure.empty()) {
      if (status == 0) {
        ++quit;
      } else if (status == 3) {
        ++ranOut;
      } else if (status == 130) {
        ++broke;
      } else {
        failure = "exit status " + std::to_string(status);
      }
    }
    if (!failure.empty()) {
      std::fprintf(stderr, "soak: session %ld of seed %llu failed (%s); its keys:\n%s\n", n, seed,
                   failure.c_str(), text.c_str());
      return 1;
    }
  }
  std::printf(
      "soak: %ld sessions (%ld quit, %ld ran out of keys, %ld Ctrl+C), %ld keys, %ld waits\n",
      sessions, quit, ranOut, broke, keyCount, waits);
  return 0;
}

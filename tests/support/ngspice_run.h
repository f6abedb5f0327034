// Runs a deck through ngspice in batch mode and collects every `name = value` line it prints.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "unit/table_fixtures.h"

namespace quillden::testing {

struct NgspiceRun {
  int status = -1;
  std::string output;
  std::map<std::string, double> figures;  // every `name = value` line
};

inline NgspiceRun RunNgspiceDeck(const std::string& deck) {
  ScratchDirectory dir;
  const auto path = dir.Path() / "deck.cir";
  std::ofstream(path) << deck;
  NgspiceRun run;
  const std::string command = "ngspice -b '" + path.string() + "' 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(run.output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string name, equals, rest;
    double value = 0;
    if (words >> name >> equals >> value && equals == "=" && !(words >> rest)) {
      run.figures[name] = value;
    }
  }
  return run;
}

}  // namespace quillden::testing

#include "cli/opamp_choice.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "core/exit_status.h"
#include "core/text/utf8_text.h"

namespace quillden {
namespace {

// A library file is a few rows; anything far larger is not one.
constexpr std::size_t kMostLibraryBytes = 1 << 20;

bool ReadText(const std::filesystem::path& path, std::string& text, std::string& error) {
  // Read as a stream (a pipe, such as a shell's <(...), has no size to ask for first).
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path.string() + ": " + std::strerror(errno);
    return false;
  }
  text.clear();
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMostLibraryBytes) {
      error = path.string() + ": larger than " + std::to_string(kMostLibraryBytes) + " bytes";
      return false;
    }
  }
  if (in.bad()) {
    error = path.string() + ": can not be read";
    return false;
  }
  return true;
}

// Each single-figure option and the figure it replaces.
struct FigureOption {
  const char* option;
  double OpAmpModel::*figure;
};
constexpr FigureOption kFigureOptions[] = {
    {"--opamp-a0", &OpAmpModel::a0},         {"--opamp-gbw", &OpAmpModel::gbwHz},
    {"--opamp-sr", &OpAmpModel::slewVPerUs}, {"--opamp-en", &OpAmpModel::enVPerRtHz},
    {"--opamp-in", &OpAmpModel::inAPerRtHz}, {"--opamp-vos", &OpAmpModel::vosV},
    {"--opamp-ib", &OpAmpModel::ibA},        {"--opamp-ios", &OpAmpModel::iosA},
};

}  // namespace

bool LoadOpAmpLibrary(const std::filesystem::path& dataDirectory,
                      const std::optional<std::filesystem::path>& designerFile,
                      std::vector<OpAmpPart>& parts, std::string& error, int& status) {
  parts.clear();
  const std::filesystem::path library = dataDirectory / kOpAmpLibraryFile;
  std::string text;
  status = kExitNoDataDirectory;
  if (!ReadText(library, text, error) ||
      !ReadOpAmpLibrary(text, library.string(), true, parts, error)) {
    error = "the op-amp library " + error;
    return false;
  }
  if (designerFile) {
    status = kExitUsage;
    if (!ReadText(*designerFile, text, error) ||
        !ReadOpAmpLibrary(text, designerFile->string(), false, parts, error)) {
      error = "--opamp-file: " + error;
      return false;
    }
  }
  return true;
}

std::optional<OpAmpPart> ChooseOpAmp(const std::vector<OpAmpPart>& parts, std::string_view name,
                                     const AnalysisOptions& analysis, std::string& error) {
  const OpAmpPart* found = FindOpAmp(parts, name);
  if (found == nullptr) {
    error = QuotedText(name) + " is no op-amp of the library (" + OpAmpNames(parts) + ")";
    return std::nullopt;
  }
  OpAmpPart part = *found;
  const OpAmpModel& given = analysis.verification.opAmp;
  for (const FigureOption& o : kFigureOptions) {
    for (const std::string& option : analysis.given) {
      if (option == o.option) part.model.*o.figure = given.*o.figure;
    }
  }
  return part;
}

void UseOpAmp(AnalysisOptions& analysis, const OpAmpPart& part) {
  OpAmpModel model = part.model;
  if (!part.formLimits) model.outputHeadroomV = part.outputHeadroomV;
  analysis.verification.opAmp = model;
  analysis.parts.opAmp = model;
}

}  // namespace quillden

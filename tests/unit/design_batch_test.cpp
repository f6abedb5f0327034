// `quillden design --batch`: one record per input line, in order, the refused lines carrying
// their line number and message; from a file or standard input; CRLF and a last line without
// its line end.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/exit_status.h"
#include "support/design_run.h"
#include "unit/table_fixtures.h"

namespace quillden {
namespace {

using testing::RunDesign;
using testing::ScratchDirectory;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A good line: its CSV row as the single design writes it, and a bad one: its message.
struct Line {
  std::string csv;                     // the input line, in the header's column order
  std::string error;                   // empty for a line that is designed
  std::vector<std::string> arguments;  // the single design of a good line
  std::string notes;                   // what the single design tells on stderr, by column
};

constexpr const char* kHeader = "vcc,supply,loadOhms,fLow,fHigh,vinPkPk,voutPkPk,tolerancePct";

Line Good(const std::string& supply, const std::string& fLow, const std::string& fHigh,
          const std::string& vin, const std::string& vout, const std::string& vcc,
          const std::string& load, const std::string& tolerance) {
  Line line{vcc + "," + supply + "," + load + "," + fLow + "," + fHigh + "," + vin + "," + vout +
                "," + tolerance,
            "",
            {"--supply", supply, "--f-low", fLow, "--f-high", fHigh, "--vin", vin, "--vout", vout,
             "--vcc", vcc, "--load", load, "--format", "csv"},
            ""};
  if (!tolerance.empty()) {
    line.arguments.push_back("--tolerance");
    line.arguments.push_back(tolerance);
  }
  return line;
}

Line Noted(Line line, const std::string& notes) {
  line.notes = notes;
  return line;
}

Line Bad(const std::string& csv, const std::string& error) {
  return {csv, error, {}, ""};
}

// A file of mixed lines, made from a seed: each good line's record is the single design's row
// with its line number in front, each bad one's its message at the end.
TEST(DesignBatch, MixedLinesGiveOneRecordEachInOrder) {
  std::mt19937 random(7);
  const std::vector<Line> kinds = {
      Good("dual", "60", "20000", "1", "10", "12", "10000", ""),
      Good("single", "100", "5E5", ".5", "20", "22", "4k7", "5"),
      Noted(Good("dual", "30", "1000000", "2m", "1", "22", "1E12", "10"),
            "fLow: below 60, stored as 60 (the form's default)"),
      Noted(Good("single", "20", "20000", "1", "10", "12", "10k", "1E39"),
            "fLow: below 60, stored as 60 (the form's default); tolerancePct: that number is "
            "too large; stored 0 (the 1 % table)"),
      Good("single", "60", "112000000", "1E-3", ".17", "5", "1E-4", "7.5"),
      Bad("12,dual,10000,60,2000000,1,17.6,",
          "voutPkPk: Highest expected frequency limits output to 17.5 volts pk-pk"),
      Bad("12,single,10000,60,20000,1,1,",
          "voutPkPk: Use a voltage follower if you want a gain of 1."),
      Bad("12,dual,0,60,20000,1,10,", "loadOhms: The load can't be 0."),
      Bad("12,triple,10000,60,20000,1,10,", "supply: 'triple' is neither dual nor single"),
      Bad("12,dual,10000", "the line has 3 fields where the header has 8"),
      Bad("12,dual,10000,60,20000,1E-45,10,", "voutPkPk: That gain is too large for this design."),
      Bad("12,dual,10000,Menu,20000,1,10,", "fLow: 'Menu': a value can not begin with M"),
  };
  std::vector<std::size_t> chosen;
  std::string input = std::string(kHeader) + "\n";
  for (int i = 0; i < 200; ++i) {
    chosen.push_back(random() % kinds.size());
    input += kinds[chosen.back()].csv + "\n";
  }
  ScratchDirectory dir;
  testing::WriteBytes(dir.Path() / "requests.csv", input);

  // Plain, and with the verification (and its Monte Carlo) that a single design carries: then
  // a good line's record is the single design's whole row, else its columns up to the
  // verification's.
  for (const bool verify : {false, true}) {
    std::vector<std::string> arguments{"--batch", (dir.Path() / "requests.csv").string()};
    if (verify) arguments.insert(arguments.end(), {"--verify", "--mc-runs", "10000"});
    const auto outcome = RunDesign(arguments);
    EXPECT_EQ(outcome.status, kExitBatchRejected) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const std::vector<std::string> records = Lines(outcome.out);
    ASSERT_EQ(records.size(), chosen.size() + 1);
    EXPECT_EQ(records[0].substr(0, 12), "line,supply,");
    EXPECT_EQ(records[0].substr(records[0].size() - 12), ",notes,error");
    const std::size_t verificationColumns =
        std::count(records[0].begin(), records[0].end(), ',') - 44;
    EXPECT_EQ(verificationColumns, verify ? 46u : 0u);

    std::vector<std::string> singleRows(kinds.size());
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      if (!kinds[k].error.empty()) continue;
      const auto single = RunDesign(kinds[k].arguments);
      ASSERT_EQ(single.status, 0) << single.err;
      singleRows[k] = Lines(single.out).at(1);
      // The notes say what the single design tells on stderr, by column instead of option.
      std::string told;
      for (std::string said : Lines(single.err)) {
        // After the program's name: the option, a colon and the note.
        for (const auto& [option, column] :
             {std::pair{" --f-low:", "fLow:"}, {" --tolerance:", "tolerancePct:"}}) {
          const std::size_t at = said.find(option);
          if (at != std::string::npos) said = column + said.substr(at + std::strlen(option));
        }
        told += (told.empty() ? "" : "; ") + said;
      }
      EXPECT_EQ(told, kinds[k].notes);
      if (!verify) {
        // The design's 42 columns: the supply, the state, the tables, the texts and the marks.
        std::size_t end = 0;
        for (int comma = 0; comma < 42; ++comma) end = singleRows[k].find(',', end) + 1;
        singleRows[k] = singleRows[k].substr(0, end - 1);
      }
    }
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      const Line& line = kinds[chosen[i]];
      const std::string number = std::to_string(i + 2);
      if (line.error.empty()) {
        // The notes hold commas, so CSV quotes them.
        const std::string notes = line.notes.empty() ? "" : "\"" + line.notes + "\"";
        EXPECT_EQ(records[i + 1], number + "," + singleRows[chosen[i]] + "," + notes + ",")
            << "line " << number;
      } else {
        EXPECT_EQ(records[i + 1],
                  number + std::string(42 + verificationColumns, ',') + ",," + line.error)
            << "line " << number;
      }
    }
  }
}

TEST(DesignBatch, EveryLineDesignedGivesStatus0) {
  const auto outcome = RunDesign({"--batch", "-"},
                                 "supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms\n"
                                 "dual,60,20000,1,10,12,10000\n"
                                 "single,60,20000,1,10,12,10000\n");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(Lines(outcome.out).size(), 3u);
}

// Standard input, CRLF line ends, no line end after the last line, blank lines (no record), a
// byte-order mark before the header: the same records as the plain file.
TEST(DesignBatch, LineEndsAndStandardInput) {
  const std::string plain =
      "supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms,tolerancePct\n"
      "dual,60,20000,1,10,12,10000,\n"
      "single,60,20000,1,1,12,10000,\n"
      "single,60,20000,1,10,12,10000,5\n";
  const auto expected = RunDesign({"--batch", "-", "--format", "jsonl"}, plain);
  EXPECT_EQ(expected.status, kExitBatchRejected);
  ASSERT_EQ(Lines(expected.out).size(), 3u);
  EXPECT_EQ(Lines(expected.out)[1],
            "{\"schema\":1,\"line\":3,\"error\":\"voutPkPk: Use a voltage follower if you want a "
            "gain of 1.\"}");

  std::string crlf;
  for (const std::string& line : Lines(plain)) crlf += line + "\r\n";
  crlf.resize(crlf.size() - 2);  // no line end after the last line
  const auto fromCrlf = RunDesign({"--batch", "-", "--format", "jsonl"}, crlf);
  EXPECT_EQ(fromCrlf.out, expected.out);
  EXPECT_EQ(fromCrlf.status, kExitBatchRejected);

  // A blank line is no record, so the line numbers after it move on by one.
  const auto withBlank = RunDesign({"--batch", "-", "--format", "jsonl"},
                                   "\xEF\xBB\xBF" + Lines(plain)[0] + "\n" + Lines(plain)[1] +
                                       "\n\n  \n" + Lines(plain)[2] + "\n");
  ASSERT_EQ(Lines(withBlank.out).size(), 2u) << withBlank.err;
  EXPECT_NE(Lines(withBlank.out)[1].find("\"line\":5"), std::string::npos);
  // Before the header too, after a byte-order mark or without one.
  for (const std::string before : {"\n", " \r\n\t\n", "\xEF\xBB\xBF\n\n"}) {
    const auto blankFirst = RunDesign({"--batch", "-", "--format", "jsonl"}, before + plain);
    EXPECT_EQ(blankFirst.status, kExitBatchRejected) << blankFirst.err;
    const auto records = Lines(blankFirst.out);
    ASSERT_EQ(records.size(), 3u) << blankFirst.err;
    const std::string moved = std::to_string(3 + std::count(before.begin(), before.end(), '\n'));
    EXPECT_EQ(records[1], "{\"schema\":1,\"line\":" + moved +
                              ",\"error\":\"voutPkPk: Use a voltage follower if you want a "
                              "gain of 1.\"}");
  }
}

TEST(DesignBatch, HeadersThatCanNotBeUsed) {
  struct Case {
    std::string input, error;
  };
  for (const Case& c : {
           Case{"", "quillden design: --batch: -: no header line"},
           Case{"supply,fLow,fHigh,vinPkPk,voutPkPk,vcc\n",
                "quillden design: --batch: -: the header lacks loadOhms"},
           Case{"supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms,colour\n",
                "quillden design: --batch: -: the header's column 'colour' is none of "},
           Case{"supply,fLow,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms\n",
                "quillden design: --batch: -: the header names 'fLow' twice"},
       }) {
    const auto outcome = RunDesign({"--batch", "-"}, c.input);
    EXPECT_EQ(outcome.status, kExitUsage) << c.input;
    EXPECT_EQ(outcome.err.substr(0, c.error.size()), c.error) << outcome.err;
    EXPECT_EQ(outcome.out, "");
  }
  const auto noFile = RunDesign({"--batch", "/nonexistent/requests.csv"});
  EXPECT_EQ(noFile.status, kExitUsage);
  EXPECT_EQ(noFile.err,
            "quillden design: --batch: can not read /nonexistent/requests.csv: No such file or "
            "directory\n");
}

// Lines of every length across the reader's blocks (it reads 128 KiB at a time): no line is
// lost, split or joined where a block ends. Leading zeros make the lengths; the loads tell the
// lines apart.
TEST(DesignBatch, LinesAcrossReadBlocks) {
  std::string input = "supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms\n";
  const int lines = 3000;
  for (int i = 0; i < lines; ++i) {
    input += "dual,60,20000,1,10,12," + std::string(static_cast<std::size_t>(i * 7 % 301), '0') +
             std::to_string(1000 + i) + (i % 3 == 0 ? "\r\n" : "\n");
  }
  ASSERT_GT(input.size(), 3u * 128 * 1024);
  const auto outcome = RunDesign({"--batch", "-"}, input);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const auto records = Lines(outcome.out);
  ASSERT_EQ(records.size(), static_cast<std::size_t>(lines) + 1);
  for (int i = 0; i < lines; ++i) {
    const std::string expected =
        std::to_string(i + 2) + ",dual,10,1,60," + std::to_string(1000 + i) + ",";
    ASSERT_EQ(records[static_cast<std::size_t>(i) + 1].substr(0, expected.size()), expected);
  }
}

// The fields are found wherever their commas fall: blanks before each field put the commas at
// every offset around the 64-byte steps of the search, and a short line after a long one sees
// none of the long one's commas left behind it. Every line gives the record of the plain one.
TEST(DesignBatch, CommasAtAnyOffset) {
  const std::string header = "supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms,tolerancePct\n";
  const std::vector<std::string> fields = {"dual", "60", "20000", "1", "10", "12", "10000", "5"};
  const auto lineWith = [&](std::size_t blanks) {
    std::string line;
    for (std::size_t f = 0; f < fields.size(); ++f) {
      line += (f == 0 ? "" : ",") + std::string(blanks, ' ') + fields[f];
    }
    return line;
  };
  std::string input = header;
  const int lines = 60;
  for (int i = 0; i < lines; ++i)
    input += lineWith(i % 2 == 0 ? static_cast<std::size_t>(i) : 0) + "\n";
  const auto outcome = RunDesign({"--batch", "-"}, input);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const auto records = Lines(outcome.out);
  ASSERT_EQ(records.size(), static_cast<std::size_t>(lines) + 1);
  const auto plain = Lines(RunDesign({"--batch", "-"}, header + lineWith(0) + "\n").out);
  ASSERT_EQ(plain.size(), 2u);
  const std::string row = plain[1].substr(plain[1].find(','));
  for (int i = 0; i < lines; ++i) {
    EXPECT_EQ(records[static_cast<std::size_t>(i) + 1], std::to_string(i + 2) + row) << i;
  }
  // 64 fields are taken (then refused for their count), 65 are too many.
  const auto counted = Lines(RunDesign({"--batch", "-"}, header + std::string(63, ',') + "\n" +
                                                             std::string(64, ',') + "\n")
                                 .out);
  ASSERT_EQ(counted.size(), 3u);
  EXPECT_NE(counted[1].find("the line has 64 fields where the header has 8"), std::string::npos);
  EXPECT_NE(counted[2].find("the line has too many fields where the header has 8"),
            std::string::npos);
}

// A line far longer than any request is refused on its own; the lines around it are designed.
TEST(DesignBatch, OverlongLineIsRefused) {
  const std::string input =
      "supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms\n"
      "dual,60,20000,1,10,12,10000\n" +
      std::string(200000, '1') + "\n" + "dual,60,20000,1,10,12,10000";
  const auto outcome = RunDesign({"--batch", "-", "--format", "jsonl"}, input);
  EXPECT_EQ(outcome.status, kExitBatchRejected);
  const auto records = Lines(outcome.out);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1],
            "{\"schema\":1,\"line\":3,\"error\":\"the line is longer than 65536 bytes\"}");
  EXPECT_NE(records[2].find("\"line\":4,\"supply\":\"dual\""), std::string::npos);
}

// The limit holds wherever the line falls: lines of 65536 bytes (their line end not counted)
// are designed and of 65537 refused after 0, 1000, 2000 or 3000 short lines, whichever way the
// reader's blocks fall around them.
TEST(DesignBatch, LineLimitWhereverTheLineStands) {
  const std::string header = "supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms\n";
  const std::string start = "dual,60,20000,1,10,12,";
  const auto padded = [&](std::size_t length) {  // a request of `length` bytes, load 10000
    return start + std::string(length - start.size() - 5, '0') + "10000";
  };
  for (const int before : {0, 1000, 2000, 3000}) {
    std::string input = header;
    for (int i = 0; i < before; ++i) input += "dual,60,20000,1,10,12,4700\n";
    input += padded(65536) + "\n" + padded(65537) + "\n" + padded(65536) + "\r\n" + padded(65537) +
             "\r\n" + padded(65536);
    const auto outcome = RunDesign({"--batch", "-", "--format", "jsonl"}, input);
    EXPECT_EQ(outcome.status, kExitBatchRejected) << before;
    const auto records = Lines(outcome.out);
    ASSERT_EQ(records.size(), static_cast<std::size_t>(before) + 5) << before;
    for (int k = 0; k < 5; ++k) {
      const std::string& record = records[static_cast<std::size_t>(before + k)];
      const std::string number = "{\"schema\":1,\"line\":" + std::to_string(before + k + 2);
      if (k % 2 == 0) {
        EXPECT_EQ(record.substr(0, number.size() + 16), number + ",\"supply\":\"dual\"")
            << before << " " << k;
        EXPECT_NE(record.find("\"loadOhms\":10000,"), std::string::npos) << before << " " << k;
      } else {
        EXPECT_EQ(record, number + ",\"error\":\"the line is longer than 65536 bytes\"}")
            << before << " " << k;
      }
    }
  }
}

// A quoted field keeps its commas: "10,000" is refused as a value with a comma, not as a line
// of nine fields. Quoted names and values are read as the plain ones; a quote left open is told.
TEST(DesignBatch, QuotedFields) {
  const auto outcome = RunDesign({"--batch", "-", "--format", "jsonl"},
                                 "\"supply\",fLow,fHigh,vinPkPk,voutPkPk,vcc,\"loadOhms\"\n"
                                 "dual,60,20000,1,10,12,\"10,000\"\n"
                                 "\"dual\",60,20000,1,10,12,\" 10000 \"\n"
                                 "dual,60,20000,1,10,12,10000\n"
                                 "dual,60,20000,1,10,12,\"10000\n");
  EXPECT_EQ(outcome.status, kExitBatchRejected) << outcome.err;
  const auto records = Lines(outcome.out);
  ASSERT_EQ(records.size(), 4u) << outcome.out << outcome.err;
  EXPECT_EQ(records[0],
            "{\"schema\":1,\"line\":2,\"error\":\"loadOhms: '10,000' holds a comma, "
            "which no value can\"}");
  EXPECT_EQ(records[1].substr(records[1].find(",\"supply\"")),
            records[2].substr(records[2].find(",\"supply\"")));
  EXPECT_EQ(records[3],
            "{\"schema\":1,\"line\":5,\"error\":\"the line has a quote that is not "
            "closed\"}");
  // The same in CSV, where a quoted value is written from its number.
  const auto csv = RunDesign({"--batch", "-"},
                             "supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms\n"
                             "dual,60,20000,1,10,12,\" 10000\"\n"
                             "dual,60,20000,1,10,12,10000\n");
  const auto rows = Lines(csv.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].substr(1), rows[2].substr(1));
}

// A refused line's message quotes its bytes; those that are no UTF-8 (a stray byte, an
// overlong form, a surrogate) are written as \xHH text, so that every record is UTF-8, in JSON
// lines and CSV alike; so are control characters (ESC, DEL, the C1 CSI), which a terminal
// showing the records would act on.
TEST(DesignBatch, BytesThatAreNoUtf8OrControlsQuotedAsText) {
  const std::string input =
      "supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms\n"
      "dual,60,20k,1,10,12,10k\xff\n"
      "dual,60,20k,1,10,12,\xc0\xaf\n"
      "du\xed\xa0\x80l,60,20k,1,10,12,10k\n"
      "dual,60,20k,1,10,12,10k\x1b]0;x\x07\n"
      "dual,60,20k,1,10,12,1\x7f\n"
      "dual,60,20k,1,10,12,10k\xc2\x9b\n";
  const auto jsonl = RunDesign({"--batch", "-", "--format", "jsonl"}, input);
  const auto csv = RunDesign({"--batch", "-"}, input);
  EXPECT_EQ(jsonl.status, kExitBatchRejected);
  EXPECT_EQ(csv.status, kExitBatchRejected);
  const std::vector<std::string> records = Lines(jsonl.out), rows = Lines(csv.out);
  ASSERT_EQ(records.size(), 6u) << jsonl.out;
  ASSERT_EQ(rows.size(), 7u) << csv.out;
  const std::string quoted[] = {
      "loadOhms: '10k\\xFF' is not a value",     "loadOhms: '\\xC0\\xAF' is not a value",
      "supply: 'du\\xED\\xA0\\x80l' is neither", "loadOhms: '10k\\x1B]0;x\\x07' is not a value",
      "loadOhms: '1\\x7F' is not a value",       "loadOhms: '10k\\xC2\\x9B' is not a value"};
  for (std::size_t i = 0; i < std::size(quoted); ++i) {
    // JSON writes the backslash escaped.
    std::string escaped = quoted[i];
    for (std::size_t at = 0; (at = escaped.find('\\', at)) != std::string::npos; at += 2) {
      escaped.insert(at, "\\");
    }
    EXPECT_NE(records[i].find(escaped), std::string::npos) << records[i];
    EXPECT_NE(rows[i + 1].find(quoted[i]), std::string::npos) << rows[i + 1];
  }
  for (const std::string& out : {jsonl.out, csv.out}) {
    for (const char bad : {'\xff', '\xc0', '\xed', '\x1b', '\x07', '\x7f', '\x9b'}) {
      EXPECT_EQ(out.find(bad), std::string::npos) << out;
    }
  }
}

// A batch on a pipe serves as a co-process: each record can be read before the next line is
// written. (The program's streams are pipes here; a reader that waited for a block of input, or
// a writer that waited for a block of output, would leave the record unread.)
TEST(DesignBatch, OnAPipeEachRecordComesOnceItsLineIsRead) {
  int toProgram[2], fromProgram[2];
  ASSERT_EQ(pipe(toProgram), 0);
  ASSERT_EQ(pipe(fromProgram), 0);
  std::FILE* in = fdopen(toProgram[0], "r");
  std::FILE* out = fdopen(fromProgram[1], "w");
  std::FILE* err = std::tmpfile();
  int status = -1;
  std::thread program([&] {
    status = RunDesignCommand({"--batch", "-", "--format", "jsonl"},
                              std::filesystem::path(QUILLDEN_TEST_DATA_DIR),
                              "/nonexistent/quillden", DesignStreams{in, out, err, std::nullopt});
    std::fclose(out);
  });
  const auto send = [&](const std::string& text) {
    ASSERT_EQ(write(toProgram[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  };
  std::string received;
  // One more line of output within ten seconds, or "" for none.
  const auto nextLine = [&]() -> std::string {
    for (;;) {
      const std::size_t end = received.find('\n');
      if (end != std::string::npos) {
        const std::string line = received.substr(0, end);
        received.erase(0, end + 1);
        return line;
      }
      pollfd ready{fromProgram[0], POLLIN, 0};
      if (poll(&ready, 1, 10000) <= 0) return "";
      char buffer[4096];
      const ssize_t got = read(fromProgram[0], buffer, sizeof buffer);
      if (got <= 0) return "";
      received.append(buffer, static_cast<std::size_t>(got));
    }
  };
  send("supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms\ndual,60,20000,1,10,12,10000\n");
  const std::string first = nextLine();
  EXPECT_EQ(first.substr(0, 37), "{\"schema\":1,\"line\":2,\"supply\":\"dual\",");
  send("dual,60,20000,1,0,12,10000\n");
  EXPECT_EQ(nextLine(),
            "{\"schema\":1,\"line\":3,\"error\":\"voutPkPk: The output signal can not "
            "be 0.\"}");
  send("single,60,20000,1,10,12,10000\n");
  EXPECT_EQ(nextLine().substr(0, 39), "{\"schema\":1,\"line\":4,\"supply\":\"single\",");
  close(toProgram[1]);
  program.join();
  std::fclose(in);
  std::fclose(err);
  close(fromProgram[0]);
  EXPECT_EQ(status, kExitBatchRejected);
}

// The records written before a table turns out unreadable stay; the batch then stops.
TEST(DesignBatch, UnreadableTableStopsTheBatch) {
  ScratchDirectory dir;
  const auto outcome = RunDesign({"--batch", "-"},
                                 "supply,fLow,fHigh,vinPkPk,voutPkPk,vcc,loadOhms\n"
                                 "dual,60,20000,1,10,12,10000\n",
                                 dir.Path());
  EXPECT_EQ(outcome.status, kExitNoDataDirectory);
  EXPECT_NE(outcome.err.find("1RESARY.DAT (no such file)"), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace quillden

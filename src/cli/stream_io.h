// Buffered output and line-by-line input over C streams, for the batch: memory stays the same
// however long the input.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace quillden {

class OutputSink {
 public:
  explicit OutputSink(std::FILE* file) : file_(file) { buffer_.reserve(kFlushAt + 4096); }

  // Append here; MaybeFlush writes the buffer out once it has grown past a block.
  std::string& Buffer() { return buffer_; }
  void MaybeFlush() {
    if (buffer_.size() >= kFlushAt) Flush();
  }
  // Writes everything; false once any write has failed.
  bool Flush();
  bool Failed() const { return failed_; }
  const std::string& Reason() const { return reason_; }

 private:
  static constexpr std::size_t kFlushAt = 64 * 1024;
  std::FILE* file_;
  std::string buffer_;
  bool failed_ = false;
  std::string reason_;
};

class LineReader {
 public:
  // A line longer than this, its line end not counted, is skipped and told as `tooLong`, with
  // nothing of its text, wherever it stands in the input.
  static constexpr std::size_t kMaxLine = 64 * 1024;

  // A line's memory may be read this many bytes past its end (what lies there is no part of it),
  // so that a line can be scanned a word at a time.
  static constexpr std::size_t kReadPast = 64;

  // Reads `file`'s descriptor directly where it has one, so that a read returns what a pipe
  // holds rather than waiting for a whole block. `beforeWaiting`, where given, is flushed before
  // every read that would wait for more input (never for a regular file, whose reads do not
  // wait): on a pipe each record goes out once its line has been read.
  explicit LineReader(std::FILE* file, OutputSink* beforeWaiting = nullptr);

  // The next line without its LF or CRLF, including a last line with no line end; false at the
  // end of the input or after a read error. `tooLong` tells a line that was cut. The line stays
  // valid until the next call.
  bool Next(std::string_view& line, bool& tooLong);
  bool Failed() const { return failed_; }
  const std::string& Reason() const { return reason_; }

 private:
  bool Fill();  // reads more behind what is left; false when nothing more came

  static constexpr std::size_t kCapacity = 2 * kMaxLine;  // what is read into the buffer

  std::FILE* file_;
  int descriptor_ = -1;  // -1 where the stream has none (one in memory): read with fread
  OutputSink* beforeWaiting_ = nullptr;  // null where reads do not wait
  std::vector<char> buffer_;
  std::size_t start_ = 0, end_ = 0;
  bool eof_ = false;
  bool failed_ = false;
  std::string reason_;
};

}  // namespace quillden

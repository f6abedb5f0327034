#include "cli/stream_io.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillden {

bool OutputSink::Flush() {
  if (failed_) return false;
  if (!buffer_.empty()) {
    errno = 0;
    const std::size_t size = buffer_.size();
    const std::size_t written = std::fwrite(buffer_.data(), 1, size, file_);
    buffer_.clear();
    if (written != size) {
      failed_ = true;
      reason_ = errno != 0 ? std::strerror(errno) : "write error";
      return false;
    }
  }
  errno = 0;
  if (std::fflush(file_) != 0) {
    failed_ = true;
    reason_ = errno != 0 ? std::strerror(errno) : "write error";
    return false;
  }
  return true;
}

LineReader::LineReader(std::FILE* file, OutputSink* beforeWaiting)
    : file_(file), buffer_(kCapacity + kReadPast) {
  descriptor_ = fileno(file);
  struct stat status;
  if (descriptor_ >= 0 && fstat(descriptor_, &status) == 0 && !S_ISREG(status.st_mode)) {
    beforeWaiting_ = beforeWaiting;
  }
}

bool LineReader::Fill() {
  if (eof_ || failed_) return false;
  if (start_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
  }
  char* const into = buffer_.data() + end_;
  const std::size_t room = kCapacity - end_;
  if (descriptor_ < 0) {
    errno = 0;
    const std::size_t got = std::fread(into, 1, room, file_);
    end_ += got;
    if (got == 0) {
      if (std::ferror(file_)) {
        failed_ = true;
        reason_ = errno != 0 ? std::strerror(errno) : "read error";
      }
      eof_ = true;
      return false;
    }
    return true;
  }
  if (beforeWaiting_ != nullptr) {
    // What has been written goes out before a wait for more input.
    pollfd input{descriptor_, POLLIN, 0};
    while (poll(&input, 1, 0) < 0 && errno == EINTR) {
    }
    if ((input.revents & (POLLIN | POLLHUP | POLLERR)) == 0) beforeWaiting_->Flush();
  }
  ssize_t got;
  do {
    got = read(descriptor_, into, room);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    if (got < 0) {
      failed_ = true;
      reason_ = std::strerror(errno);
    }
    eof_ = true;
    return false;
  }
  end_ += static_cast<std::size_t>(got);
  return true;
}

bool LineReader::Next(std::string_view& line, bool& tooLong) {
  tooLong = false;
  std::size_t scanned = start_;
  for (;;) {
    const void* found = std::memchr(buffer_.data() + scanned, '\n', end_ - scanned);
    if (found != nullptr) {
      const std::size_t at = static_cast<const char*>(found) - buffer_.data();
      line = std::string_view(buffer_.data() + start_, at - start_);
      start_ = at + 1;
      break;
    }
    // More than the longest line and a CR before its LF.
    if (end_ - start_ > kMaxLine + 1) {
      // Too long to be a request: skip to its end, keeping nothing of it.
      tooLong = true;
      line = {};
      for (;;) {
        start_ = end_;
        if (!Fill()) return !failed_;
        const void* end = std::memchr(buffer_.data(), '\n', end_);
        if (end != nullptr) {
          start_ = static_cast<const char*>(end) - buffer_.data() + 1;
          return true;
        }
      }
    }
    const std::size_t before = end_ - start_;
    if (!Fill()) {
      if (failed_ || end_ == start_) return false;
      line = std::string_view(buffer_.data() + start_, end_ - start_);
      start_ = end_;
      break;
    }
    scanned = start_ + before;
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() > kMaxLine) {
    tooLong = true;
    line = {};
  }
  return true;
}

}  // namespace quillden

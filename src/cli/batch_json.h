// The batch's JSON lines written straight into a buffer, as the CSV row is: the same bytes as
// AppendDesignJson (the plain reference, which the tests hold it against), a good deal faster.
#pragma once

#include <string>

#include "cli/design_verification.h"
#include "cli/standard_text_memo.h"
#include "core/design_request.h"

namespace quillden {

// A batch's lines: each AppendDesignJson(out, result, line, verification, &notes), each
// standard value's texts made once for the whole batch.
class DesignJsonLines {
 public:
  void Append(std::string& out, const DesignResult& result, long line,
              const VerificationResult* verification, const EntryNotes& notes);

 private:
  StandardTextMemo memo_;
};

}  // namespace quillden

// `quillden design --batch`: one design per CSV line, streamed: each line is read, designed and
// written before the next is read.
#pragma once

#include "cli/design_command.h"
#include "cli/design_options.h"
#include "core/tables/table_set.h"

namespace quillden {

// The exit status: 0 when every line was designed, 4 when any was refused; 2 for a header or
// input that can not be used, 6 for a table that can not be read, 7 when the output fails.
int RunBatch(const DesignOptions& options, TableSet& tables, const DesignStreams& streams);

}  // namespace quillden

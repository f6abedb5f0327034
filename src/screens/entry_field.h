// What every field of the entry form shares: writing a row, reading an entry, answering a
// rejected entry with its message and prompt.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/entry/entry_checks.h"
#include "core/entry/entry_fields.h"
#include "screens/session.h"

namespace quillden {

// Every row of the form begins at this column.
inline constexpr int kFormColumn = 8;
inline constexpr std::size_t kFormWidth = 65;

// Writes `text`, padded to its width, at `row`, `column` and ends the line.
void PrintAt(Console& console, int row, int column, FormText text);
// A row made of a text, a number and a second text, from column 8.
void PrintLineWithNumber(Console& console, int row, std::string_view before, float number,
                         std::string_view after);

// Where a numeric field is typed and where its rejections go.
struct NumericField {
  EntryField id;
  int row;          // the entry field's row
  int blankColumn;  // its blanks start here; the entry is read one column further on
  int blanks;
  int messageRow;
  int promptRow;
};

// The answer to a rejected entry: a beep, the message on the field's message row (or its own
// row), then the prompt on the row below the message and a line read after it whose answer is
// never looked at.
void Reject(Console& console, const NumericField& field, const Rejection& rejection);

// The entry field: blanks in 15 on 1, then the line read one column after them.
std::string ReadEntry(Console& console, const NumericField& field);

// True when the entry, upper-cased, begins with M.
bool AsksForMenu(const std::string& entry);

// Draws and asks a field until an entry is accepted: `draw` writes its rows, the entry is read
// and the field's stored value takes its number at once (rounded to single precision); the
// field's check then tests it, and once it is accepted what follows it is done (see
// kEntryFields), `notes` telling what was done without a word. A number beyond single precision
// is refused before anything is stored. Returns false, with returnToMenu set, when M was typed.
bool AskNumericField(Session& session, const NumericField& field, const std::function<void()>& draw,
                     EntryNotes& notes);

}  // namespace quillden

// What every field of the entry form shares: writing a row, reading an entry, answering a
// rejected entry with its message and prompt.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/session.h"

namespace quillden {

// Every row of the form begins at this column.
inline constexpr int kFormColumn = 8;
inline constexpr std::size_t kFormWidth = 65;

inline constexpr std::string_view kTryAgain = " Press <ENTER> to try again.";
inline constexpr std::string_view kTryAgian = " Press <ENTER> to try agian.";
inline constexpr std::string_view kTooLarge = " That number is too large.";

// A text and the width it is padded to (0: written as it stands).
struct FormText {
  std::string_view text;
  std::size_t width = 0;
};

// Writes `text`, padded to its width, at `row`, `column` and ends the line.
void PrintAt(Console& console, int row, int column, FormText text);
// A row made of a text, a number and a second text, from column 8.
void PrintLineWithNumber(Console& console, int row, std::string_view before, float number,
                         std::string_view after);

// The answer to a rejected entry: a beep, the message written by `writeMessage`, then `prompt`
// at column 8 of `promptRow` and a line read after it whose answer is never looked at.
void Reject(Console& console, const std::function<void()>& writeMessage, int promptRow,
            FormText prompt);
void Reject(Console& console, int messageRow, FormText message, int promptRow, FormText prompt);

// Where a numeric field is typed and where its "too large" answer goes.
struct NumericField {
  int row;          // the entry field's row
  int blankColumn;  // its blanks start here; the entry is read one column further on
  int blanks;
  int messageRow;
  std::size_t messageWidth;
  int promptRow;
  FormText prompt;  // the prompt that follows the field's first message
};

// The entry field: blanks in 15 on 1, then the line read one column after them.
std::string ReadEntry(Console& console, const NumericField& field);

// True when the entry, upper-cased, begins with M.
bool AsksForMenu(const std::string& entry);

// Draws and asks a field until an entry is accepted: `draw` writes its rows, the entry is read
// and `value` takes its number at once (rounded to single precision); `accepts` then tests the
// stored value and answers a rejection itself. A number beyond single precision is refused
// before anything is stored. Returns false, with returnToMenu set, when M was typed.
bool AskNumericField(Session& session, const NumericField& field, const std::function<void()>& draw,
                     float& value, const std::function<bool()>& accepts);

}  // namespace quillden

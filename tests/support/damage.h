// Damage of a database file as a bad sector, a cut copy or a sync tool
// leaves it, at pages found from the file's own page headers. The file must
// not be attached meanwhile (the engine keeps pages in its cache).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tolvane::db {
class Query;
}

namespace tolvane::test {

// Stores `count` rows through `insert`, whose parameters are :parNO (1 ...
// count) and :parA ... :parD (20 characters each that do not compress), so
// that they fill several data pages; `more` sets any others of row n.
void fillRows(const std::string& file, const std::string& insert, int count,
              const std::function<void(db::Query&, int)>& more = {});

// The data pages of `table`, in the order of their sequence numbers.
std::vector<std::uint32_t> dataPagesOf(const std::string& file, const std::string& table);

// Writes `length` random bytes (zeros with `zeros`) at `offset` into `page`.
void scramblePage(const std::string& file, std::uint32_t page, std::uint32_t offset, std::uint32_t length,
                  bool zeros = false);

// Zeros the nth data page (0 = first) of `table`: the engine then finds a
// page "purposely undefined".
void zeroDataPage(const std::string& file, const std::string& table, int nth = 0);

// The line the program puts above the engine's text when a table of `file`
// (as the program names it) is read after zeroDataPage(..., nth): the first
// data page fails the whole statement, a later one ends the rows partway.
std::string damagedTableLine(const std::string& file, int nth);

// Writes a page of one blob of three pages or more over a page of another,
// of another sequence, as a page written to the wrong place: the engine then
// cannot find the first blob's page.
void misplaceBlobPage(const std::string& file);

}  // namespace tolvane::test

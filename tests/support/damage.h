// Damage of a database file as a bad sector, a cut copy or a sync tool leaves
// it, made at pages found from the file's own page headers. The file must not
// be attached while it is damaged (the engine keeps pages in its cache).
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
// that the rows fill several data pages; `more` sets any others of row n.
// On a connection of its own, gone when it returns.
void fillRows(const std::string& file, const std::string& insert, int count,
              const std::function<void(db::Query&, int)>& more = {});

// The relation id of `table` (RDB$RELATIONS), read through a short attach.
int relationIdOf(const std::string& file, const std::string& table);

// The data pages of a relation, in the order of their sequence numbers.
std::vector<std::uint32_t> dataPagesOf(const std::string& file, int relationId);

// Writes zeros over page `page` (the engine then finds "purposely undefined").
void zeroPage(const std::string& file, std::uint32_t page);

// Writes `length` random bytes (or zeros) at `offset` into page `page`, as a
// bad sector or a stray write leaves it.
void scramblePage(const std::string& file, std::uint32_t page, std::uint32_t offset, std::uint32_t length,
                  bool zeros = false);

// Zeros the nth data page (0 = first) of `table`; returns its page number.
std::uint32_t zeroDataPage(const std::string& file, const std::string& table, int nth = 0);

// The line the program puts above the engine's text when a table of `file`
// (as the program names it: "釣果記録のデータベース SORVENDA.FDB") is read
// after zeroDataPage(..., nth): the first data page fails the whole
// statement, a later one ends the rows partway. With its line end.
std::string damagedTableLine(const std::string& file, int nth);

// Writes a page of one multi-page blob over a page of another, of another
// sequence, as a page written to the wrong place: the engine then cannot
// find that blob's page. Needs two blobs of at least three pages. Returns
// the page written over.
std::uint32_t misplaceBlobPage(const std::string& file);

}  // namespace tolvane::test

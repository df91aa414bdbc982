/*
 * Damages a database file on disk for tests by reading and writing its pages directly rather than
 * through the engine. fillRows and dataPagesOf use the engine only to store rows and to look up a
 * table's relation id in RDB$RELATIONS. PageFile then scans every page header to find the pages of
 * a given type. scramblePage and misplaceBlobPage overwrite whole pages through PageFile, which
 * flushes each write and throws if the stream has failed.
 */
#include "support/damage.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "db/fb.h"

namespace tolvane::test {

namespace {

constexpr std::uint8_t kDataPage = 5;   // page types of the on-disk structure
constexpr std::uint8_t kBlobPage = 8;

// Reads `bytes` bytes at `at` as a little-endian number; the loop starts at the highest byte, so
// bytes 0x34 0x12 give 0x1234.
std::uint32_t little(const std::string& page, size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(page[at + i]);
    return v;
}

// The file's pages, read and written whole; the page size from the header.
struct PageFile {
    explicit PageFile(const std::string& file) : io(file, std::ios::in | std::ios::out | std::ios::binary) {
        // The page size is two bytes at offset 16 of page 0. read(0) works while size is still 0,
        // because page 0 seeks to offset 0 and reads only 64 bytes.
        size = little(read(0), 16, 2);
        // A failed open or a size under 1024 is taken to mean the file holds no usable header.
        if (!io || size < 1024) throw std::runtime_error("no database header in " + file);
        // Integer division counts whole pages only, so a cut-off last page is never scanned.
        pages = static_cast<std::uint32_t>(std::filesystem::file_size(file) / size);
    }
    std::string read(std::uint32_t page) {
        std::string bytes(page == 0 ? 64 : size, '\0');
        io.seekg(std::streamoff{page} * size).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }
    void write(std::uint32_t page, const std::string& bytes) {
        io.seekp(std::streamoff{page} * size).write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush();
        if (!io) throw std::runtime_error("cannot write page " + std::to_string(page));
    }
    // Page -> its header's fields at `a` and `b`, of the pages of `type`.
    std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> headers(std::uint8_t type, int bBytes) {
        std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> found;
        // Page 0 is skipped, and each page's type is its first byte.
        for (std::uint32_t p = 1; p < pages; ++p)
            if (const std::string page = read(p); static_cast<std::uint8_t>(page[0]) == type)
                found[p] = {little(page, 16, 4), little(page, 20, bBytes)};
        return found;
    }
    std::fstream io;
    std::uint32_t size = 0;
    std::uint32_t pages = 0;
};

}  // namespace

void fillRows(const std::string& file, const std::string& insert, int count,
              const std::function<void(db::Query&, int)>& more) {
    db::Connection c;
    c.databaseName = file;
    db::Transaction tr(c);
    db::Query q(c, tr);
    q.sqlAdd(insert);
    // The fixed seed makes every run store the same strings. Each character is one of 90 printable
    // codes from '!', drawn by a linear congruential step, so the text hardly compresses.
    unsigned seed = 7;
    for (int n = 1; n <= count; ++n) {
        q.paramByName("parNO").setInteger(n);
        for (const char* p : {"parA", "parB", "parC", "parD"}) {
            std::string t;
            for (int k = 0; k < 20; ++k) t += static_cast<char>('!' + (seed = seed * 1103515245 + 12345) % 90);
            q.paramByName(p).setString(t);
        }
        // `more` runs after the standard parameters and before the insert, so it may also override
        // them for row n.
        if (more) more(q, n);
        q.execQuery();
    }
    tr.commitRetaining();
}

std::vector<std::uint32_t> dataPagesOf(const std::string& file, const std::string& table) {
    int relation = 0;
    {
        db::Connection c;
        c.databaseName = file;
        db::Transaction tr(c);
        db::Query q(c, tr);
        q.sqlAdd("select RDB$RELATION_ID from RDB$RELATIONS where RDB$RELATION_NAME = :parNAME");
        q.paramByName("parNAME").setString(table);
        q.open();
        relation = q.fields(0).asInteger();
    }
    std::map<std::uint32_t, std::uint32_t> bySequence;   // data page: sequence at 16, relation at 20
    for (const auto& [page, fields] : PageFile(file).headers(kDataPage, 2))
        if (static_cast<int>(fields.second) == relation) bySequence[fields.first] = page;
    std::vector<std::uint32_t> pages;
    for (const auto& [sequence, page] : bySequence) pages.push_back(page);
    return pages;
}

void scramblePage(const std::string& file, std::uint32_t page, std::uint32_t offset, std::uint32_t length,
                  bool zeros) {
    PageFile f(file);
    std::string bytes = f.read(page);
    // Seeding with the page number gives the same page the same bytes on each run; each byte is
    // bits 16 to 23 of the step.
    unsigned seed = page;
    // Stops after `length` bytes or at the page end, whichever comes first, so length ~0u covers
    // the rest of the page from `offset`.
    for (std::uint32_t i = offset; i - offset < length && i < bytes.size(); ++i)
        bytes[i] = zeros ? '\0' : static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
    f.write(page, bytes);
}

void zeroDataPage(const std::string& file, const std::string& table, int nth) {
    // at() throws std::out_of_range when the table has fewer than nth + 1 data pages.
    scramblePage(file, dataPagesOf(file, table).at(static_cast<size_t>(nth)), 0, ~0u, true);
}

std::string damagedTableLine(const std::string& file, int nth) {
    return file + (nth == 0 ? " を読めません：ファイルが壊れています\n"
                            : " が壊れていて、途中から先を読めません（読めたところまでを表示します）\n");
}

void misplaceBlobPage(const std::string& file) {
    PageFile f(file);
    // Lead page -> (sequence -> page) of every blob (blob page: lead at 16, sequence at 20).
    std::map<std::uint32_t, std::map<std::uint32_t, std::uint32_t>> blobs;
    for (const auto& [page, fields] : f.headers(kBlobPage, 4)) blobs[fields.first][fields.second] = page;
    std::vector<const std::map<std::uint32_t, std::uint32_t>*> large;
    for (const auto& [lead, pages] : blobs)
        if (pages.size() >= 3) large.push_back(&pages);
    if (large.size() < 2) throw std::runtime_error(file + " holds fewer than two blobs of three pages");
    // Sequence 1 of the first blob gets sequence 2 of the second.
    f.write(large[0]->at(1), f.read(large[1]->at(2)));
}

}  // namespace tolvane::test

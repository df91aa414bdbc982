// Queries: statement text with named parameters, execution in SQL dialect 1,
// rows fetched to the client, cursor, fields read on demand, bookmarks.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>

#include "db/fb.h"

#include <regex>
#include "db/fb_detail.h"

namespace tolvane::db {

using detail::clearUpperVectorState;
using detail::DbState;
using detail::statusError;
using detail::throwStatus;

namespace {

// The SQL dialect passed to every prepare, both for the statement itself and for the unordered
// rerun in readWhatCan.
constexpr unsigned short kDialect = 1;

// ------------------------------------------------------------ small helpers

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Only ASCII a to z are raised; every other byte is copied unchanged. Every case-insensitive name
// comparison in this file goes through it: parameter names, column names, field lookups and the
// SELECT test.
std::string upperAscii(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = upper(c);
    return u;
}

// Only a letter or underscore may follow ':' for it to start a parameter name. So in `:1` or `: x`
// the colon stays literal text in rewriteParams.
bool isIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Digits and '$' may follow the first character, so `:a$1` names the single parameter a$1.
bool isIdentChar(char c) { return isIdentStart(c) || (c >= '0' && c <= '9') || c == '$'; }

// General format with up to 15 significant digits. For example, 0.1 gives "0.1" and 1e20 gives
// "1e+20". The result is used for display text, for number-to-blob parameters and in error
// messages.
std::string formatFloat(double d) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
    return std::string(buf, r.ptr);
}

// Strips only spaces and tabs at both ends, not newlines. So " 12\n" still fails parseInteger.
std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Parses into 64 bits so that a value outside the int32 range is reported instead of wrapping;
// "3000000000" parses but fails the range check. The '+' is stripped by hand because from_chars
// rejects a leading plus sign.
std::int32_t parseInteger(std::string_view text) {
    std::string_view s = trimSpaces(text);
    std::string_view digits = s;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::int64_t v = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // Empty text, trailing characters (in "12abc" the parse stops at 'a') and out-of-range values
    // all throw the same message, which quotes the untrimmed input.
    if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() ||
        v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        throw Error("'" + std::string(text) + "' is not a valid integer value");
    return static_cast<std::int32_t>(v);
}

// from_chars ignores the locale, so '.' is always the decimal point. The whole trimmed text must
// be consumed, and a leading '+' is accepted by stripping it first.
double parseFloat(std::string_view text) {
    std::string_view s = trimSpaces(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
        throw Error("'" + std::string(text) + "' is not a valid floating point value");
    return v;
}

// nearbyint rounds in the current rounding mode, which is half-to-even by default: 2.5 gives 2 and
// 3.5 gives 4. The negated range test also rejects NaN, because every comparison with NaN is
// false.
std::int32_t roundToInt32(double d) {
    const double r = std::nearbyint(d);
    if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max()))
        throw Error(formatFloat(d) + " is not a valid integer value");
    return static_cast<std::int32_t>(r);
}

// Scales are zero or negative for exact numerics. A stored 12345 with scale -2 becomes 12345 *
// 0.01 = 123.45.
double powerOfTen(int scale) { return std::pow(10.0, scale); }

// ---------------------------------------------------------------- XSQLDA

struct SqldaDeleter {
    // XSQLDA blocks come from calloc in allocSqlda, so they are released with free.
    void operator()(XSQLDA* p) const { std::free(p); }
};
using SqldaPtr = std::unique_ptr<XSQLDA, SqldaDeleter>;

// Returns a zeroed block sized by XSQLDA_LENGTH for n variables. n below 1 is raised to 1, so
// prepare and describe always have a slot and report the real count in sqld. Throws bad_alloc when
// calloc fails.
SqldaPtr allocSqlda(int n) {
    if (n < 1) n = 1;
    auto* p = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
    if (!p) throw std::bad_alloc();
    p->version = SQLDA_VERSION1;
    p->sqln = static_cast<ISC_SHORT>(n);
    return SqldaPtr(p);
}

// ---------------------------------------------------------------- rewriting

// The statement with every `:name` outside literals and comments replaced by
// `?`, and the name at each `?` (empty for a `?` written as such).
struct ParsedSql {
    // The rewritten statement. It is the same as the input except that each :name has shrunk to
    // one '?'.
    std::string text;
    // One entry per '?', in text order. Its index is the input position the engine describes,
    // which is how positionParam and bind line up.
    std::vector<std::string> positions;
};

// Worked example: "where a = :A and b = ? and c = ':x'" gives the text "where a = ? and b = ? and
// c = ':x'" and the positions {"A", ""}. The quoted :x is left alone.
ParsedSql rewriteParams(std::string_view sql) {
    ParsedSql p;
    p.text.reserve(sql.size());
    const size_t n = sql.size();
    size_t i = 0;
    while (i < n) {
        const char c = sql[i];
        // Single-quoted literals and double-quoted identifiers are copied verbatim. A doubled
        // quote inside them is an escaped quote and does not end them.
        if (c == '\'' || c == '"') {
            size_t j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            // For an unterminated quote j reaches n. The min keeps end at n, so the rest of the
            // text is copied as it stands.
            const size_t end = std::min(j + 1, n);
            p.text.append(sql.substr(i, end - i));
            i = end;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const size_t j = sql.find("*/", i + 2);
            const size_t end = j == std::string_view::npos ? n : j + 2;
            p.text.append(sql.substr(i, end - i));
            i = end;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            const size_t j = sql.find('\n', i);
            const size_t end = j == std::string_view::npos ? n : j;
            p.text.append(sql.substr(i, end - i));
            i = end;
        } else if (c == ':' && i + 1 < n && isIdentStart(sql[i + 1])) {
            size_t j = i + 1;
            while (j < n && isIdentChar(sql[j])) ++j;
            p.positions.emplace_back(sql.substr(i + 1, j - i - 1));
            p.text += '?';
            i = j;
        } else if (c == '?') {
            p.positions.emplace_back();
            p.text += '?';
            ++i;
        } else {
            p.text += c;
            ++i;
        }
    }
    return p;
}

// Whether the statement's first word is SELECT (blanks and comments before it skipped).
bool startsWithSelect(std::string_view sql) {
    size_t i = 0;
    for (;;) {
        while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
        if (sql.substr(i, 2) == "/*") {
            const size_t end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? sql.size() : end + 2;
        } else if (sql.substr(i, 2) == "--") {
            const size_t end = sql.find('\n', i);
            i = end == std::string_view::npos ? sql.size() : end + 1;
        } else {
            break;
        }
    }
    // The comparison ignores case, and the word must end there. "SELECTED" fails because 'E' is an
    // identifier character, while "select*" and "select" alone pass. Text starting with WITH is
    // not counted as a select.
    return upperAscii(sql.substr(i, 6)) == "SELECT" && (i + 6 >= sql.size() || !isIdentChar(sql[i + 6]));
}

// ---------------------------------------------------------------- rows

struct Column {
    std::string name;      // alias as the server describes it
    std::string sqlName;   // column name in its table
    // The low bit of sqltype (the nullable flag) is cleared, so the SQL_* constants can be
    // compared directly.
    short type = 0;        // sqltype without the null flag
    short scale = 0;
    short len = 0;
    // The byte offset of the value inside one row (fetchBuf or a RowStore copy). For VARYING it
    // points at the 2-byte length prefix.
    size_t dataOff = 0;
    // The offset of the 2-byte null indicator that the engine writes for this column.
    size_t indOff = 0;
};

// All rows of a result, each a copy of the fetch buffer, in chunks so that
// growing never moves what was fetched.
class RowStore {
public:
    // Sizes chunks to hold about 1 MiB of whole rows; a row of 100 bytes gives 10485 rows per
    // chunk. A rowSize of 0 is treated as 1 for the division only.
    void reset(size_t rowSize) {
        chunks_.clear();
        count_ = 0;
        rowSize_ = rowSize;
        perChunk_ = std::max<size_t>(1, (1u << 20) / std::max<size_t>(rowSize, 1));
    }
    // A new chunk is allocated exactly when every existing one is full, so earlier row pointers
    // stay valid. The returned bytes are uninitialised; the caller must fill all rowSize of them.
    char* append() {
        if (count_ == chunks_.size() * perChunk_)
            chunks_.emplace_back(new char[perChunk_ * rowSize_]);
        char* p = chunks_.back().get() + (count_ % perChunk_) * rowSize_;
        ++count_;
        return p;
    }
    // No bounds check is made; i must be below size().
    const char* row(size_t i) const { return chunks_[i / perChunk_].get() + (i % perChunk_) * rowSize_; }
    size_t size() const { return count_; }
    // Drops every chunk but keeps the row size, so append can follow at once.
    void clear() { reset(rowSize_); }
    // The rows in the order `less` gives, equal ones as they were.
    template <typename Less>
    void sort(Less less) {
        // Each row is copied into its own string, the strings are stable-sorted, and the rows are
        // written back in place. This needs a second full copy of the rows in memory while it
        // runs.
        std::vector<std::string> copies;
        copies.reserve(count_);
        for (size_t i = 0; i < count_; ++i) copies.emplace_back(row(i), rowSize_);
        std::stable_sort(copies.begin(), copies.end(),
                         [&](const std::string& a, const std::string& b) { return less(a.data(), b.data()); });
        for (size_t i = 0; i < count_; ++i)
            std::memcpy(chunks_[i / perChunk_].get() + (i % perChunk_) * rowSize_, copies[i].data(), rowSize_);
    }

private:
    std::vector<std::unique_ptr<char[]>> chunks_;
    size_t rowSize_ = 0;
    size_t perChunk_ = 1;
    size_t count_ = 0;
};

// Described type of an input position, kept because binding changes the XSQLVAR.
struct Slot {
    // This is sqltype with the null bit cleared. bind compares it against SQL_BLOB, SQL_TEXT and
    // the other types, and restores it for NULL values.
    short type = 0;
    short subtype = 0;
    short len = 0;
    short scale = 0;
};

}  // namespace

// ----------------------------------------------------------------- Query::Impl

struct Query::Impl final : detail::HandleHolder {
    // The owning Query. Through it this code reaches the transaction (tr_), and Field back
    // pointers and observer callbacks use it too.
    Query& q;
    // Shared with the connection, so that the destructor can tell whether the attachment still
    // exists before freeing the statement.
    std::shared_ptr<DbState> state;

    // Text and parameters.
    std::vector<std::string> lines;
    // Cleared by sqlAdd and sqlClear; ensureParsed rewrites the text again only when this is
    // false.
    bool parsed = false;
    ParsedSql parsedSql;
    // Held through unique_ptr so that a Param whose name survives a text change keeps its address
    // when ensureParsed carries it over.
    std::vector<std::unique_ptr<Param>> params;
    // For example, ":a, ?, :A" gives {0, -1, 0}: both spellings of a share one Param, and the bare
    // '?' has none.
    std::vector<int> positionParam;   // input position -> index in params, -1 = none

    // Prepared statement.
    isc_stmt_handle stmt = 0;
    // prepare compares this to the current rewritten text, to skip preparing the same statement
    // twice.
    std::string preparedText;   // rewritten text the handle holds
    // The engine's statement type code. returnsRows uses it to choose between fetching and
    // executing once.
    int stmtType = 0;
    // The output descriptor. After describe, its variables point into fetchBuf.
    SqldaPtr out;
    // The input descriptor. bind rewrites its types, lengths and data pointers on every run.
    SqldaPtr in;
    // The engine's own types of the input positions, kept because bind overwrites the XSQLVAR
    // fields.
    std::vector<Slot> slots;
    std::vector<Column> cols;
    // The bytes in one row of fetchBuf and of each RowStore copy. It is a multiple of 8 and at
    // least 8.
    size_t rowSize = 0;
    // Allocated as max_align_t so that the buffer start is suitably aligned for every column type
    // the engine writes.
    std::unique_ptr<std::max_align_t[]> fetchBuf;

    // Result.
    bool active = false;
    RowStore rows;
    // A 0-based row index, or -1 when the result is empty or closed.
    int pos = -1;
    bool bof = true;
    bool eof = true;
    std::vector<std::unique_ptr<Field>> fields;
    std::unordered_map<std::string, int> fieldIndex;   // upper-case name -> index

    // Blobs of the current row, read on first access.
    int cacheRow = -1;
    // One slot per column, and only blob columns ever get filled. It is valid only while cacheRow
    // equals pos.
    std::vector<std::optional<std::string>> blobCache;

    // These observers are not owned; the callers add and remove them.
    std::vector<QueryObserver*> observers;

    // Registering here lets the connection call connectionClosing on this query if the connection
    // closes first.
    Impl(Query& query, std::shared_ptr<DbState> s) : q(query), state(std::move(s)) {
        state->holders.push_back(this);
    }

    // The statement is freed only while the Connection object and its attachment still exist.
    // Otherwise the handle already went away with the attachment (see connectionClosing).
    ~Impl() {
        if (!state->gone && stmt && state->db) {
            ISC_STATUS_ARRAY status;
            isc_dsql_free_statement(status, &stmt, DSQL_drop);
        }
        state->removeHolder(this);
    }

    // Forgetting the handle and the text makes the next prepare allocate a new statement, instead
    // of reusing one that died with the attachment.
    void connectionClosing() override {
        stmt = 0;   // freed with the attachment
        preparedText.clear();
    }

    // ---- text and parameters

    std::string text() const {
        // Pieces are joined with '\n' and there is no trailing newline. So a `--` comment inside
        // one sqlAdd piece ends with that piece.
        std::string t;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i) t += '\n';
            t += lines[i];
        }
        return t;
    }

    void ensureParsed() {
        if (parsed) return;
        // Example: the old params are {A = 5} and the new text is ":b and :a". Then b gets a new
        // NULL Param, and the old A object (value 5, name still spelled "A") is carried over at
        // index 1.
        parsedSql = rewriteParams(text());
        // Parameters of the new text; a value set for a name the text still has is kept.
        std::vector<std::unique_ptr<Param>> old = std::move(params);
        params.clear();
        // Every position starts at -1, and unnamed '?' positions keep that.
        positionParam.assign(parsedSql.positions.size(), -1);
        std::unordered_map<std::string, int> byName;
        for (size_t i = 0; i < parsedSql.positions.size(); ++i) {
            const std::string& name = parsedSql.positions[i];
            if (name.empty()) continue;
            const std::string key = upperAscii(name);
            auto it = byName.find(key);
            if (it == byName.end()) {
                std::unique_ptr<Param> p;
                // Matches ignore case. A carried-over entry is moved out and left null, hence the
                // `o &&` test on later searches.
                for (auto& o : old)
                    if (o && upperAscii(o->name_) == key) { p = std::move(o); break; }
                if (!p) {
                    p = std::make_unique<Param>();
                    p->name_ = name;
                }
                // The first spelling of a name in the text becomes the name of a newly created
                // Param.
                it = byName.emplace(key, static_cast<int>(params.size())).first;
                params.push_back(std::move(p));
            }
            positionParam[i] = it->second;
        }
        parsed = true;
    }

    // ---- prepare

    void freeStatement() {
        // The library is called only when there is both a handle and an attachment. The handle and
        // text are cleared either way.
        if (stmt && state->db) {
            ISC_STATUS_ARRAY status;
            isc_dsql_free_statement(status, &stmt, DSQL_drop);
        }
        stmt = 0;
        preparedText.clear();
    }

    void prepare() {
        ensureParsed();
        // If the rewritten text is unchanged, the handle, descriptors, slots and row layout from
        // the last describe are all reused.
        if (stmt && preparedText == parsedSql.text) return;
        // The server receives the statement in Shift-JIS.
        const std::string sjis = toShiftJis(parsedSql.text);
        ISC_STATUS_ARRAY status;
        auto* tr = static_cast<isc_tr_handle*>(q.tr_.handle());
        // An existing handle is prepared again for the new text. preparedText is cleared first so
        // that a failure leaves no stale match.
        if (stmt) {
            preparedText.clear();
        } else if (isc_dsql_allocate_statement(status, &state->db, &stmt)) {
            stmt = 0;
            state->fail(status, Connection::Failure::Read);
        }
        // With one slot, prepare reports the real column count in sqld. describe enlarges the
        // descriptor when there are more.
        out = allocSqlda(1);
        // Texts of 65536 bytes or more are passed with length 0. The client API then reads the
        // text up to its terminating NUL, which c_str supplies.
        const unsigned short len = sjis.size() < 65536 ? static_cast<unsigned short>(sjis.size()) : 0;
        // On failure the handle is dropped, so the next prepare starts from a new allocation.
        if (isc_dsql_prepare(status, tr, &stmt, len, sjis.c_str(), kDialect, out.get())) {
            ISC_STATUS_ARRAY s2;
            isc_dsql_free_statement(s2, &stmt, DSQL_drop);
            stmt = 0;
            state->fail(status, Connection::Failure::Read);
        }
        // If describe throws (for example on the parameter count check), the statement is freed.
        // That way no half-described handle is kept under a matching text.
        try {
            describe();
        } catch (...) {
            freeStatement();
            throw;
        }
        // This is set only after everything succeeded. It is what lets the next prepare skip work.
        preparedText = parsedSql.text;
    }

    void describe() {
        ISC_STATUS_ARRAY status;
        // The output is described a second time only when prepare found more columns than the
        // one-slot descriptor could hold.
        if (out->sqld > out->sqln) {
            out = allocSqlda(out->sqld);
            if (isc_dsql_describe(status, &stmt, SQLDA_VERSION1, out.get())) throwStatus(status);
        }
        in = allocSqlda(1);
        // Input descriptors are grown the same way: first one slot, then exactly sqld slots.
        if (isc_dsql_describe_bind(status, &stmt, SQLDA_VERSION1, in.get())) throwStatus(status);
        if (in->sqld > in->sqln) {
            in = allocSqlda(in->sqld);
            if (isc_dsql_describe_bind(status, &stmt, SQLDA_VERSION1, in.get())) throwStatus(status);
        }
        // positionParam is indexed by input position. If the engine's count differs from the
        // rewriter's, values would land in the wrong places, so the statement is refused.
        if (static_cast<size_t>(in->sqld) != parsedSql.positions.size())
            throw Error("The statement has " + std::to_string(in->sqld) + " parameters, the text " +
                        std::to_string(parsedSql.positions.size()));
        // These are copied before bind, which rewrites the XSQLVARs in place.
        slots.resize(in->sqld);
        for (int i = 0; i < in->sqld; ++i) {
            const XSQLVAR& v = in->sqlvar[i];
            slots[i] = Slot{static_cast<short>(v.sqltype & ~1), v.sqlsubtype, v.sqllen, v.sqlscale};
        }

        // The answer has the layout item byte, 2-byte little-endian length, value. So {item, 4, 0,
        // 1, 0, 0, 0} gives the type 1.
        char item = isc_info_sql_stmt_type;
        char buf[16] = {};
        if (isc_dsql_sql_info(status, &stmt, 1, &item, sizeof buf, buf)) throwStatus(status);
        // If the item is missing from the answer, the type stays 0. returnsRows is then false and
        // the statement is executed once.
        stmtType = 0;
        if (buf[0] == isc_info_sql_stmt_type) {
            const short l = static_cast<short>(isc_vax_integer(buf + 1, 2));
            stmtType = static_cast<int>(isc_vax_integer(buf + 3, l));
        }

        // Output: one buffer laid out once; every fetch fills it, and a row is its copy.
        cols.clear();
        // Worked layout for VARCHAR(10), INTEGER. The varchar takes 12 bytes at 0, with its
        // indicator at 12. The integer aligns to 16 and takes 16 to 19, with its indicator at 20.
        // The end, 22, is rounded to 24, which is the rowSize.
        size_t off = 0;
        auto align = [&off](size_t a) { off = (off + a - 1) / a * a; };
        for (int i = 0; i < out->sqld; ++i) {
            XSQLVAR& v = out->sqlvar[i];
            Column c;
            c.name.assign(v.aliasname, v.aliasname_length);
            c.sqlName.assign(v.sqlname, v.sqlname_length);
            c.type = static_cast<short>(v.sqltype & ~1);
            c.scale = v.sqlscale;
            c.len = v.sqllen;
            size_t size = static_cast<size_t>(v.sqllen);
            // Numeric and date types are aligned on their own size, capped at 8. CHAR needs no
            // alignment, and VARYING aligns on its 2-byte length.
            size_t a = 8;
            if (c.type == SQL_VARYING) { size += 2; a = 2; }
            else if (c.type == SQL_TEXT) a = 1;
            else a = std::clamp<size_t>(size, 1, 8);
            align(a);
            c.dataOff = off;
            // Each column gets at least one byte, so even a zero sqllen yields a distinct offset.
            off += std::max<size_t>(size, 1);
            align(2);
            c.indOff = off;
            off += 2;
            cols.push_back(std::move(c));
        }
        align(8);
        rowSize = std::max<size_t>(off, 8);
        // The buffer size is rounded up to whole max_align_t units; it must cover rowSize because
        // every fetch writes the full layout.
        fetchBuf.reset(new std::max_align_t[(rowSize + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)]);
        char* base = reinterpret_cast<char*>(fetchBuf.get());
        for (int i = 0; i < out->sqld; ++i) {
            XSQLVAR& v = out->sqlvar[i];
            // Forcing the nullable flag makes the engine write an indicator for every column, NOT
            // NULL ones too, so nullIn can read any column.
            v.sqltype = static_cast<ISC_SHORT>(v.sqltype | 1);   // always report NULL
            v.sqldata = base + cols[i].dataOff;
            v.sqlind = reinterpret_cast<ISC_SHORT*>(base + cols[i].indOff);
        }
    }

    // ---- parameters to the input buffer

    ISC_QUAD createBlob(const std::string& bytes, short subtype) {
        ISC_STATUS_ARRAY status;
        isc_blob_handle bh = 0;
        ISC_QUAD id{};
        auto* tr = static_cast<isc_tr_handle*>(q.tr_.handle());
        // This blob parameter buffer names the text subtype as both source and target. It is
        // passed only for text blobs; every other blob is created without one.
        const char bpb[] = {isc_bpb_version1, isc_bpb_source_type, 1, static_cast<char>(subtype),
                            isc_bpb_target_type, 1, static_cast<char>(subtype)};
        const bool text = subtype == isc_blob_text;
        if (isc_create_blob2(status, &state->db, tr, &bh, &id, text ? sizeof bpb : 0,
                             text ? bpb : nullptr))
            state->fail(status, Connection::Failure::Write);
        size_t done = 0;
        // Each segment length must fit the unsigned short that isc_put_segment takes.
        constexpr size_t kSegment = 65000;
        while (done < bytes.size()) {
            const size_t n = std::min(kSegment, bytes.size() - done);
            // When a segment fails, the blob is cancelled so that its partial contents are
            // discarded. The original status is then thrown.
            if (isc_put_segment(status, &bh, static_cast<unsigned short>(n), bytes.data() + done)) {
                ISC_STATUS_ARRAY s2;
                isc_cancel_blob(s2, &bh);
                state->fail(status, Connection::Failure::Write);
            }
            done += n;
        }
        if (isc_close_blob(status, &bh)) state->fail(status, Connection::Failure::Write);
        // The returned id is written into the input buffer; it refers to a blob created in the
        // query's transaction.
        return id;
    }

    // Buffers the XSQLVARs point into during one execution.
    std::vector<std::string> inData;
    // The null indicators for each position. Every XSQLVAR's sqlind points at its element here.
    std::vector<ISC_SHORT> inInd;

    // Every XSQLVAR is pointed into inData and inInd, so both must stay untouched until the
    // execute in run returns. The next bind replaces them.
    void bind() {
        const int n = in->sqld;
        inData.assign(n, std::string());
        inInd.assign(n, 0);
        for (int i = 0; i < n; ++i) {
            XSQLVAR& v = in->sqlvar[i];
            const Slot& s = slots[i];
            // Unnamed '?' positions have no Param and are bound as NULL.
            const Param* p = positionParam[i] >= 0 ? params[positionParam[i]].get() : nullptr;
            std::string& data = inData[i];
            v.sqlind = &inInd[i];
            v.sqlscale = 0;
            v.sqlsubtype = 0;
            const Param::Kind kind = p ? p->kind_ : Param::Kind::Null;
            // A NULL keeps the described type, length, scale and subtype. Its zeroed buffer of
            // sqllen + 8 bytes is large enough for any of them, including a VARYING length prefix.
            if (kind == Param::Kind::Null) {
                v.sqltype = static_cast<ISC_SHORT>(s.type | 1);
                v.sqllen = s.len;
                v.sqlscale = s.scale;
                v.sqlsubtype = s.subtype;
                data.assign(static_cast<size_t>(std::max<short>(s.len, 0)) + 8, '\0');
                inInd[i] = -1;
            } else if (s.type == SQL_BLOB) {
                std::string bytes;
                if (kind == Param::Kind::Integer) bytes = std::to_string(p->i_);
                else if (kind == Param::Kind::Double) bytes = formatFloat(p->d_);
                else bytes = p->bytes_;
                const ISC_QUAD id = createBlob(bytes, s.subtype);
                data.assign(reinterpret_cast<const char*>(&id), sizeof id);
                v.sqltype = SQL_BLOB | 1;
                v.sqllen = sizeof(ISC_QUAD);
                v.sqlsubtype = s.subtype;
            } else if (kind == Param::Kind::Integer) {
                const ISC_LONG x = static_cast<ISC_LONG>(p->i_);
                data.assign(reinterpret_cast<const char*>(&x), sizeof x);
                v.sqltype = SQL_LONG | 1;
                v.sqllen = sizeof x;
            } else if (kind == Param::Kind::Double) {
                const double x = p->d_;
                data.assign(reinterpret_cast<const char*>(&x), sizeof x);
                v.sqltype = SQL_DOUBLE | 1;
                v.sqllen = sizeof x;
            } else {
                const std::string& bytes = p->bytes_;
                // Above 32765 bytes the value cannot be sent as a VARYING parameter, so it is
                // refused before anything is sent.
                if (bytes.size() > 32765)
                    throw Error("The value of parameter " + p->name_ + " is longer than 32765 bytes");
                const unsigned short l = static_cast<unsigned short>(bytes.size());
                data.resize(2 + bytes.size());
                std::memcpy(data.data(), &l, 2);
                std::memcpy(data.data() + 2, bytes.data(), bytes.size());
                v.sqltype = SQL_VARYING | 1;
                v.sqllen = static_cast<ISC_SHORT>(bytes.size());
                // The character set of the place it goes to, so nothing is transliterated.
                v.sqlsubtype = (s.type == SQL_TEXT || s.type == SQL_VARYING) ? s.subtype : 0;
            }
            // Nothing resizes data after this point, so the pointer stays valid for the execution.
            v.sqldata = data.data();
        }
    }

    // ---- execution

    bool returnsRows() const {
        // Only selects and selects for update are fetched; every other statement type is executed
        // once.
        return stmtType == isc_info_sql_stmt_select || stmtType == isc_info_sql_stmt_select_for_upd;
    }

    // The order matters. The transaction is started (which also attaches), the text is parsed, a
    // damaged file is refused writes, then the statement is prepared, bound and executed.
    void run() {
        clearUpperVectorState();
        q.tr_.ensureStarted();   // attaches on first use
        // A file found damaged gets no statement but a select, not even to
        // prepare one (after a failed consistency check the engine would
        // answer any statement with that failure again).
        ensureParsed();
        // Only the leading word decides. A statement opening with WITH or EXECUTE is refused on a
        // damaged file even when it only reads.
        if (!startsWithSelect(parsedSql.text)) state->refuseWriteWhenDamaged();
        prepare();
        bind();
        ISC_STATUS_ARRAY status;
        auto* tr = static_cast<isc_tr_handle*>(q.tr_.handle());
        // The engine gets no input descriptor when there are no parameters.
        XSQLDA* inDa = in->sqld > 0 ? in.get() : nullptr;
        if (returnsRows()) {
            rows.reset(rowSize);
            // readWhatCan always throws, so becomeActive here runs only after a complete fetch.
            if (!fetchAll(stmt, inDa, status)) readWhatCan(statusError(status), inDa);
            becomeActive();
        } else if (out->sqld > 0) {
            // execute procedure with output values: one row.
            if (isc_dsql_execute2(status, tr, &stmt, SQLDA_VERSION1, inDa, out.get()))
                state->fail(status, Connection::Failure::Write);
            // The procedure's output values already sit in fetchBuf, because out points there.
            // Copying them as one row lets them be read like a select's.
            rows.reset(rowSize);
            std::memcpy(rows.append(), fetchBuf.get(), rowSize);
            becomeActive();
        } else {
            if (isc_dsql_execute(status, tr, &stmt, SQLDA_VERSION1, inDa))
                state->fail(status, Connection::Failure::Write);
            // Only statements that neither fetch nor return values count affected rows.
            affected = countAffected();
        }
    }

    // Executes a select on `handle` and appends its rows; false (the cursor
    // closed, `status` the failure) when the execution or a fetch failed.
    bool fetchAll(isc_stmt_handle& handle, XSQLDA* inDa, ISC_STATUS* status) {
        // The rows land in fetchBuf through `out`, whatever handle is fetched, and are copied from
        // there.
        auto* tr = static_cast<isc_tr_handle*>(q.tr_.handle());
        if (isc_dsql_execute(status, tr, &handle, SQLDA_VERSION1, inDa)) return false;
        ISC_STATUS r;
        const char* buf = reinterpret_cast<const char*>(fetchBuf.get());
        while ((r = isc_dsql_fetch(status, &handle, SQLDA_VERSION1, out.get())) == 0)
            std::memcpy(rows.append(), buf, rowSize);
        // A return of 100 means the cursor is exhausted. The cursor is closed, and a failure to
        // close throws as a read failure.
        if (r == 100) {
            if (isc_dsql_free_statement(status, &handle, DSQL_close) == 0) return true;
            state->fail(status, Connection::Failure::Read);
        }
        // The cursor is closed with a separate status array, so that `status` still holds the
        // original failure for the caller.
        ISC_STATUS_ARRAY s2;
        isc_dsql_free_statement(s2, &handle, DSQL_close);
        return false;
    }

    // A select failed. When the file is damaged, the rows before the damaged
    // page are kept and the query opens on them, with PartialReadError said
    // once. A statement ordered by one column cannot give any row before it
    // has read them all (the engine sorts first), so it is run again in the
    // table's own order up to the damage, and what it read is sorted here.
    void readWhatCan(const Error& cause, XSQLDA* inDa) {
        // A failure that does not say the file is damaged drops any rows already read and throws
        // as an ordinary read failure.
        if (!cause.fileDamaged()) {
            rows.clear();
            throw state->failure(cause, Connection::Failure::Read);
        }
        // The pattern matches only a trailing ORDER BY on one plain column name. For "select *
        // from t order by name desc", group 1 is "select * from t", group 2 is "name" and group 4
        // is "desc". "order by a, b" or "order by 2" does not match.
        static const std::regex orderedByOne(
            R"(^([\s\S]*\S)\s+order\s+by\s+([A-Za-z_][A-Za-z0-9_$]*)(\s+(asc|ascending|desc|descending))?\s*$)",
            std::regex::icase);
        std::smatch m;
        // The name must be a result column, found by table name or alias; otherwise there is no
        // rerun and no sort.
        const int column = std::regex_match(parsedSql.text, m, orderedByOne) ? columnNamed(m[2].str()) : -1;
        // The rerun happens only when the ordered run gave no rows at all.
        if (column >= 0 && rows.size() == 0) {
            isc_stmt_handle unordered = 0;
            ISC_STATUS_ARRAY status;
            // Group 1 comes from the rewritten text, so its '?' positions match and inDa binds the
            // same values.
            const std::string sjis = toShiftJis(m[1].str());
            auto* tr = static_cast<isc_tr_handle*>(q.tr_.handle());
            // This descriptor is only used to check that the rerun has the same number of columns;
            // fetchAll still fetches with `out`.
            SqldaPtr described = allocSqlda(out->sqld);
            XSQLDA* outDa = described.get();
            // Failures to allocate, prepare or fetch here are ignored. Whatever rows came before
            // the damage, possibly none, are kept and sorted.
            if (isc_dsql_allocate_statement(status, &state->db, &unordered) == 0) {
                // Same columns, so the rows land in the same buffer as the ordered ones'.
                if (isc_dsql_prepare(status, tr, &unordered, 0, sjis.c_str(), kDialect, outDa) == 0 &&
                    outDa->sqld == out->sqld)
                    fetchAll(unordered, inDa, status);
                ISC_STATUS_ARRAY s2;
                isc_dsql_free_statement(s2, &unordered, DSQL_drop);
            }
            const Column& c = cols[static_cast<size_t>(column)];
            // Group 4 starting with d or D means DESC or DESCENDING; anything else sorts
            // ascending.
            const bool descending = m[4].matched && (m[4].str()[0] == 'd' || m[4].str()[0] == 'D');
            // The sort is stable, so rows with equal values keep the order in which the rerun read
            // them.
            rows.sort([&](const char* a, const char* b) {
                const int order = compareIn(a, b, c);
                return descending ? order > 0 : order < 0;
            });
        }
        // The query opens on the partial rows first, so the caller can read them after catching
        // PartialReadError.
        becomeActive();
        throw PartialReadError(state->failure(cause, Connection::Failure::PartialRead));
    }

    // For each column the table column name is checked before the alias, and the first column that
    // matches either wins.
    int columnNamed(const std::string& name) const {
        const std::string key = upperAscii(name);
        for (size_t i = 0; i < cols.size(); ++i)
            if (upperAscii(cols[i].sqlName) == key || upperAscii(cols[i].name) == key) return static_cast<int>(i);
        return -1;
    }

    // The engine's order of one column's values: NULL first, numbers by
    // value, text by its bytes, trailing blanks ignored.
    static int compareIn(const char* a, const char* b, const Column& c) {
        // NULL sorts before everything; two NULLs compare equal, so NULL against 5 gives -1.
        const bool na = nullIn(a, c), nb = nullIn(b, c);
        if (na || nb) return na == nb ? 0 : na ? -1 : 1;
        // Raw integers are compared without applying the scale. The scale is the same for the
        // whole column, so the order is unchanged.
        if (isInteger(c.type)) {
            const std::int64_t x = integerIn(a, c), y = integerIn(b, c);
            return x < y ? -1 : x > y ? 1 : 0;
        }
        if (c.type == SQL_DOUBLE || c.type == SQL_FLOAT || c.type == SQL_D_FLOAT) {
            const double x = c.type == SQL_FLOAT ? numberIn<float>(a, c) : numberIn<double>(a, c);
            const double y = c.type == SQL_FLOAT ? numberIn<float>(b, c) : numberIn<double>(b, c);
            return x < y ? -1 : x > y ? 1 : 0;
        }
        if (c.type == SQL_TEXT || c.type == SQL_VARYING) {
            auto trimmed = [](std::string_view t) {
                while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
                return t;
            };
            // Trailing blanks are ignored, so "AB " equals "AB". The remaining bytes are compared
            // as unsigned characters.
            return trimmed(textIn(a, c)).compare(trimmed(textIn(b, c)));
        }
        // Every other type is compared byte by byte as stored, over sqllen bytes.
        return std::memcmp(a + c.dataOff, b + c.dataOff, static_cast<size_t>(std::max<short>(c.len, 0)));
    }

    // Sum of the rows inserted, updated and deleted by the statement just run.
    long countAffected() {
        // The answer is an item byte and a 2-byte length, followed by entries of kind, 2-byte
        // length and value. Hence the start at buf + 3. Select counts are skipped, and any info
        // failure gives 0.
        ISC_STATUS_ARRAY status;
        char item = isc_info_sql_records;
        char buf[64] = {};
        if (isc_dsql_sql_info(status, &stmt, 1, &item, sizeof buf, buf)) return 0;
        if (buf[0] != isc_info_sql_records) return 0;
        long total = 0;
        const char* p = buf + 3;
        const char* end = buf + sizeof buf;
        while (p < end && *p != isc_info_end) {
            const char kind = *p++;
            const short len = static_cast<short>(isc_vax_integer(p, 2));
            p += 2;
            const long n = static_cast<long>(isc_vax_integer(p, len));
            p += len;
            if (kind == isc_info_req_insert_count || kind == isc_info_req_update_count ||
                kind == isc_info_req_delete_count)
                total += n;
        }
        return total;
    }
    // Set by run only for statements that neither fetch nor return values. execQuery zeroes it
    // first, while open leaves the last count.
    long affected = 0;

    // Fields are rebuilt on every open, so Field references from an earlier open no longer belong
    // to this result. Aliases are entered first, and emplace never overwrites, so an alias wins
    // over an equal table name and the first of two equal aliases wins.
    void becomeActive() {
        fields.clear();
        fieldIndex.clear();
        for (size_t i = 0; i < cols.size(); ++i) {
            auto f = std::make_unique<Field>();
            f->query_ = &q;
            f->index_ = static_cast<int>(i);
            f->name_ = cols[i].name;
            fieldIndex.emplace(upperAscii(cols[i].name), static_cast<int>(i));
            fields.push_back(std::move(f));
        }
        for (size_t i = 0; i < cols.size(); ++i)   // a column asked for by its own name
            fieldIndex.emplace(upperAscii(cols[i].sqlName), static_cast<int>(i));
        active = true;
        // With rows the cursor stands on row 0 with bof set; with none, pos is -1 and both bof and
        // eof are set.
        pos = rows.size() ? 0 : -1;
        bof = true;
        eof = rows.size() == 0;
        dropBlobCache();
        // Observers are told only after the whole result state is in place.
        notify(&QueryObserver::queryOpened);
    }

    // Resets the cache to one empty slot per column of the current result.
    void dropBlobCache() {
        cacheRow = -1;
        blobCache.assign(cols.size(), std::nullopt);
    }

    void notify(void (QueryObserver::*fn)(Query&)) {
        // The loop runs over a copy. An observer removed during a callback is then skipped, and
        // one added during it is not called this round.
        const std::vector<QueryObserver*> copy = observers;
        for (QueryObserver* o : copy)
            if (std::find(observers.begin(), observers.end(), o) != observers.end()) (o->*fn)(q);
    }

    // ---- reading the current row

    const char* currentRow() const {
        // Returns null while closed or without a row; every reader then treats each field as NULL.
        if (!active || pos < 0 || static_cast<size_t>(pos) >= rows.size()) return nullptr;
        return rows.row(static_cast<size_t>(pos));
    }

    // The engine writes -1 to the indicator for a NULL value.
    static bool nullIn(const char* row, const Column& c) {
        ISC_SHORT ind;
        std::memcpy(&ind, row + c.indOff, sizeof ind);
        return ind < 0;
    }

    // CHAR values keep their blank padding over sqllen bytes. VARYING values use the length in
    // their 2-byte prefix.
    static std::string_view textIn(const char* row, const Column& c) {
        if (c.type == SQL_VARYING) {
            unsigned short l;
            std::memcpy(&l, row + c.dataOff, 2);
            return std::string_view(row + c.dataOff + 2, l);
        }
        return std::string_view(row + c.dataOff, static_cast<size_t>(c.len));
    }

    template <typename T>
    static T numberIn(const char* row, const Column& c) {
        T v;
        std::memcpy(&v, row + c.dataOff, sizeof v);
        return v;
    }

    static bool isInteger(short t) { return t == SQL_SHORT || t == SQL_LONG || t == SQL_INT64; }

    // Any integer type that is neither SHORT nor LONG is read as 64 bits.
    static std::int64_t integerIn(const char* row, const Column& c) {
        switch (c.type) {
        case SQL_SHORT: return numberIn<ISC_SHORT>(row, c);
        case SQL_LONG: return numberIn<ISC_LONG>(row, c);
        default: return numberIn<ISC_INT64>(row, c);
        }
    }

    // Each call opens the blob, reads it fully and closes it; any failure throws as a read
    // failure.
    std::string readBlob(ISC_QUAD id) {
        clearUpperVectorState();
        ISC_STATUS_ARRAY status;
        isc_blob_handle bh = 0;
        auto* tr = static_cast<isc_tr_handle*>(q.tr_.handle());
        if (isc_open_blob2(status, &state->db, tr, &bh, &id, 0, nullptr))
            state->fail(status, Connection::Failure::Read);
        // The blob's length first, so its bytes go straight into one string of
        // that length; a length the server does not give is found by growing.
        std::string data;
        char item = isc_info_blob_total_length;
        char info[32] = {};
        // The total-length answer has the same layout as the statement info: item, 2-byte length,
        // value. Without it, data stays empty and everything is read through spare.
        if (isc_blob_info(status, &bh, 1, &item, sizeof info, info) == 0 &&
            info[0] == isc_info_blob_total_length) {
            const short l = static_cast<short>(isc_vax_integer(info + 1, 2));
            const ISC_LONG total = isc_vax_integer(info + 3, l);
            if (total > 0) data.resize(static_cast<size_t>(total));
        }
        size_t n = 0;
        // This buffer takes whatever comes past the announced length, including everything when
        // the length was unknown.
        char spare[1024];   // past the announced length: only the end should come
        for (;;) {
            const bool within = n < data.size();
            char* at = within ? data.data() + n : spare;
            // Each read is limited to 65535 bytes, because the segment length is an unsigned
            // short.
            const auto room = static_cast<unsigned short>(
                within ? std::min<size_t>(data.size() - n, 65535) : sizeof spare);
            unsigned short got = 0;
            // A zero return means a whole segment was read. isc_segment means the buffer filled
            // before the segment ended, and the rest comes on the next call.
            const ISC_STATUS r = isc_get_segment(status, &bh, &got, room, at);
            // Inside the announced length, bytes land in place. Beyond it, data is cut to what was
            // read and the spare bytes are appended, so it grows.
            if (within) {
                n += got;
            } else {
                data.resize(n);
                data.append(spare, got);
                n = data.size();
            }
            if (r == 0 || status[1] == isc_segment) continue;
            // End of the blob stops the loop; every other status closes the blob and throws.
            if (status[1] == isc_segstr_eof) break;
            ISC_STATUS_ARRAY s2;
            isc_close_blob(s2, &bh);
            state->fail(status, Connection::Failure::Read);
        }
        // Trims data to the bytes actually read: a length announced as 100 with 90 bytes delivered
        // leaves 90.
        data.resize(n);
        if (isc_close_blob(status, &bh)) state->fail(status, Connection::Failure::Read);
        return data;
    }

    // The cache belongs to one row. When pos moves, every slot is emptied before the first read on
    // the new row.
    const std::string& blobOfCurrent(int index) {
        if (cacheRow != pos) {
            blobCache.assign(cols.size(), std::nullopt);
            cacheRow = pos;
        }
        std::optional<std::string>& slot = blobCache[static_cast<size_t>(index)];
        if (!slot) slot = readBlob(numberIn<ISC_QUAD>(currentRow(), cols[static_cast<size_t>(index)]));
        return *slot;
    }

    // A blob's bytes of the current row moved out of the kept copy (read now
    // when there is none); other fields as bytesOf gives them.
    std::string takeBytesOf(int index) {
        const char* row = currentRow();
        const Column& c = cols[static_cast<size_t>(index)];
        if (!row || nullIn(row, c) || c.type != SQL_BLOB) return bytesOf(index);
        std::optional<std::string>* slot =
            cacheRow == pos ? &blobCache[static_cast<size_t>(index)] : nullptr;
        // A blob not cached for this row is read now and not kept.
        if (!slot || !*slot) return readBlob(numberIn<ISC_QUAD>(row, c));
        // The cached bytes are moved out and the slot reset, so a later asBytes on the same field
        // reads the blob from the server again.
        std::string bytes = std::move(**slot);
        slot->reset();
        return bytes;
    }

    // Raw value of a field as the program sees it: text and blobs as stored bytes.
    std::string bytesOf(int index) {
        const char* row = currentRow();
        const Column& c = cols[static_cast<size_t>(index)];
        if (!row || nullIn(row, c)) return std::string();
        if (c.type == SQL_BLOB) return blobOfCurrent(index);
        if (c.type == SQL_TEXT || c.type == SQL_VARYING) return std::string(textIn(row, c));
        // Numbers, dates and the other types fall back to their display text from stringOf.
        return stringOf(index);
    }

    // Returns the display text in UTF-8. Text and blob bytes are converted from Shift-JIS;
    // everything else is formatted here.
    std::string stringOf(int index) {
        const char* row = currentRow();
        const Column& c = cols[static_cast<size_t>(index)];
        if (!row || nullIn(row, c)) return std::string();
        switch (c.type) {
        case SQL_TEXT:
        case SQL_VARYING: return fromShiftJis(textIn(row, c));
        case SQL_BLOB: return fromShiftJis(blobOfCurrent(index));
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            // Scaled values become decimals: 12345 with scale -2 gives "123.45".
            if (c.scale == 0) return std::to_string(integerIn(row, c));
            return formatFloat(static_cast<double>(integerIn(row, c)) * powerOfTen(c.scale));
        case SQL_FLOAT: return formatFloat(numberIn<float>(row, c));
        case SQL_DOUBLE:
        case SQL_D_FLOAT: return formatFloat(numberIn<double>(row, c));
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts = numberIn<ISC_TIMESTAMP>(row, c);
            struct tm t {};
            isc_decode_timestamp(&ts, &t);
            char buf[48];
            // A timestamp at exactly midnight prints the date alone; any other time adds hours,
            // minutes and seconds.
            if (t.tm_hour || t.tm_min || t.tm_sec)
                std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", t.tm_year + 1900,
                              t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
            else
                std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
            return buf;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d = numberIn<ISC_DATE>(row, c);
            struct tm t {};
            isc_decode_sql_date(&d, &t);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
            return buf;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME tt = numberIn<ISC_TIME>(row, c);
            struct tm t {};
            isc_decode_sql_time(&tt, &t);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
            return buf;
        }
#ifdef SQL_BOOLEAN
        // A boolean prints "True" or "False" from its one stored byte.
        case SQL_BOOLEAN: return numberIn<unsigned char>(row, c) ? "True" : "False";
#endif
        // Any type not handled above throws instead of returning text.
        default: throw Error("Column " + c.name + " has a type this program does not read");
        }
    }

    // Scaled values are rounded half-to-even, so 12345 with scale -2 gives 123.45 and then 123.
    std::int32_t integerOf(int index) {
        const char* row = currentRow();
        const Column& c = cols[static_cast<size_t>(index)];
        if (!row || nullIn(row, c)) return 0;
        if (isInteger(c.type)) {
            const std::int64_t v = integerIn(row, c);
            if (c.scale == 0) {
                // An unscaled 64-bit value outside the int32 range throws instead of being
                // truncated.
                if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                    throw Error(std::to_string(v) + " is not a valid integer value");
                return static_cast<std::int32_t>(v);
            }
            return roundToInt32(static_cast<double>(v) * powerOfTen(c.scale));
        }
        switch (c.type) {
        case SQL_FLOAT: return roundToInt32(numberIn<float>(row, c));
        case SQL_DOUBLE:
        case SQL_D_FLOAT: return roundToInt32(numberIn<double>(row, c));
#ifdef SQL_BOOLEAN
        case SQL_BOOLEAN: return numberIn<unsigned char>(row, c) ? 1 : 0;
#endif
        // Text, blobs and dates are parsed from their display text, so "12" gives 12 and "1.5"
        // throws.
        default: return parseInteger(stringOf(index));
        }
    }

    // Integers are scaled the same way as in stringOf; text and every other type go through
    // parseFloat on the display text.
    double floatOf(int index) {
        const char* row = currentRow();
        const Column& c = cols[static_cast<size_t>(index)];
        if (!row || nullIn(row, c)) return 0;
        if (isInteger(c.type)) return static_cast<double>(integerIn(row, c)) * powerOfTen(c.scale);
        switch (c.type) {
        case SQL_FLOAT: return numberIn<float>(row, c);
        case SQL_DOUBLE:
        case SQL_D_FLOAT: return numberIn<double>(row, c);
        default: return parseFloat(stringOf(index));
        }
    }

    // ---- bookmarks

    // The values of the non-blob columns of a row; the first column apart.
    void keyOf(size_t rowIndex, std::string& first, std::string& rest) const {
        // Each column adds 'N' for NULL, or 'V' then a native 4-byte length then the bytes. Blob
        // and array columns are skipped, except that a blob first column adds 'B'.
        first.clear();
        rest.clear();
        const char* row = rows.row(rowIndex);
        for (size_t i = 0; i < cols.size(); ++i) {
            const Column& c = cols[i];
            std::string& k = i == 0 ? first : rest;
            if (c.type == SQL_BLOB || c.type == SQL_ARRAY) {
                if (i == 0) k += 'B';
                continue;
            }
            if (nullIn(row, c)) {
                k += 'N';
                continue;
            }
            k += 'V';
            std::string_view v = (c.type == SQL_VARYING || c.type == SQL_TEXT)
                                     ? textIn(row, c)
                                     : std::string_view(row + c.dataOff, static_cast<size_t>(c.len));
            const std::uint32_t l = static_cast<std::uint32_t>(v.size());
            k.append(reinterpret_cast<const char*>(&l), sizeof l);
            k.append(v);
        }
    }

    // While closed, nothing happens. The target is clamped into the rows, and observers are told
    // even when the row does not change.
    void moveTo(int target, bool hitStart, bool hitEnd) {
        const int n = static_cast<int>(rows.size());
        if (!active) return;
        if (n == 0) {
            pos = -1;
            bof = eof = true;
        } else {
            pos = std::clamp(target, 0, n - 1);
            bof = hitStart;
            eof = hitEnd;
        }
        // The blobs read on the row left go with it.
        if (pos != cacheRow) dropBlobCache();
        notify(&QueryObserver::cursorMoved);
    }
};

// ----------------------------------------------------------------- Param

void Param::setInteger(std::int32_t v) {
    // Setting a number drops any earlier text or blob bytes.
    kind_ = Kind::Integer;
    i_ = v;
    bytes_.clear();
}

void Param::setDouble(double v) {
    kind_ = Kind::Double;
    d_ = v;
    bytes_.clear();
}

// Strings are stored already converted to Shift-JIS, the form that bind sends.
void Param::setString(std::string_view utf8) {
    bytes_ = toShiftJis(utf8);
    kind_ = Kind::String;
}

// Blob bytes are stored unconverted.
void Param::setBlob(std::string_view bytes) {
    bytes_.assign(bytes);
    kind_ = Kind::Blob;
}

void Param::setTextBlob(std::string_view utf8) {
    bytes_ = toShiftJis(utf8);
    kind_ = Kind::TextBlob;
}

// Clearing also releases the buffer, so a large blob value does not stay allocated.
void Param::clear() {
    kind_ = Kind::Null;
    bytes_.clear();
    bytes_.shrink_to_fit();
}

bool Param::isSet() const { return kind_ != Kind::Null; }

// ----------------------------------------------------------------- Field

bool Field::isNull() const {
    // A closed query, a position without a row, or an index beyond the columns all count as NULL.
    const auto& impl = *query_->impl_;
    const char* row = impl.currentRow();
    if (!row || index_ >= static_cast<int>(impl.cols.size())) return true;
    return Query::Impl::nullIn(row, impl.cols[static_cast<size_t>(index_)]);
}

// Only the column type is checked, so this answers even while no row is current.
bool Field::isBlob() const {
    const auto& impl = *query_->impl_;
    return index_ < static_cast<int>(impl.cols.size()) && impl.cols[static_cast<size_t>(index_)].type == SQL_BLOB;
}

std::string Field::asString() const {
    if (isNull()) return std::string();
    return query_->impl_->stringOf(index_);
}

std::int32_t Field::asInteger() const {
    if (isNull()) return 0;
    return query_->impl_->integerOf(index_);
}

double Field::asFloat() const {
    if (isNull()) return 0;
    return query_->impl_->floatOf(index_);
}

std::string Field::asBytes() const {
    if (isNull()) return std::string();
    return query_->impl_->bytesOf(index_);
}

// Unlike asBytes, a cached blob is handed over and not kept (see takeBytesOf).
std::string Field::takeBytes() const {
    if (isNull()) return std::string();
    return query_->impl_->takeBytesOf(index_);
}

// ----------------------------------------------------------------- Query

Query::Query(Connection& db, Transaction& tr)
    : db_(db), tr_(tr), impl_(std::make_unique<Impl>(*this, db.impl_->state)) {}

// Destroying Impl frees the statement handle when the connection still allows it.
Query::~Query() = default;

// Observers hear queryClosed only when the query was open.
void Query::close() {
    Impl& d = *impl_;
    if (!d.active) return;
    d.active = false;
    d.rows.clear();
    d.pos = -1;
    d.bof = d.eof = true;
    d.dropBlobCache();
    d.notify(&QueryObserver::queryClosed);
}

// Unlike sqlAdd, this drops every parameter, so values set before are not carried into the next
// text.
void Query::sqlClear() {
    Impl& d = *impl_;
    d.lines.clear();
    d.params.clear();   // no value survives into the next statement
    d.positionParam.clear();
    d.parsed = false;
}

// Parameters are kept; the next ensureParsed carries their values over to names that remain.
void Query::sqlAdd(std::string_view piece) {
    impl_->lines.emplace_back(piece);
    impl_->parsed = false;
}

std::string Query::sqlText() const { return impl_->text(); }

// A leading ':' is accepted. The text is parsed on demand, so a parameter can be set before the
// first open.
Param& Query::paramByName(std::string_view name) {
    Impl& d = *impl_;
    if (!name.empty() && name.front() == ':') name.remove_prefix(1);
    d.ensureParsed();
    const std::string key = upperAscii(name);
    for (auto& p : d.params)
        if (upperAscii(p->name_) == key) return *p;
    throw Error("Parameter \"" + std::string(name) + "\" is not in the statement");
}

// open and execQuery both close any current result first; only execQuery zeroes rowsAffected
// beforehand.
void Query::open() {
    close();
    impl_->run();
}

void Query::execQuery() {
    close();
    impl_->affected = 0;
    impl_->run();
}

long Query::rowsAffected() const { return impl_->affected; }

bool Query::active() const { return impl_->active; }

// On an empty result eof is set as well.
void Query::first() { impl_->moveTo(0, true, impl_->rows.size() == 0); }

void Query::last() {
    const int n = static_cast<int>(impl_->rows.size());
    impl_->moveTo(n - 1, n == 0, true);
}

// At the last row the cursor stays put and eof is set; bof is set too only when there are no rows.
void Query::next() {
    Impl& d = *impl_;
    const int n = static_cast<int>(d.rows.size());
    if (d.pos + 1 < n) d.moveTo(d.pos + 1, false, false);
    else d.moveTo(d.pos, n == 0, true);
}

// At the first row the cursor stays and bof is set.
void Query::prior() {
    Impl& d = *impl_;
    const int n = static_cast<int>(d.rows.size());
    if (d.pos > 0) d.moveTo(d.pos - 1, false, false);
    else d.moveTo(d.pos, true, n == 0);
}

// The sum is taken in long long so a large n cannot overflow int. Targets past either end are
// clamped with bof or eof set.
void Query::moveBy(int n) {
    Impl& d = *impl_;
    const int count = static_cast<int>(d.rows.size());
    const long long target = static_cast<long long>(d.pos) + n;
    if (target < 0) d.moveTo(0, true, count == 0);
    else if (target > count - 1) d.moveTo(count - 1, count == 0, true);
    else d.moveTo(static_cast<int>(target), false, false);
}

// A closed query reports both bof and eof.
bool Query::bof() const { return !impl_->active || impl_->bof; }
bool Query::eof() const { return !impl_->active || impl_->eof; }

int Query::recordCount() const { return impl_->active ? static_cast<int>(impl_->rows.size()) : 0; }

// The number is 0-based and -1 while closed.
int Query::recNo() const { return impl_->active ? impl_->pos : -1; }

// Out-of-range rows are clamped by moveTo, and bof and eof are set only when the result is empty.
void Query::setRecNo(int row) {
    const int n = static_cast<int>(impl_->rows.size());
    impl_->moveTo(row, n == 0, n == 0);
}

int Query::fieldCount() const { return impl_->active ? static_cast<int>(impl_->fields.size()) : 0; }

Field& Query::fields(int index) {
    Impl& d = *impl_;
    if (!d.active) throw Error("The query is not open");
    if (index < 0 || index >= static_cast<int>(d.fields.size()))
        throw Error("Field index " + std::to_string(index) + " out of range");
    return *d.fields[static_cast<size_t>(index)];
}

// Lookups ignore case and accept an alias or a table column name; see becomeActive for which one
// wins.
Field& Query::fieldByName(std::string_view name) {
    Impl& d = *impl_;
    if (!d.active) throw Error("The query is not open");
    auto it = d.fieldIndex.find(upperAscii(name));
    if (it == d.fieldIndex.end()) throw Error("Field '" + std::string(name) + "' not found");
    return *d.fields[static_cast<size_t>(it->second)];
}

// The key is a native 4-byte length of the first-column part, then that part, then the rest. It is
// empty with row unset when no row is current.
Bookmark Query::getBookmark() const {
    const Impl& d = *impl_;
    Bookmark b;
    if (!d.currentRow()) return b;
    b.row = d.pos;
    std::string first, rest;
    d.keyOf(static_cast<size_t>(d.pos), first, rest);
    const std::uint32_t l = static_cast<std::uint32_t>(first.size());
    b.key.assign(reinterpret_cast<const char*>(&l), sizeof l);
    b.key += first;
    b.key += rest;
    return b;
}

bool Query::gotoBookmark(const Bookmark& b) {
    Impl& d = *impl_;
    if (!b.valid() || !d.active) return false;
    const int n = static_cast<int>(d.rows.size());
    if (n == 0) {
        d.moveTo(-1, true, true);
        return false;
    }
    std::string wantFirst, wantRest;
    // A short or malformed key leaves both wanted parts empty, so only rows that give the same
    // empty parts can match.
    if (b.key.size() >= 4) {
        std::uint32_t l;
        std::memcpy(&l, b.key.data(), 4);
        if (4 + static_cast<size_t>(l) <= b.key.size()) {
            wantFirst = b.key.substr(4, l);
            wantRest = b.key.substr(4 + l);
        }
    }
    // Exact row nearest the old position, else same first column nearest it.
    int exact = -1, sameKey = -1;
    long long exactDist = 0, keyDist = 0;
    std::string first, rest;
    for (int i = 0; i < n; ++i) {
        d.keyOf(static_cast<size_t>(i), first, rest);
        if (first != wantFirst) continue;
        // The distance is measured from the row the bookmark was taken at. On a tie, the earlier
        // row is kept.
        const long long dist = std::llabs(static_cast<long long>(i) - b.row);
        if (sameKey < 0 || dist < keyDist) { sameKey = i; keyDist = dist; }
        if (rest == wantRest && (exact < 0 || dist < exactDist)) { exact = i; exactDist = dist; }
    }
    // An exact match on every non-blob column wins; otherwise the nearest row with the same first
    // column is chosen.
    const int target = exact >= 0 ? exact : sameKey;
    if (target >= 0) {
        d.moveTo(target, false, false);
        return true;
    }
    // When nothing matches, the cursor moves to the old index, clamped to the last row, and false
    // is returned.
    d.moveTo(static_cast<int>(std::min<long long>(b.row, n - 1)), false, false);
    return false;
}

// Null and already registered observers are ignored.
void Query::addObserver(QueryObserver* o) {
    if (o && std::find(impl_->observers.begin(), impl_->observers.end(), o) == impl_->observers.end())
        impl_->observers.push_back(o);
}

// Removing during a callback is allowed: notify skips any observer no longer in the list.
void Query::removeObserver(QueryObserver* o) {
    auto& v = impl_->observers;
    v.erase(std::remove(v.begin(), v.end(), o), v.end());
}

}  // namespace tolvane::db

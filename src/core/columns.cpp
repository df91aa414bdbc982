/*
 * Keeps one fixed table of VARCHAR byte widths and answers lookups by table and column name.
 * limitToColumn goes through requiredWidth, so a name missing from the table throws and never
 * reaches setMaxBytes. The Shift-JIS check converts the whole text once and, only when that
 * throws, converts each code point alone to find the first one rejected. The failure-message and
 * search helpers are built on that check.
 */
#include "core/columns.h"

#include <QByteArray>
#include <cctype>
#include <stdexcept>
#include <string>

#include "db/fb.h"
#include "ui/controls.h"

namespace {

// One VARCHAR column's limit: the table and column names in upper case, as sameName compares them,
// and the column's width in bytes.
struct Width {
    const char* table;
    const char* column;
    int bytes;
};

// Every VARCHAR column of schema/sorvenda.sql and schema/keldmark.sql, and
// of the lessons table the maintenance window creates.
constexpr Width kWidths[] = {
    {"FISH_DATA", "DAY_DATA", 20},  {"FISH_DATA", "TENNKI", 20},   {"FISH_DATA", "FUNE", 20},
    {"FISH_DATA", "BASYO", 20},     {"FISH_DATA", "SHIO", 20},     {"FISH_DATA", "KIJYUNN", 20},
    {"FISH_DATA", "KYUUREKI", 10},  {"FISH_DATA", "OLD_SHIO", 20}, {"FISH_DATA", "MAX1", 10},
    {"FISH_DATA", "MAX2", 10},      {"FISH_DATA", "MIN1", 10},     {"FISH_DATA", "MIN2", 10},
    {"FISH_DATA", "FISH1", 20},     {"FISH_DATA", "FISH2", 20},    {"FISH_DATA", "FISH3", 20},
    {"FISH_ADDR", "A02_SHOP", 80},  {"FISH_ADDR", "A03_NAME", 60}, {"FISH_ADDR", "A04_TEL", 40},
    {"FISH_ADDR", "A05_FAX", 40},   {"FISH_ADDR", "A06_MOBILE", 40},
    {"FISH_ADDR", "A07_ADDR1", 120}, {"FISH_ADDR", "A08_ADDR2", 120},
    {"FISH_ADDR", "A10_WWW", 200},  {"SYUBETU", "S01_SYUBETU", 40}, {"FISH_PASS", "P02_PASSWD", 20},
    {"FISH_MEMO", "FISH1", 20},     {"FISH_MEMO", "FISH2", 20},    {"FISH_MEMO", "FISH3", 20},
    {"FISH_MEMO", "BUNRUI", 20},    {"FISH_MEMO", "TURI", 40},     {"FISH_MEMO", "BASYO", 40},
    {"SYURUI", "SYURUI", 20},       {"FISH_KADAI", "K01_FISH", 40}, {"FISH_KADAI", "K02_PLACE", 40},
    {"FISH_KADAI", "K03_TUKI", 10},
};

// Only `a` is upper-cased, so "fish_data" matches "FISH_DATA" and the stored names must be upper
// case. A difference in length rejects at once.
bool sameName(std::string_view a, const char* b) {
    const std::string_view bb(b);
    if (a.size() != bb.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != bb[i]) return false;
    return true;
}

// columnWidth signals an unknown name with 0; turning that into std::invalid_argument stops a
// misspelt name from being applied as a limit.
int requiredWidth(std::string_view table, std::string_view column) {
    const int w = columnWidth(table, column);
    if (w <= 0)
        throw std::invalid_argument("No text column " + std::string(table) + "." + std::string(column));
    return w;
}

}  // namespace

// Linear search of kWidths, where the table name matters: ("fish_memo", "basyo") gives 40, while
// ("FISH_DATA", "BASYO") gives 20.
int columnWidth(std::string_view table, std::string_view column) {
    for (const Width& w : kWidths)
        if (sameName(table, w.table) && sameName(column, w.column)) return w.bytes;
    return 0;
}

void limitToColumn(tolvane::ui::Edit* box, std::string_view table, std::string_view column) {
    box->setMaxBytes(requiredWidth(table, column));
}

void limitToColumn(tolvane::ui::ComboBox* box, std::string_view table, std::string_view column) {
    box->setMaxBytes(requiredWidth(table, column));
}

// The common case costs one conversion. Only when the whole text throws is each code point
// converted alone, in order, and the first that throws is returned as a one-character string. If
// no single code point fails although the whole did, nothing is reported.
std::optional<QString> unstorableCharacter(const QString& text) {
    try {
        tolvane::db::toShiftJis(text.toStdString());
        return std::nullopt;
    } catch (const tolvane::db::Error&) {
    }
    for (char32_t cp : text.toUcs4()) {
        const QString c = QString::fromUcs4(&cp, 1);
        try {
            tolvane::db::toShiftJis(c.toStdString());
        } catch (const tolvane::db::Error&) {
            return c;
        }
    }
    return std::nullopt;
}

QString unstorableCharacterLine(const QString& label, const QString& character) {
    return QStringLiteral("「%1」の「%2」は登録できない文字です").arg(label, character);
}

QString unstorableTextLine(const std::vector<BoxText>& texts) {
    for (const BoxText& t : texts)
        if (const auto c = unstorableCharacter(t.text)) return unstorableCharacterLine(t.box, *c);
    return QString();
}

// An empty line adds nothing, so no trailing newline hangs under the message.
QString failureMessage(const QString& message, const QString& line) {
    return line.isEmpty() ? message : message + QLatin1Char('\n') + line;
}

// An encoding error gives its own message text. A damaged-file refusal, or an error flagged as
// damaged file or disk full, gives the headline. Any other error gives an empty line, and so does
// an exception not derived from tolvane::db::Error; failureMessage then shows the window's message
// alone.
QString failureLine(const std::exception& e) {
    const auto* error = dynamic_cast<const tolvane::db::Error*>(&e);
    if (error == nullptr) return QString();
    if (dynamic_cast<const tolvane::db::EncodingError*>(error) != nullptr) return QString::fromUtf8(e.what());
    const bool told = dynamic_cast<const tolvane::db::DamagedFileError*>(error) != nullptr ||
                      error->fileDamaged() || error->diskFull();
    return told ? QString::fromStdString(error->headline()) : QString();
}

QString failureMessage(const QString& message, const std::exception& e) {
    return failureMessage(message, failureLine(e));
}

// A value with an unstorable character never reaches the conversion; the cleared parameter stands
// for it.
void setSearchText(tolvane::db::Param& param, const QString& value) {
    if (unstorableCharacter(value)) param.clear();
    else param.setString(value.toStdString());
}

// The bare word NULL is returned unquoted, so a condition such as X = NULL compares against NULL
// rather than the text "NULL".
QString searchLiteral(const QString& value) {
    if (unstorableCharacter(value)) return QStringLiteral("NULL");
    return QString::fromStdString(tolvane::db::quoted(value.toStdString()));
}

/*
 * Implements the statements and formatting shared by the totals windows, all run on a Query the
 * caller owns. Each statement helper closes and clears that query before building its own SQL, so
 * one query object can serve many calls in a row. slotFigure adds up three single-slot statements.
 * groupedFigures gets the same figures for every key in one grouped statement. dateYear tries the
 * plain min or max first and then the dated form. averageText and drawCentred only format and
 * paint.
 */
#include "totals/figures.h"

#include <QDate>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>
#include <optional>

using tolvane::db::Query;

namespace totals {

std::int64_t slotFigure(Query& q, const char* kind, const char* param, const QString& pattern,
                        const QString& fish) {
    std::int64_t result = 0;
    // The catch record holds up to three fish, FISH1 to FISH3, each with its own count column.
    for (int n = 1; n <= 3; ++n) {
        const std::string slot = "FISH" + std::to_string(n);
        // The cast makes the sum a double rather than an INTEGER sum, which could overflow.
        const std::string value = std::string(kind) == "sum"
                                      ? "sum(cast(" + slot + "_KAZU as double precision))"
                                      : "count(" + slot + "_KAZU)";
        // Closing and clearing before each statement lets the same query run all three in turn.
        q.close();
        q.sqlClear();
        q.sqlAdd("select " + value + " from FISH_DATA where DAY_DATA like :" + param + " and " + slot +
                 " = :parFishName");
        q.paramByName(param).setString(pattern.toStdString());
        q.paramByName("parFishName").setString(fish.toStdString());
        q.open();
        // NULL reads as 0.
        result += std::llround(q.fields(0).asFloat());
    }
    return result;
}

std::map<std::string, Figures> groupedFigures(Query& q, const QString& fish, int from, int length) {
    // One pass over the table: each slot's sum and count over the records
    // where that slot holds the fish.
    q.close();
    q.sqlClear();
    // The grouping key is the substring of DAY_DATA; for example, from 6 for 2 gives the month
    // characters.
    q.sqlAdd("select substring(DAY_DATA from " + std::to_string(from) + " for " + std::to_string(length) + ")");
    for (int n = 1; n <= 3; ++n) {
        const std::string slot = "FISH" + std::to_string(n);
        // A case without else yields NULL where the slot holds another fish, and sum and count
        // skip NULLs. Each slot therefore only counts its own matches.
        q.sqlAdd(", sum(case when " + slot + " = :parFishName then cast(" + slot +
                 "_KAZU as double precision) end), count(case when " + slot + " = :parFishName then " +
                 slot + "_KAZU end)");
    }
    // Ten "_" keep only ten-character dates, the same records a ten-character per-slot pattern can
    // match.
    q.sqlAdd(" from FISH_DATA where DAY_DATA like '__________' and (FISH1 = :parFishName or"
             " FISH2 = :parFishName or FISH3 = :parFishName) group by 1");
    q.paramByName("parFishName").setString(fish.toStdString());
    q.open();
    std::map<std::string, Figures> out;
    for (q.first(); !q.eof(); q.next()) {
        // operator[] creates a zeroed entry the first time a key is seen; the three slots' figures
        // are then added into it.
        Figures& f = out[q.fields(0).asBytes()];
        for (int n = 0; n < 3; ++n) {
            f.total += std::llround(q.fields(1 + 2 * n).asFloat());
            f.trips += q.fields(2 + 2 * n).asInteger();
        }
    }
    q.close();
    return out;
}

namespace {

// The year of the first four bytes of the one result of `statement`; none
// for NULL or when they are not four digits.
std::optional<int> yearOf(Query& q, const std::string& statement) {
    q.close();
    q.sqlClear();
    q.sqlAdd(statement);
    q.open();
    const std::string d = q.fields(0).asBytes();
    // A date shorter than four bytes gives no year, and so does one with a non-digit among its
    // first four bytes.
    if (d.size() < 4) return std::nullopt;
    int y = 0;
    for (int i = 0; i < 4; ++i) {
        if (d[i] < '0' || d[i] > '9') return std::nullopt;
        y = y * 10 + (d[i] - '0');
    }
    return y;
}

}  // namespace

std::optional<int> dateYear(Query& q, const char* aggregate) {
    // A smallest or largest date that is not four digits leads to a second try limited to the
    // ____/__/__ form.
    if (auto y = yearOf(q, std::string("select ") + aggregate + " (DAY_DATA) from FISH_DATA")) return y;
    return yearOf(q, std::string("select ") + aggregate +
                         " (DAY_DATA) from FISH_DATA where DAY_DATA like '____/__/__'");
}

QString averageText(std::int64_t total, std::int64_t trips) {
    if (trips <= 0) return QString();
    const bool negative = total < 0;
    const std::int64_t num = (negative ? -total : total) * 10;
    // Adding trips before dividing by 2*trips rounds halves up on the magnitude. For example, 7
    // and 2 give num 70 and tenths (140+2)/4 = 35, shown as "3.5"; 1 and 3 give tenths 3, shown as
    // ".3".
    const std::int64_t tenths = (2 * num + trips) / (2 * trips);   // half away from zero
    const std::int64_t whole = tenths / 10;
    // A negative average that rounds to 0 tenths, such as -1 over 30 trips, shows ".0" with no
    // minus sign.
    QString s = negative && tenths != 0 ? QStringLiteral("-") : QString();
    if (whole != 0) s += QString::number(whole);
    return s + QLatin1Char('.') + QString::number(tenths % 10);
}

void drawCentred(tolvane::ui::DrawCellArgs& a, const QString& text) {
    const QFontMetrics fm(a.canvas.font());
    // Both halves are truncated separately, so an odd cell or text width can shift the text one
    // pixel left of true centre.
    const int left = a.rect.left() + a.rect.width() / 2 - fm.horizontalAdvance(text) / 2;
    const int top = a.rect.top() + a.rect.height() / 2 - fm.height() / 2;
    a.canvas.drawText(left, top + fm.ascent(), text);
}

}  // namespace totals

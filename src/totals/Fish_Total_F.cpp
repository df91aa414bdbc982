/*
 * Builds the totals window and fills its table on demand. FormCreate runs once, inside guarded().
 * It lists the fish, works out firstYear_, lastYear_ and years_ from the oldest stored date, and
 * chooses the layout. A nonzero TotalMode gives twelve month rows; zero gives one row per year
 * through SetNennRows. Each click on a fish re-reads the figures through reads_ into columns 1 to
 * 3 via showFigures. ShowNenn takes its year keys from the column-0 texts that SetNennRows wrote,
 * so the row labels must be in place before any click.
 */
#include "totals/Fish_Total_F.h"

#include <QDate>
#include <QPainter>
#include <algorithm>

#include "core/handover.h"
#include "core/lists.h"
#include "totals/figures.h"
#include "ui/fonts.h"
#include "ui/guard.h"

using namespace tolvane::ui;

TFishTotal* FishTotal = nullptr;

TFishTotal::TFishTotal(Form* owner) : Form(owner, "FishTotal") {
    setFixedClientSize(560, 420);
    setPosition(Position::OwnerCenter);
    setColor(QColor(192, 248, 201));
    setFontPx(16);

    Label2 = new Label(this, "Label2", QString(), 8, 8);
    Label1 = new Label(this, "Label1", QString(), 98, 8);
    Label3 = new Label(this, "Label3", QString(), 8, 32);
    Label_FName = new Label(this, "Label_FName", QStringLiteral("魚種の選択"), 40, 53);
    for (Label* l : {Label2, Label1, Label3, Label_FName}) l->setFontPx(16, true);
    ListBox1 = new ListBox(this, "ListBox1", 8, 72, 169, 305);
    ListBox1->setFontPx(17);
    ListBox1->setItemHeight(18);
    Str_Grid1 = new StringGrid(this, "Str_Grid1", 186, 48, 351, 329);
    Str_Grid1->setColCount(4);
    Str_Grid1->setDefaultColWidth(80);
    Str_Grid1->setFixedRows(1);
    Str_Grid1->setFixedCols(0);
    Btn_Close = new Button(this, "Btn_Close", QStringLiteral("戻　る"), 408, 8, 129, 33);
    Btn_Close->setFontPx(19, true);

    // A fish chosen by a click or by the arrow keys.
    ListBox1->OnClick = [this] { ListBox1Click(); };
    Str_Grid1->OnDrawCell = [this](DrawCellArgs& a) { Str_Grid1DrawCell(a); };
    Btn_Close->OnClick = [this] { Btn_CloseClick(); };
    // Any failure while filling the list or reading the dates goes through guarded instead of
    // escaping the constructor.
    guarded(this, [this] { FormCreate(); });
}

TFishTotal::~TFishTotal() = default;

void TFishTotal::FormCreate() {
    // No placeholder here: a NULL name is an empty entry.
    ListBox1->clearItems();
    for (const QString& name : FishNameList(IBSQL_Fish, "FISH_DATA", reads_)) ListBox1->addItem(name);

    // The oldest date's year, whatever its separators; an empty or damaged
    // oldest date gives the oldest of the stored form, none (or a table
    // that cannot be read to its end) the current year.
    lastYear_ = QDate::currentDate().year();
    std::optional<int> oldest;
    reads_.run([&] { oldest = totals::dateYear(IBSQL_Nenn, "min"); });
    // If the oldest year is nine before the current one, years_ is 10. With no readable date,
    // firstYear_ equals lastYear_, giving one year.
    firstYear_ = oldest.value_or(lastYear_);
    years_ = lastYear_ - firstYear_ + 1;

    Label1->setCaption(QString::number(firstYear_) + QStringLiteral("年まで"));
    Label2->setCaption(QString::number(lastYear_) + QStringLiteral("年から"));
    Label3->setCaption(QString::number(years_) + QStringLiteral("  年間"));

    // Nonzero means the month table; zero means the year table.
    if (TotalMode != 0) {
        Str_Grid1->setRowCount(13);
        for (int r = 1; r <= 12; ++r) Str_Grid1->setCell(0, r, QString::number(r));
        Str_Grid1->setCell(0, 0, QStringLiteral("月"));
        setCaption(QStringLiteral("月別の累計"));
    } else {
        SetNennRows();
        Str_Grid1->setCell(0, 0, QStringLiteral("年　度"));
        setCaption(QStringLiteral("年度ごとの累計"));
    }
    Str_Grid1->setCell(1, 0, QStringLiteral("匹　数"));
    Str_Grid1->setCell(2, 0, QStringLiteral("釣行回数"));
    Str_Grid1->setCell(3, 0, QStringLiteral("平均釣果"));
}

void TFishTotal::SetNennRows() {
    // A stored date later than the current year makes years_ zero or negative; the clamp then
    // leaves only the header row.
    nennRows_ = std::max(0, years_);
    Str_Grid1->setRowCount(nennRows_ + 1);
    // Bottom row the first year, row 1 the last.
    for (int i = 0; i < nennRows_; ++i) Str_Grid1->setCell(0, nennRows_ - i, QString::number(firstYear_ + i));
}

void TFishTotal::ListBox1Click() {
    const int i = ListBox1->itemIndex();
    if (i < 0) return;
    const QString f = ListBox1->itemText(i);
    // A table that cannot be read to its end gives no figures: empty cells.
    const bool shown = reads_.run([&] {
        if (TotalMode != 0) ShowTuki(f);
        else ShowNenn(f);
    });
    if (!shown)
        for (int r = 1; r < Str_Grid1->rowCount(); ++r) showFigures(r, 0, 0);
}

std::int64_t TFishTotal::SumNenn(const QString& f, int y) {
    // Each "_" in LIKE matches exactly one character, so the year and six "_" match only
    // ten-character dates that begin with that year.
    return totals::slotFigure(IBSQL_Kazu, "sum", "parNenn_Do", QString::number(y) + "______", f);
}

std::int64_t TFishTotal::CountNenn(const QString& f, int y) {
    return totals::slotFigure(IBSQL_Kazu, "count", "parNenn_Do", QString::number(y) + "______", f);
}

std::int64_t TFishTotal::SumTuki(const QString& f, const QString& m) {
    // The fixed characters sit at positions 6 and 7, the month part of a ten-character date.
    return totals::slotFigure(IBSQL_Kazu, "sum", "parTuki_Do", "_____" + m + "___", f);
}

std::int64_t TFishTotal::CountTuki(const QString& f, const QString& m) {
    return totals::slotFigure(IBSQL_Kazu, "count", "parTuki_Do", "_____" + m + "___", f);
}

void TFishTotal::showFigures(int row, std::int64_t total, std::int64_t trips) {
    // A total of 0 blanks the row even when trips is nonzero, which is why callers may skip the
    // count in that case.
    if (total != 0) {
        Str_Grid1->setCell(1, row, QString::number(total));
        Str_Grid1->setCell(2, row, QString::number(trips) + QStringLiteral(" 回"));
        Str_Grid1->setCell(3, row, totals::averageText(total, trips));
    } else {
        for (int c = 1; c <= 3; ++c) Str_Grid1->setCell(c, row, QString());
    }
}

// Both tables come from one grouped statement per click; it gives the
// figures of the per-row statements for every four-digit year (other years
// are read row by row).
void TFishTotal::ShowNenn(const QString& f) {
    // Characters 1 to 4 of DAY_DATA give the year key, so one statement covers every row.
    const auto byYear = totals::groupedFigures(IBSQL_Kazu, f, 1, 4);
    for (int r = 1; r <= nennRows_; ++r) {
        const QString y = Str_Grid1->cell(0, r);
        totals::Figures fig;
        // A year of fewer than four digits cannot match a four-character key, so that row falls
        // back to the per-slot statements.
        if (y.size() == 4) {
            const auto it = byYear.find(y.toStdString());
            if (it != byYear.end()) fig = it->second;
        } else {
            fig.total = SumNenn(f, y.toInt());
            // The count is only needed when something was caught, since showFigures ignores trips
            // when the total is 0.
            if (fig.total != 0) fig.trips = CountNenn(f, y.toInt());
        }
        showFigures(r, fig.total, fig.trips);
    }
}

void TFishTotal::ShowTuki(const QString& f) {
    // Characters 6 and 7 of DAY_DATA give the month key.
    const auto byMonth = totals::groupedFigures(IBSQL_Kazu, f, 6, 2);
    for (int r = 1; r <= 12; ++r) {
        // Zero-padded to match the stored key: row 3 gives "03".
        const QString m = QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
        const auto it = byMonth.find(m.toStdString());
        // A month with no records gets zero figures and so blank cells.
        const totals::Figures fig = it != byMonth.end() ? it->second : totals::Figures{};
        showFigures(r, fig.total, fig.trips);
    }
}

void TFishTotal::Str_Grid1DrawCell(DrawCellArgs& a) {
    QPainter& p = a.canvas;
    // The grid's own brush is laid first; on data rows it is then painted over with the palette
    // base.
    p.fillRect(a.rect, a.brush);
    if (a.row == 0) {
        // 12 and 11 points.
        p.setPen(Qt::black);
        // Header columns 0 and 1 use 16 px, and the wider figure headers use 15 px.
        p.setFont(windowFont(a.col <= 1 ? 16 : 15, true));
    } else {
        // No highlight: the window colour again; 16 points.
        p.fillRect(a.rect, Str_Grid1->palette().base());
        p.setPen(Qt::black);
        p.setFont(windowFont(21, false));
    }
    totals::drawCentred(a, Str_Grid1->cell(a.col, a.row));
}

void TFishTotal::Btn_CloseClick() { close(); }

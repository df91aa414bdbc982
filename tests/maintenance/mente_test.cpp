// The maintenance window driven as a user would on fresh database files:
// catch and memo deletion by number, genres, and the lessons table, with
// every row planted beforehand and read back through connections of the
// test's own.
#include <QApplication>
#include <QClipboard>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Main_F.h"
#include "catch/Fish_Data_IN.h"
#include "core/DM_1.h"
#include "core/handover.h"
#include "core/messages.h"
#include "maintenance/Mente_F.h"
#include "support/damage.h"
#include "support/test_databases.h"
#include "support/test_sql.h"
#include "ui/testing/driver.h"

using namespace tolvane;
using tolvane::ui::testing::Driver;

namespace {

// One run of the program over `files`, the main window shown.
class ProgramRun {
public:
    // cd_ is the first member, so its constructor has already changed the current directory to the
    // temporary files before this body runs. The body then resets the hand-over globals, creates
    // the data module, and builds the window in place. MainF points at that window before drv
    // shows it, so anything reaching the main window through the global during the show finds it.
    ProgramRun(const test::TempDatabases& files, Driver& drv) : cd_(files.dir()) {
        ResetHandOverVariables();
        createDataModule();
        main_.emplace();
        MainF = &*main_;
        drv.show(*main_);
    }
    // The teardown runs in the reverse order of the constructor. MainF is cleared before the
    // window is destroyed, so the global is never left pointing at a dead window. The window goes
    // before the data module is freed. cd_ is destroyed only after this body has finished.
    ~ProgramRun() {
        MainF = nullptr;
        main_.reset();
        freeDataModule();
    }
    TMainF& main() { return *main_; }

private:
    // Declared before main_, so it is constructed first and destroyed last of the two members.
    test::ScopedCurrentDir cd_;
    // Held in an optional so the window can be built after createDataModule has run and destroyed
    // before freeDataModule runs, rather than together with the object itself.
    std::optional<TMainF> main_;
};

// The first column of every row of `sql`, read through a connection of its own.
std::vector<std::string> column(const std::string& file, const std::string& sql) {
    // A fresh connection and transaction are opened for each call, apart from the program's DM1
    // objects, so the checks do not read back through the connection under test.
    db::Connection c;
    c.databaseName = file;
    db::Transaction t(c);
    db::Query q(c, t);
    q.sqlAdd(sql);
    q.open();
    std::vector<std::string> out;
    // Walks the rows until eof and keeps field 0 of each as text. A query that matches nothing
    // gives an empty vector.
    for (; !q.eof(); q.next()) out.push_back(q.fields(0).asString());
    return out;
}

using Strings = std::vector<std::string>;

// Catch records 1..n, each with a tide chart, a map and a photo.
void plantCatch(const test::TempDatabases& files, int n) {
    // The key k goes into every text column. For i = 3 the row holds CODENO 3, boat 丸3, FISH1_KAZU
    // 3, tide3, map3 and photo3, so a test can tell which rows survived from any of these columns.
    for (int i = 1; i <= n; ++i) {
        const std::string k = std::to_string(i);
        test::runSql(files.catchFile(),
                     {"insert into FISH_DATA (CODENO, DAY_DATA, FUNE, BASYO, FISH1, FISH1_KAZU, SHIO_ZU,"
                      " CHIZU, PHOTO1) values (" + k + ", \"2024/05/0" + k + "\", \"丸" + k +
                      "\", \"東京湾\", \"アジ\", " + k + ", \"tide" + k + "\", \"map" + k + "\", \"photo" +
                      k + "\")"});
    }
}

// text is spliced between double quotes without escaping, so it must not hold a double quote.
// Every memo gets the same species and genre, and the picture columns hold the texts map and
// photo, which the memo deletion test reads back.
void plantMemo(const test::TempDatabases& files, int code, const std::string& text) {
    test::runSql(files.memoFile(),
                 {"insert into FISH_MEMO (CODE, FISH1, BUNRUI, F_MEMO, F_MAP, F_PHOTO1) values (" +
                  std::to_string(code) + ", \"メバル\", \"釣り方\", \"" + text + "\", \"map\", \"photo\")"});
}

// K00_PAPANO is the catch number the lesson names. The deletion tests read it back to show that a
// lesson outlives the catch it names.
void plantLesson(const test::TempDatabases& files, int code, int papa) {
    test::runSql(files.memoFile(), {"insert into FISH_KADAI (K00_CODENO, K00_PAPANO, K01_FISH) values (" +
                                    std::to_string(code) + ", " + std::to_string(papa) + ", \"アジ\")"});
}

const Strings kAllCatch{"1", "2", "3", "4", "5"};

// Ordered by CODENO, so the result can be compared directly with a sorted Strings literal.
Strings catchKeys(const test::TempDatabases& f) {
    return column(f.catchFile(), "select CODENO from FISH_DATA order by CODENO");
}

// A point on row `row` of a grid, in the grid's own coordinates.
QPoint rowPoint(tolvane::ui::DBGrid* g, int row) {
    // visualRect gives the cell in viewport coordinates. mapTo converts its centre to the grid's
    // own coordinates, which are the ones drv.dblClick is given for the grid.
    const QRect r = g->visualRect(g->model()->index(row, 0));
    return g->viewport()->mapTo(g, r.center());
}

// Opens the maintenance window from the main window's button and runs `script`.
template <class F>
void openMente(Driver& drv, ProgramRun& run, F&& script) {
    // The script is queued before the click because the window is modal and runs while the click
    // is being handled. A pending count of zero afterwards shows that a TMenteF did open and took
    // the script.
    drv.expectModal<TMenteF>(std::forward<F>(script));
    drv.click(run.main().Btn_Mente);
    EXPECT_EQ(drv.pendingScripts(), 0);
}

}  // namespace

// The test expects surrounding ASCII spaces and a leading sign to be accepted, and the full signed
// 32-bit range to be read exactly.
TEST(MaintenanceNumbers, OnlyPlainDecimalIntegersAreRead) {
    EXPECT_EQ(readDecimalNumber("3"), 3);
    EXPECT_EQ(readDecimalNumber("  -12 "), -12);
    EXPECT_EQ(readDecimalNumber("+7"), 7);
    EXPECT_EQ(readDecimalNumber("2147483647"), 2147483647);
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int, so a minus
    // sign in front of it would not give an int value.
    EXPECT_EQ(readDecimalNumber("-2147483648"), -2147483647 - 1);
    // The test expects each of these to be refused: empty or blank text, a bare sign, trailing
    // junk, a full-width digit, hex, a currency sign, values one past the range or far beyond it,
    // an inner space, a decimal point, and a leading ideographic space.
    for (const char* bad : {"", " ", "-", "3a", "３", "0x10", "$10", "2147483648", "99999999999",
                            "1 2", "1.0", "\u30003"})
        EXPECT_FALSE(readDecimalNumber(QString::fromUtf8(bad))) << bad;
}

TEST(MaintenanceShow, FirstTaskListsOnTheirLastRowsAndTheBoatOrPointTitle) {
    test::TempDatabases files;
    test::createLessonsTable(files.memoFile());
    plantCatch(files, 3);
    plantMemo(files, 1, "一行目\r\n二行目");
    plantMemo(files, 2, "短い");
    Driver drv;
    ProgramRun run(files, drv);
    // The column title is expected to read 船 only when FuneWord is exactly 船. Any other value,
    // including the empty one, gives ポイント.
    for (const char* word : {"船", "ポイント", ""}) {
        SCOPED_TRACE(word);
        // Set again before each opening. The title check is made inside that opening, so the
        // window is expected to read FuneWord when it opens.
        FuneWord = QString::fromUtf8(word);
        openMente(drv, run, [&](TMenteF& f) {
            EXPECT_EQ(f.caption(), "メンテナンス");
            EXPECT_EQ(f.size(), QSize(800, 600));
            EXPECT_EQ(f.RadioGp1->itemIndex(), 0);
            EXPECT_EQ(f.RadioGp1->bounds(), QRect(8, 57, 577, 41));
            EXPECT_TRUE(Driver::crowdedCaptions(f).isEmpty()) << Driver::crowdedCaptions(f).join(' ').toStdString();
            EXPECT_TRUE(f.Panel_Fish->visible());
            EXPECT_EQ(f.Panel_Fish->bounds(), QRect(0, 104, 784, 457));
            EXPECT_FALSE(f.Panel_DEL->visible());
            EXPECT_FALSE(f.Panel_Plus->visible());
            EXPECT_FALSE(f.Btn_DB_make->visible());
            // With three catches and two memos, each grid starts on its last row: row 2 of the
            // catch grid and row 1 of the memo grid.
            EXPECT_EQ(f.DBGrid_Data->rowCount(), 3);
            EXPECT_EQ(f.DBGrid_Data->currentRow(), 2);
            EXPECT_EQ(f.DBGrid_Memo->currentRow(), 1);
            EXPECT_EQ(f.DBGrid_Data->columns().size(), 16u);
            EXPECT_EQ(f.DBGrid_Data->columns()[2].title, std::string(word) == "船" ? "船" : "ポイント");
            EXPECT_EQ(f.DBGrid_Data->cellText(2, 2), "丸3");
            drv.click(f.Btn_Data_First);
            EXPECT_EQ(f.DBGrid_Data->currentRow(), 0);
            drv.click(f.Btn_Data_Last);
            EXPECT_EQ(f.DBGrid_Data->currentRow(), 2);
            // recNo checks that the query's own cursor follows the grid back to the last row, not
            // only the grid's highlight.
            EXPECT_EQ(f.IBSQL_Data.recNo(), 2);
            // The memo text on one line.
            EXPECT_EQ(f.DBGrid_Memo->cellText(0, 5), "一行目 二行目");
            // Item 1 shows the delete panel in exactly the bounds the catch panel had, and hides
            // the catch panel.
            drv.chooseRadio(f.RadioGp1, 1);
            EXPECT_FALSE(f.Panel_Fish->visible());
            EXPECT_EQ(f.Panel_DEL->bounds(), QRect(0, 104, 784, 457));
            drv.chooseRadio(f.RadioGp1, 2);
            EXPECT_TRUE(f.Panel_Plus->visible());
            EXPECT_FALSE(f.Panel_DEL->visible());
            // Closing the window here is what lets openMente's click return.
            drv.click(f.Btn_Return);
        });
    }
}

TEST(MaintenanceShow, ListsOfDamagedFilesHoldTheRowsReadAndSayItOnceAFile) {
    test::TempDatabases files;
    test::createLessonsTable(files.memoFile());
    test::fillRows(files.catchFile(), "insert into FISH_DATA (CODENO, BASYO, TENNKI, SHIO, KIJYUNN)"
                   " values (:parNO, :parA, :parB, :parC, :parD)", 300);
    test::fillRows(files.memoFile(), "insert into FISH_MEMO (CODE, FISH2, FISH3, TURI, BASYO)"
                   " values (:parNO, :parA, :parB, :parC, :parD)", 300);
    // The page numbers here and below pick the depth of the damage. With page 2, the rows before
    // it are read; with page 0, the first page is zeroed, so the memo read fails as a whole
    // statement.
    test::zeroDataPage(files.catchFile(), "FISH_DATA", 2);   // partway
    test::zeroDataPage(files.memoFile(), "FISH_MEMO", 0);    // the whole statement
    Driver drv;
    ProgramRun run(files, drv);
    openMente(drv, run, [&](TMenteF& m) {
        const QStringList said = drv.takeMessages();
        // The test expects one message for each damaged file, however many rows the read stopped
        // at.
        ASSERT_EQ(said.size(), 2);
        EXPECT_TRUE(said[0].startsWith(test::damagedTableLine("釣果記録のデータベース SORVENDA.FDB", 2).c_str()));
        EXPECT_TRUE(said[1].startsWith(test::damagedTableLine("備忘録のデータベース KELDMARK.FDB", 0).c_str()));
        const int read = m.DBGrid_Data->rowCount();
        EXPECT_TRUE(read > 20 && read < 300) << read;
        // fillRows numbers the rows from 1, so if the rows are read in order the last row read
        // carries a CODENO equal to the count read. For example, 150 rows read leaves the cursor
        // on CODENO 150.
        EXPECT_EQ(m.IBSQL_Data.fields(0).asInteger(), read);   // on the last row read
        drv.click(m.Btn_Data_First);
        EXPECT_EQ(m.IBSQL_Data.fields(0).asInteger(), 1);
        // The lessons table exists and reads fine, so the create button stays hidden.
        EXPECT_FALSE(m.Btn_DB_make->visible());
        drv.click(m.Btn_Return);
    });
}

TEST(MaintenanceCatch, DeletesTheOneRecordNamedAndNothingElse) {
    test::TempDatabases files;
    test::createLessonsTable(files.memoFile());
    plantCatch(files, 5);
    plantMemo(files, 3, "メモ");
    plantLesson(files, 1, 3);
    Driver drv;
    ProgramRun run(files, drv);
    openMente(drv, run, [&](TMenteF& f) {
        drv.type(f.Edit_Data_del, "3");
        drv.click(f.Btn_D_del);
        // An empty box list means success is silent. The cleared number box is the visible sign
        // that the deletion was done.
        EXPECT_TRUE(drv.takeBoxes().empty());
        EXPECT_EQ(f.Edit_Data_del->text(), "");
        EXPECT_EQ(catchKeys(files), (Strings{"1", "2", "4", "5"}));
        EXPECT_EQ(f.DBGrid_Data->rowCount(), 4);
        // After a deletion the list is read again and the grid returns to its first row, not to a
        // neighbour of the deleted one.
        EXPECT_EQ(f.DBGrid_Data->currentRow(), 0);   // back on the first row

        // A double click off the rows leaves the box; on row 4 it names it.
        f.Edit_Data_del->setText("77");
        // A point six pixels above the grid's bottom edge lies below the four remaining rows, so
        // the double click hits no row and the box keeps 77.
        drv.dblClick(f.DBGrid_Data, QPoint(300, f.DBGrid_Data->height() - 6));
        EXPECT_EQ(f.Edit_Data_del->text(), "77");
        // After 3 was deleted, the rows are 1, 2, 4, 5, so grid row 2 holds record 4, and its
        // number is written into the box.
        drv.dblClick(f.DBGrid_Data, rowPoint(f.DBGrid_Data, 2));
        EXPECT_EQ(f.Edit_Data_del->text(), "4");
        drv.click(f.Btn_D_del);
        EXPECT_TRUE(drv.takeBoxes().empty());
        EXPECT_EQ(catchKeys(files), (Strings{"1", "2", "5"}));

        // Numbers matching no row behave as a success.
        for (const char* n : {"0", "99", "-1"}) {
            drv.type(f.Edit_Data_del, n);
            drv.click(f.Btn_D_del);
            EXPECT_TRUE(drv.takeBoxes().empty()) << n;
            EXPECT_EQ(f.Edit_Data_del->text(), "") << n;
        }
        // Texts that are no decimal integer delete nothing and stay.
        for (const char* n : {"3a", "３", "0x3", "99999999999", " "}) {
            drv.type(f.Edit_Data_del, QString::fromUtf8(n));
            drv.click(f.Btn_D_del);
            EXPECT_EQ(drv.takeMessages(), QStringList{"番号の指定が違っています"}) << n;
            EXPECT_EQ(f.Edit_Data_del->text(), QString::fromUtf8(n));
            f.Edit_Data_del->clear();
        }
        // An empty box gets a different message from a malformed number.
        drv.click(f.Btn_D_del);
        EXPECT_EQ(drv.takeMessages(), QStringList{"番号を入力してください"});
        drv.click(f.Btn_Return);
    });
    // Read after the window has closed, through a separate connection, so this checks the
    // deletions were committed.
    EXPECT_EQ(catchKeys(files), (Strings{"1", "2", "5"}));
    // Pictures went with their rows; the memo and the lesson stay.
    EXPECT_EQ(column(files.catchFile(), "select PHOTO1 from FISH_DATA order by CODENO"),
              (Strings{"photo1", "photo2", "photo5"}));
    // Catch deletion touches only the catch file. The memo numbered 3 and the lesson naming catch
    // 3 are still in the memo file.
    EXPECT_EQ(column(files.memoFile(), "select CODE from FISH_MEMO"), Strings{"3"});
    EXPECT_EQ(column(files.memoFile(), "select K00_PAPANO from FISH_KADAI"), Strings{"3"});
}

TEST(MaintenanceCatch, TheNextRecordRetakesADeletedLargestNumber) {
    test::TempDatabases files;
    test::createLessonsTable(files.memoFile());
    plantCatch(files, 5);
    plantLesson(files, 1, 5);
    Driver drv;
    ProgramRun run(files, drv);
    openMente(drv, run, [&](TMenteF& f) {
        drv.type(f.Edit_Data_del, "5");
        drv.click(f.Btn_D_del);
        drv.click(f.Btn_Return);
    });
    // Puts the entry form into new-record mode. After record 5 is deleted the largest left is 4,
    // and the test expects the proposed number to be 5 again.
    DataMode = NEW_Flg;
    TFishDataIn entry(nullptr);
    drv.show(entry);
    EXPECT_EQ(entry.Edit_No->text(), "5");
    entry.Edit_Basyo->setText("相模湾");
    entry.Edit_F1->setText("サバ");
    // Stores the new record. The reply message and the BASYO read back show it took number 5.
    drv.click(entry.Btn_New_Yes);
    EXPECT_EQ(drv.takeMessages(), QStringList{"入力完了"});
    EXPECT_EQ(column(files.catchFile(), "select BASYO from FISH_DATA where CODENO = 5"), Strings{"相模湾"});
    // The old lesson now names the new record.
    EXPECT_EQ(column(files.memoFile(), "select K00_PAPANO from FISH_KADAI"), Strings{"5"});
}

TEST(MaintenanceCatch, ARefusedDeletionIsRolledBackAndKeepsTheBox) {
    test::TempDatabases files;
    test::createLessonsTable(files.memoFile());
    plantCatch(files, 5);
    // The trigger refuses to delete row 4 only, so the failure path can be driven through a real
    // database error.
    test::runSql(files.catchFile(),
                 {"create exception NO_DELETE \"kept\"",
                  "create trigger KEEP4 for FISH_DATA before delete as begin"
                  " if (old.CODENO = 4) then exception NO_DELETE; end"});
    Driver drv;
    ProgramRun run(files, drv);
    openMente(drv, run, [&](TMenteF& f) {
        drv.type(f.Edit_Data_del, "3");
        drv.click(f.Btn_D_del);
        // Deleting 3 is unaffected by the trigger and succeeds silently.
        EXPECT_TRUE(drv.takeBoxes().empty());
        drv.type(f.Edit_Data_del, "4");
        drv.click(f.Btn_D_del);
        EXPECT_EQ(drv.takeMessages(), QStringList{"失敗しました"});
        // On failure the box keeps 4, unlike on success, where it is cleared.
        EXPECT_EQ(f.Edit_Data_del->text(), "4");
        drv.click(f.Btn_Return);
    });
    // Row 3 is gone and row 4 is still there. The earlier deletion was committed, and the refused
    // one left nothing behind.
    EXPECT_EQ(catchKeys(files), (Strings{"1", "2", "4", "5"}));
}

TEST(MaintenanceCatch, AListFailingAfterTheCommitNeverReportsTheDeletionAsFailed) {
    test::TempDatabases files;
    test::createLessonsTable(files.memoFile());
    plantCatch(files, 5);
    // Reading the list fails once fewer than five rows are left: a column the
    // list shows becomes one computed to fail then.
    test::runSql(files.catchFile(),
                 {"alter table FISH_DATA drop FISH3_KAZU",
                  "alter table FISH_DATA add FISH3_KAZU computed by (1 / ((select count(*) from FISH_DATA) - 4))"});
    Driver drv;
    ProgramRun run(files, drv);
    openMente(drv, run, [&](TMenteF& f) {
        drv.type(f.Edit_Data_del, "3");
        drv.click(f.Btn_D_del);
        // The failure is reported once, as an error from reading the list, and not as the
        // deletion-failed message.
        const QStringList errors = drv.takeErrors();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains("divide by zero")) << errors[0].toStdString();
        // The box is cleared just as on a plain success, because the deletion itself went through.
        EXPECT_EQ(f.Edit_Data_del->text(), "");
        // A second press finds nothing pending.
        drv.click(f.Btn_D_del);
        EXPECT_EQ(drv.takeMessages(), QStringList{"番号を入力してください"});
        drv.click(f.Btn_Return);
    });
    // Row 3 is really gone, even though reading the list failed.
    EXPECT_EQ(catchKeys(files), (Strings{"1", "2", "4", "5"}));
}

TEST(MaintenanceCatch, HiddenPanelsTakeNeitherTabNorSpace) {
    test::TempDatabases files;
    test::createLessonsTable(files.memoFile());
    plantCatch(files, 2);
    plantMemo(files, 1, "メモ");
    Driver drv;
    ProgramRun run(files, drv);
    openMente(drv, run, [&](TMenteF& f) {
        // A number is left in the hidden memo box, so that a stray click on its button would have
        // something to delete.
        drv.chooseRadio(f.RadioGp1, 1);
        drv.type(f.Edit_del, "1");
        drv.chooseRadio(f.RadioGp1, 0);
        drv.focus(f.Edit_Data_del);
        // Twenty Tab presses walk the focus chain from the catch box. The focus may never land on
        // a control of the hidden memo or genre panels.
        for (int i = 0; i < 20; ++i) {
            QWidget* w = QApplication::focusWidget();
            ASSERT_NE(w, nullptr);
            EXPECT_NE(w, f.Btn_Del);
            EXPECT_NE(w, f.Edit_del);
            EXPECT_NE(w, f.Btn_Up);
            EXPECT_NE(w, f.Edit_UP);
            drv.pressKey(w, Qt::Key_Tab);
        }
        // If this click reached the hidden button, memo 1 would be deleted. The read after the
        // window closes shows it was not.
        drv.click(f.Btn_Del);   // unseen: no click reaches it
        drv.click(f.Btn_Return);
    });
    EXPECT_EQ(column(files.memoFile(), "select CODE from FISH_MEMO"), Strings{"1"});
}

TEST(MaintenanceMemo, DeletesTheMemoWithItsPicturesOnly) {
    test::TempDatabases files;
    test::createLessonsTable(files.memoFile());
    plantCatch(files, 2);
    for (int i = 1; i <= 3; ++i) plantMemo(files, i, "メモ" + std::to_string(i));
    Driver drv;
    ProgramRun run(files, drv);
    openMente(drv, run, [&](TMenteF& f) {
        drv.chooseRadio(f.RadioGp1, 1);
        // On the memo panel the grid starts on the last memo, row 2 of three.
        EXPECT_EQ(f.DBGrid_Memo->currentRow(), 2);
        drv.type(f.Edit_del, "2");
        drv.click(f.Btn_Del);
        EXPECT_TRUE(drv.takeBoxes().empty());
        EXPECT_EQ(f.Edit_del->text(), "");
        // The grid is read again after the deletion and shows the two memos left.
        EXPECT_EQ(f.DBGrid_Memo->rowCount(), 2);
        // The full-width digit is refused here as in the catch box.
        drv.type(f.Edit_del, "２");
        drv.click(f.Btn_Del);
        EXPECT_EQ(drv.takeMessages(), QStringList{"番号の指定が違っています"});
        f.Edit_del->clear();
        drv.click(f.Btn_Del);
        EXPECT_EQ(drv.takeMessages(), QStringList{"番号を入力してください"});
        drv.click(f.Btn_Return);
    });
    EXPECT_EQ(column(files.memoFile(), "select CODE from FISH_MEMO order by CODE"), (Strings{"1", "3"}));
    // The memos left keep their pictures. Only the deleted memo's row, with its picture columns,
    // is gone.
    EXPECT_EQ(column(files.memoFile(), "select F_PHOTO1 from FISH_MEMO"), (Strings{"photo", "photo"}));
    // Memo deletion leaves the catch file alone.
    EXPECT_EQ(catchKeys(files), (Strings{"1", "2"}));
}

TEST(MaintenanceGenre, AppendsAsTypedDuplicatesAndQuotesIncluded) {
    test::TempDatabases files;
    test::createLessonsTable(files.memoFile());
    Driver drv;
    ProgramRun run(files, drv);
    openMente(drv, run, [&](TMenteF& f) {
        drv.chooseRadio(f.RadioGp1, 2);
        // The genre box switches the input method to hiragana when its panel is shown.
        EXPECT_EQ(f.Edit_UP->imeMode(), tolvane::ui::ImeMode::Hiragana);
        // The same genre is stored twice. The test expects no check for duplicates, and the box is
        // cleared after each store.
        for (int i = 0; i < 2; ++i) {
            drv.typeIme(f.Edit_UP, "投げ釣り");
            drv.click(f.Btn_Up);
            EXPECT_TRUE(drv.takeBoxes().empty());
            EXPECT_EQ(f.Edit_UP->text(), "");
        }
        // The double quotes in the genre reach the row unchanged, as the third grid cell and the
        // final read show.
        drv.type(f.Edit_UP, "ルアー\"青\"");
        drv.click(f.Btn_Up);
        EXPECT_TRUE(drv.takeBoxes().empty());
        EXPECT_EQ(f.DBGrid_Jyanru->rowCount(), 3);
        EXPECT_EQ(f.DBGrid_Jyanru->cellText(2, 0), "ルアー\"青\"");

        // An empty box is refused with its own message before anything is written.
        drv.click(f.Btn_Up);
        EXPECT_EQ(drv.takeMessages(), QStringList{"ジャンルを入力してください"});
        // Eleven full-width characters do not fit the column (typing cannot
        // get there, the program can).
        f.Edit_UP->setText("ＡＢＣＤＥＦＧＨＩＪＫ");
        drv.click(f.Btn_Up);
        // The database refuses the over-long value, and the box keeps its text for correction.
        EXPECT_EQ(drv.takeMessages(), QStringList{"失敗しました"});
        EXPECT_EQ(f.Edit_UP->text(), "ＡＢＣＤＥＦＧＨＩＪＫ");
        // A character Shift-JIS cannot hold.
        f.Edit_UP->clear();
        // The character cannot be written in Shift-JIS. The message names the field and the
        // character, and the box keeps its text.
        drv.typeIme(f.Edit_UP, "𩸽");
        drv.click(f.Btn_Up);
        EXPECT_EQ(drv.takeMessages(),
                  QStringList{"ジャンルの指定が違っています\n「ジャンル」の「𩸽」は登録できない文字です"});
        EXPECT_EQ(f.Edit_UP->text(), "𩸽");
        drv.click(f.Btn_Return);
    });
    // Only the three accepted genres are stored. The refused attempts wrote nothing.
    EXPECT_EQ(column(files.memoFile(), "select SYURUI from SYURUI"),
              (Strings{"投げ釣り", "投げ釣り", "ルアー\"青\""}));
}

TEST(MaintenanceGenre, AGenreLongerThanItsColumnIsRefusedAsTypedAndAsPasted) {
    test::TempDatabases files;
    test::createLessonsTable(files.memoFile());
    Driver drv;
    ProgramRun run(files, drv);
    openMente(drv, run, [&](TMenteF& f) {
        drv.chooseRadio(f.RadioGp1, 2);
        // maxBytes counts bytes, not characters. Ten full-width characters at two bytes each fill
        // the 20 bytes, so an eleventh is cut.
        EXPECT_EQ(f.Edit_UP->maxBytes(), 20);
        drv.focus(f.Edit_UP);
        drv.type(f.Edit_UP, "ＡＢＣＤＥＦＧＨＩＪＫ");
        EXPECT_EQ(f.Edit_UP->text(), "ＡＢＣＤＥＦＧＨＩＪ");
        // Everything is selected so that the paste replaces the text. The limit then applies to
        // the pasted text alone, which is again cut to ten characters.
        f.Edit_UP->selectAll();
        QApplication::clipboard()->setText("ＡＢＣＤＥＦＧＨＩＪＫ");
        drv.pressKey(f.Edit_UP, Qt::Key_V, QString(), Qt::ControlModifier);
        EXPECT_EQ(f.Edit_UP->text(), "ＡＢＣＤＥＦＧＨＩＪ");
        drv.click(f.Btn_Up);
        EXPECT_TRUE(drv.takeBoxes().empty());
        drv.click(f.Btn_Return);
    });
    EXPECT_EQ(column(files.memoFile(), "select SYURUI from SYURUI"), Strings{"ＡＢＣＤＥＦＧＨＩＪ"});
}

TEST(MaintenanceGenre, AListFailingAfterTheCommitStoresTheGenreOnce) {
    test::TempDatabases files;
    test::createLessonsTable(files.memoFile());
    test::runSql(files.memoFile(),
                 {"alter table SYURUI add BAD computed by (1 / ((select count(*) from SYURUI) - 1))"});
    Driver drv;
    ProgramRun run(files, drv);
    openMente(drv, run, [&](TMenteF& f) {
        drv.chooseRadio(f.RadioGp1, 2);
        drv.typeIme(f.Edit_UP, "磯釣り");
        drv.click(f.Btn_Up);
        EXPECT_EQ(drv.takeErrors().size(), 1);
        // The box is cleared as on success, so a second press cannot store the genre a second
        // time.
        EXPECT_EQ(f.Edit_UP->text(), "");
        drv.click(f.Btn_Up);
        EXPECT_EQ(drv.takeMessages(), QStringList{"ジャンルを入力してください"});
        drv.click(f.Btn_Return);
    });
    EXPECT_EQ(column(files.memoFile(), "select SYURUI from SYURUI"), Strings{"磯釣り"});
}

TEST(MaintenanceLessons, AMissingTableIsCreatedAndUsableInTheSameRun) {
    test::TempDatabases files;
    plantCatch(files, 1);
    {
        Driver drv;
        ProgramRun run(files, drv);
        // With no lessons table, the program says so once at start.
        EXPECT_EQ(drv.takeMessages(), QStringList{KadaiTableMissingMessage});
        openMente(drv, run, [&](TMenteF& f) {
            EXPECT_TRUE(f.Btn_DB_make->visible());
            // Until the table is made, the grids and the three panels are disabled. Only the radio
            // group, the return button and the create button stay usable.
            for (tolvane::ui::Control* c :
                 std::initializer_list<tolvane::ui::Control*>{f.DBGrid_Data, f.DBGrid_Memo, f.DBGrid_Jyanru,
                                                              f.Panel_DEL, f.Panel_Plus, f.Panel_Fish})
                EXPECT_FALSE(c->enabled()) << c->name().toStdString();
            EXPECT_TRUE(f.RadioGp1->enabled());
            EXPECT_TRUE(f.Btn_Return->enabled());
            // isEnabled is false for the catch delete button, since its panel is disabled.
            EXPECT_FALSE(f.Btn_D_del->isEnabled());
            drv.click(f.Btn_DB_make);
            EXPECT_EQ(drv.takeMessages(), QStringList{"データベースを作成しました"});
            // After creating the table, the window closes itself.
            EXPECT_FALSE(f.isOpen());
        });
        // A lesson stored on the memo transaction in the same run.
        db::Query q(DM1->IBDB1, DM1->IBTr1);
        q.sqlAdd("insert into FISH_KADAI (K00_CODENO, K00_PAPANO, K01_FISH) values (1, 1, :f)");
        q.paramByName("f").setString("アジ");
        q.execQuery();
        DM1->IBTr1.commitRetaining();
        // The window opened again finds the table: the create button is hidden and the panels are
        // enabled.
        openMente(drv, run, [&](TMenteF& f) {
            EXPECT_FALSE(f.Btn_DB_make->visible());
            EXPECT_TRUE(f.Panel_Fish->enabled());
            drv.click(f.Btn_Return);
        });
    }
    // Read after the ProgramRun has ended, through a separate connection, so the committed lesson
    // is checked in the file itself.
    EXPECT_EQ(column(files.memoFile(), "select K01_FISH from FISH_KADAI"), Strings{"アジ"});
    // The system catalogue lists the table's columns in position order. trim removes the padding
    // of the stored names so they compare as plain text.
    EXPECT_EQ(column(files.memoFile(),
                     "select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = "
                     "\"FISH_KADAI\" order by RDB$FIELD_POSITION"),
              (Strings{"K00_CODENO", "K00_PAPANO", "K01_FISH", "K02_PLACE", "K03_TUKI", "K10_MEMO"}));
    // The next start is silent.
    Driver drv;
    // A fresh start over the same files finds the table and shows no box.
    ProgramRun run(files, drv);
    EXPECT_TRUE(drv.takeBoxes().empty());
}

TEST(MaintenanceLessons, AnExistingTableIsNeverReplaced) {
    test::TempDatabases files;
    Driver drv;
    ProgramRun run(files, drv);
    EXPECT_EQ(drv.takeMessages(), QStringList{KadaiTableMissingMessage});
    openMente(drv, run, [&](TMenteF& f) {
        ASSERT_TRUE(f.Btn_DB_make->visible());
        // The table appears (made elsewhere) before the button is pressed.
        test::createLessonsTable(files.memoFile());
        plantLesson(files, 1, 1);
        drv.click(f.Btn_DB_make);
        // Creation fails rather than replacing the table. The window closes all the same, and the
        // lesson row is still there.
        EXPECT_EQ(drv.takeMessages(), QStringList{"失敗しました"});
        EXPECT_FALSE(f.isOpen());
    });
    EXPECT_EQ(column(files.memoFile(), "select K00_CODENO from FISH_KADAI"), Strings{"1"});
}

// Only a table the engine does not know is a missing lessons table: one that
// fails to read (a zeroed data page, a column that cannot be computed) names
// the memo file as damaged, at start and in the maintenance window, which
// then offers no creation.
TEST(MaintenanceLessons, ALessonsTableThatFailsToReadIsADamagedFileWithoutTheCreateButton) {
    using Spoil = std::function<void(const std::string&)>;
    // Two ways of spoiling the table: a zeroed data page, and a column whose computation always
    // divides by zero. Each gets fresh files.
    for (const Spoil& spoil :
         std::vector<Spoil>{[](const std::string& m) { test::zeroDataPage(m, "FISH_KADAI"); },
                            [](const std::string& m) { test::runSql(m, {"alter table FISH_KADAI add BAD computed by (1 / 0)"}); }}) {
        test::TempDatabases files;
        test::createLessonsTable(files.memoFile());
        plantLesson(files, 1, 1);
        spoil(files.memoFile());
        // The notice names the memo file and the directory it was read from, after a carriage
        // return.
        const QString notice = "備忘録のデータベース KELDMARK.FDB を読めません：ファイルが壊れています\r場所：" +
                               QString::fromStdString(files.dir().string());
        Driver drv;
        ProgramRun run(files, drv);
        EXPECT_EQ(drv.takeMessages(), QStringList{notice});
        openMente(drv, run, [&](TMenteF& f) {
            // The maintenance window reads the memo file again and repeats the same notice. It
            // shows no create button, because the table exists.
            EXPECT_EQ(drv.takeMessages(), QStringList{notice});
            EXPECT_FALSE(f.Btn_DB_make->visible());
            drv.click(f.Btn_Return);
        });
    }
}

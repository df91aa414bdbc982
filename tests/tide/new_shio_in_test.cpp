// The band-and-circle tide editor: opening a record of the browser, pasting,
// dragging bands and circles, 登録 into the record or into the entry window,
// and the failures, on fresh files through the driver.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include "catch/Fish_Data_IN.h"
#include "pictures/storage.h"
#include "tide/New_Shio_In_F.h"
#include "tide_fixture.h"
#include "ui/testing/driver.h"

using namespace tolvane;
using namespace tidetest;
using tolvane::ui::testing::Driver;
using tolvane::pictures::decodeBitmapFirst;

namespace {

// Opens the editor on `owner` and runs `script` in it.
void openEditor(Driver& drv, ui::Form* owner, std::function<void(TNew_Shio_InF&)> script) {
    // The owner and DataMode decide the source: a browser owner with OLD_Flg reads the numbered
    // record, while nullptr with NEW_Flg starts a new entry.
    openWindow(drv, New_Shio_InF, owner, std::move(script));
}

// Drags `s` by (dx, dy) with `button` held (and `mods`), then releases it.
void drag(Driver& drv, ui::Shape* s, Qt::MouseButton button, int dx, int dy,
          Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Pressing at (5, 5) lands the press inside the shape; the move and release share the offset,
    // so the shape's change equals (dx, dy).
    const QPoint start(5, 5);
    drv.mouseDown(s, button, start, mods);
    drv.mouseMove(s, start + QPoint(dx, dy), button, mods);
    drv.mouseUp(s, button, start + QPoint(dx, dy), mods);
}

}  // namespace

TEST(GeneralTideEditorOpen, ReadsTheBrowsersRecordWithItsBandsAndCircles) {
    Session s;
    Driver drv;
    addRecord(1, jpegChart(800, 600));
    // Stored marks are relative to the picture, which sits at (16, 16): NEW_1_S = 100 with width
    // 50 gives Shape_1 at 116, and NEW_4 (30, -5) puts circle Shape_4 at (46, 11).
    setColumns(1, "NEW_1_S = 100, NEW_1_E = 50, NEW_2_S = 10, NEW_2_E = 20, NEW_4_S = 30, NEW_4_E = -5,"
                " NEW_5_S = 0, NEW_5_E = 40");
    addRecord(2, std::nullopt);
    // Feeding windows stored without a trip band; band 3 too narrow to show.
    addRecord(3, jpegChart(300, 200));
    setColumns(3, "NEW_1_S = 0, NEW_1_E = 0, NEW_2_S = 40, NEW_2_E = 30, NEW_3_S = 60, NEW_3_E = 2");
    // A damaged row.
    addRecord(4, jpegChart(100, 100));
    // Values near the int limits check that the editor clamps positions instead of overflowing
    // when adding the 16-pixel origin.
    setColumns(4, "NEW_1_S = 2147483000, NEW_1_E = 2147483000, NEW_4_S = -2147483000, NEW_4_E = 5");

    BrowserStandIn browser;
    drv.show(browser);
    DataMode = OLD_Flg;
    browser.Edit_No->setText("1");
    openEditor(drv, &browser, [&](TNew_Shio_InF& f) {
        EXPECT_EQ(f.caption(), "潮位 New");
        EXPECT_EQ(f.Edit_CODE->text(), "1");
        EXPECT_EQ(f.Label_XY->caption(), "");
        // 990 is the 800-pixel chart plus 190, the same rule that gives 890 for 700 and 830 for
        // 640 in the paste tests.
        EXPECT_EQ(f.width(), 990);
        EXPECT_EQ(f.height(), 560);
        EXPECT_EQ(f.Image_S->bounds(), QRect(16, 16, 800, 500));
        // The right column keeps its design distance of 150 from the right edge: 990 - 150 = 840,
        // as 690 - 540.
        EXPECT_EQ(f.Btn_OK->left(), 840);   // the right column followed the edge
        drv.processEvents();
        EXPECT_EQ(f.ScrollBox_S->viewport()->size(), f.ScrollBox_S->size());   // no scroll bars
        EXPECT_TRUE(f.Image_S->picture().isJpeg());
        EXPECT_EQ(f.Shape_1->bounds(), QRect(116, 16, 50, 600));
        EXPECT_EQ(f.Shape_2->bounds(), QRect(26, 16, 20, 600));
        EXPECT_TRUE(f.Shape_3->visible());   // with band 1, whatever it holds
        EXPECT_EQ(f.Shape_3->bounds(), QRect(16, 16, 0, 600));
        EXPECT_TRUE(f.Shape_4->visible());
        EXPECT_EQ(f.Shape_4->bounds(), QRect(46, 11, 17, 17));
        EXPECT_FALSE(f.Shape_5->visible());
        EXPECT_FALSE(f.Shape_6->visible());
        EXPECT_FALSE(f.S_Btn_1->isEnabled());
        EXPECT_FALSE(f.Label_BB->isEnabled());
        EXPECT_TRUE(f.Panel_Time->isEnabled());
        drv.click(f.Btn_Return);
    });

    browser.Edit_No->setText("2");   // NULL chart: an empty 0 x 0 picture
    openEditor(drv, &browser, [&](TNew_Shio_InF& f) {
        EXPECT_TRUE(f.Image_S->hasPicture());
        EXPECT_EQ(f.Image_S->picture().width(), 0);
        // With a zero-width picture the window keeps its design width of 690.
        EXPECT_EQ(f.width(), 690);
        EXPECT_FALSE(f.Shape_1->visible());
        drv.click(f.Btn_Return);
    });

    browser.Edit_No->setText("3");
    openEditor(drv, &browser, [&](TNew_Shio_InF& f) {
        EXPECT_FALSE(f.Shape_1->visible());
        EXPECT_TRUE(f.Shape_2->visible());
        // NEW_2_S = 40 gives left 56, and the band's height follows the 200-pixel chart.
        EXPECT_EQ(f.Shape_2->bounds(), QRect(56, 16, 30, 200));
        EXPECT_FALSE(f.Shape_3->visible());
        drv.click(f.Btn_Return);
    });

    browser.Edit_No->setText("4");
    openEditor(drv, &browser, [&](TNew_Shio_InF& f) {
        // 16'777'215 is 2^24 - 1: the huge start is clamped there.
        EXPECT_EQ(f.Shape_1->left(), 16'777'215);
        EXPECT_FALSE(f.Shape_4->visible());   // left of the picture
        drv.click(f.Btn_Return);
    });

    // Neither an empty code nor letters parse as a number, so the editor reports once, does not
    // stay open, and loads no picture.
    for (const char* bad : {"", "abc"}) {
        browser.Edit_No->setText(bad);
        openEditor(drv, &browser, [&](TNew_Shio_InF& f) {
            EXPECT_EQ(drv.takeMessages(), QStringList{"コード番号取得失敗"});
            EXPECT_FALSE(f.isOpen());
            EXPECT_FALSE(f.Image_S->hasPicture());
        });
    }
}

TEST(GeneralTideEditorPaste, GrowsForLargeChartsAndNeverShrinks) {
    Session s;
    Driver drv;
    DataMode = NEW_Flg;
    openEditor(drv, nullptr, [&](TNew_Shio_InF& f) {
        EXPECT_EQ(f.Edit_CODE->text(), "新規入力");
        EXPECT_FALSE(f.Image_S->hasPicture());
        drv.click(f.Btn_In);
        // An empty clipboard only reports; the picture stays absent.
        EXPECT_EQ(drv.takeMessages(), QStringList{"クリップボードに画像がありません"});
        EXPECT_FALSE(f.Image_S->hasPicture());

        drv.platform().clipboard = chart(700, 400);
        drv.click(f.Btn_In);
        EXPECT_EQ(f.Label_XY->caption(), "700 * 400");
        // 700 wide gives 700 + 190 = 890. The chart area is at least 500 tall, so a 400-pixel
        // chart still gives height 560.
        EXPECT_EQ(f.size(), QSize(890, 560));
        EXPECT_EQ(f.Image_S->bounds(), QRect(16, 16, 700, 500));

        drv.platform().clipboard = chart(400, 700);
        drv.click(f.Btn_In);
        // The narrower chart keeps the width of 890, and only the height grows, to 700 + 60.
        EXPECT_EQ(f.size(), QSize(890, 760));
        EXPECT_EQ(f.Image_S->bounds(), QRect(16, 16, 700, 700));

        drv.platform().clipboard = chart(200, 100);
        drv.click(f.Btn_In);
        EXPECT_EQ(f.Label_XY->caption(), "200 * 100");
        // A smaller chart changes the label but neither the window nor the chart area.
        EXPECT_EQ(f.size(), QSize(890, 760));
        EXPECT_EQ(f.Image_S->bounds(), QRect(16, 16, 700, 700));

        // Larger than the screen: the window stops at its edges, 登録 stays reachable.
        drv.platform().clipboard = chart(3000, 2000);
        drv.click(f.Btn_In);
        const QRect screen = f.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(f.frameGeometry())) << f.frameGeometry().x() << "," << f.frameGeometry().y();
        EXPECT_EQ(f.Image_S->bounds(), QRect(16, 16, 3000, 2000));
        EXPECT_LE(f.Btn_OK->left() + f.Btn_OK->width(), f.width());

        drv.click(f.Btn_Clear);
        EXPECT_FALSE(f.Image_S->hasPicture());
        EXPECT_EQ(f.Label_XY->caption(), "");
        // Without a picture, Btn_Time enables none of the band buttons.
        drv.click(f.Btn_Time);   // no picture: nothing
        EXPECT_FALSE(f.S_Btn_1->isEnabled());
        drv.click(f.Btn_Return);
    });
}

// The size label was empty when it was anchored: a paste that widens the
// window, and the user enlarging it, keep its text whole at the right column.
TEST(GeneralTideEditorPaste, TheSizeLabelStaysWholeWhenTheWindowWidens) {
    Session s;
    Driver drv;
    DataMode = NEW_Flg;
    openEditor(drv, nullptr, [&](TNew_Shio_InF& f) {
        ui::Label* l = f.Label_XY;
        const auto textWidth = [&] { return QFontMetrics(l->font()).horizontalAdvance(l->caption()); };
        const auto gap = [&] { return f.width() - (l->left() + l->width()); };
        drv.platform().clipboard = chart(640, 480);
        drv.click(f.Btn_In);
        EXPECT_EQ(l->caption(), "640 * 480");
        // 640 + 190 = 830, so the paste widened the window past its design width of 690.
        EXPECT_EQ(f.width(), 830);
        EXPECT_EQ(f.width() - l->left(), 690 - 540);   // the column's place from the right
        EXPECT_GE(l->width(), textWidth());
        // The gap to the right edge is the column's distance minus the label's width, so the label
        // grew leftward into the column.
        EXPECT_EQ(gap(), 690 - 540 - l->width());

        const int before = gap();
        f.resize(1100, 700);
        drv.processEvents();
        // Enlarging by hand moves the label with the right edge and keeps the gap.
        EXPECT_EQ(gap(), before);
        EXPECT_GE(l->width(), textWidth());

        drv.platform().clipboard = chart(3000, 500);
        drv.click(f.Btn_In);
        EXPECT_EQ(l->caption(), "3000 * 500");
        EXPECT_GE(l->width(), textWidth());
        EXPECT_EQ(f.width() - l->left(), 690 - 540);
        // cutLabels lists labels whose text no longer fits; the list must be empty.
        EXPECT_TRUE(Driver::cutLabels(f).isEmpty()) << Driver::cutLabels(f).join(' ').toStdString();
        drv.click(f.Btn_Return);
    });
}

TEST(GeneralTideEditorDrag, BandsMoveSidewaysOnlyWhenChosenAndAreClampedAtRelease) {
    Session s;
    Driver drv;
    addRecord(1, jpegChart(500, 400));
    // The circle starts at (16 + 30, 16 + 40) = (46, 56).
    setColumns(1, "NEW_4_S = 30, NEW_4_E = 40");
    BrowserStandIn browser;
    drv.show(browser);
    DataMode = OLD_Flg;
    browser.Edit_No->setText("1");
    openEditor(drv, &browser, [&](TNew_Shio_InF& f) {
        // A shown circle follows any button before 釣り時間の表示.
        drag(drv, f.Shape_4, Qt::RightButton, 20, -30);
        // 46 + 20 = 66 and 56 - 30 = 26: before Btn_Time the circle follows a right-button drag in
        // both directions.
        EXPECT_EQ(f.Shape_4->bounds(), QRect(66, 26, 17, 17));
        EXPECT_FALSE(f.FDragging);

        drv.click(f.Btn_Time);
        EXPECT_TRUE(f.S_Btn_1->isEnabled());
        // Btn_Time resets band 1 to left 16 and width 100, and band 2 to width 80, each as tall as
        // the 400-pixel chart.
        EXPECT_EQ(f.Shape_1->bounds(), QRect(16, 16, 100, 400));
        EXPECT_EQ(f.Shape_2->bounds(), QRect(16, 16, 80, 400));
        EXPECT_FALSE(f.Shape_1->visible());

        // Not chosen: the drag moves nothing, the release clamps.
        f.Shape_2->setVisible(true);
        f.Shape_2->setBounds(5, 16, 2, 400);
        drag(drv, f.Shape_2, Qt::LeftButton, 40, 0);
        // With no band chosen the drag moves nothing, but the release clamps: left 5 becomes 16,
        // and width 2 (under 3) becomes 10.
        EXPECT_EQ(f.Shape_2->bounds(), QRect(16, 16, 10, 400));

        drv.click(f.S_Btn_1);
        EXPECT_EQ(f.FMode, 1);
        EXPECT_TRUE(f.Shape_1->visible());
        EXPECT_EQ(f.S_Btn_1->fontColor(), QColor(255, 0, 0));
        EXPECT_EQ(f.S_Btn_2->fontColor(), QColor(Qt::black));
        drag(drv, f.Shape_1, Qt::LeftButton, 50, 30);
        // The left button moves only sideways: 16 + 50 = 66, and dy 30 is ignored.
        EXPECT_EQ(f.Shape_1->bounds(), QRect(66, 16, 100, 400));
        drag(drv, f.Shape_1, Qt::LeftButton, 50, 0, Qt::ShiftModifier);   // Shift: nothing
        EXPECT_EQ(f.Shape_1->bounds(), QRect(66, 16, 100, 400));
        drag(drv, f.Shape_1, Qt::RightButton, 30, 0);
        // The right button widens by dx: 100 + 30 = 130.
        EXPECT_EQ(f.Shape_1->bounds(), QRect(66, 16, 130, 400));

        // Through zero width and back, from the width at mouse-down.
        drv.mouseDown(f.Shape_1, Qt::RightButton, {5, 5});
        drv.mouseMove(f.Shape_1, {-200, 5}, Qt::RightButton);
        // The width is computed from the 130 at mouse-down: moving -205 from the press gives a
        // negative width, held at 0.
        EXPECT_EQ(f.Shape_1->width(), 0);
        drv.mouseMove(f.Shape_1, {25, 5}, Qt::RightButton);
        // Back at +20 from the press, 130 + 20 = 150, so the zero in between left no trace.
        EXPECT_EQ(f.Shape_1->width(), 150);
        drv.mouseUp(f.Shape_1, Qt::RightButton, {25, 5});

        // The right edge of the picture area: 516 kept, 517 cut back.
        f.Shape_1->setLeft(416);
        f.Shape_1->setWidth(100);
        drag(drv, f.Shape_1, Qt::LeftButton, 0, 0);
        EXPECT_EQ(f.Shape_1->bounds(), QRect(416, 16, 100, 400));
        f.Shape_1->setLeft(417);
        drag(drv, f.Shape_1, Qt::LeftButton, 0, 0);
        EXPECT_EQ(f.Shape_1->bounds(), QRect(417, 16, 99, 400));
        // Cut to less than 3: a band of 10 ending on the edge.
        f.Shape_1->setLeft(515);
        drag(drv, f.Shape_1, Qt::LeftButton, 0, 0);
        // Left 515 leaves width 1, under 3, so the band becomes 10 wide ending at 516, left 506.
        EXPECT_EQ(f.Shape_1->bounds(), QRect(506, 16, 10, 400));
        f.Shape_1->setLeft(600);
        drag(drv, f.Shape_1, Qt::LeftButton, 0, 0);
        // A left beyond the edge leaves no width at all and gives the same 10-wide band.
        EXPECT_EQ(f.Shape_1->bounds(), QRect(506, 16, 10, 400));

        // A hide/show button: first click hides, caption "+", choice cleared.
        drv.click(f.Btn_S00);
        EXPECT_FALSE(f.Shape_1->visible());
        EXPECT_EQ(f.Btn_S00->caption(), "+");
        EXPECT_EQ(f.FMode, 0);
        EXPECT_EQ(f.S_Btn_1->fontColor(), QColor(Qt::black));
        drv.click(f.Btn_S00);
        EXPECT_TRUE(f.Shape_1->visible());
        // On a hidden marker the first click only turns the caption.
        drv.click(f.Btn_O_3);
        EXPECT_FALSE(f.Shape_6->visible());
        drv.click(f.Btn_O_3);
        EXPECT_TRUE(f.Shape_6->visible());
        drv.click(f.Btn_Return);
    });
    // 戻る stored nothing.
    EXPECT_EQ(ints(storedRows(s.files.catchFile())[0], kNewCols),
              (std::vector<int>{0, 0, 0, 0, 0, 0, 30, 40, 0, 0, 0, 0}));
}

TEST(GeneralTideEditorSave, UpdatesTheNumberedRecordOnlyAndReportsFailures) {
    Session s;
    // The trigger makes the server refuse updates of record 9 with a message containing "tide
    // update refused".
    addRefusingTrigger(s.files.catchFile());
    Driver drv;
    addRecord(1, std::nullopt);
    addRecord(2, std::nullopt);
    addRecord(9, std::nullopt);
    BrowserStandIn browser;
    drv.show(browser);
    DataMode = OLD_Flg;
    browser.Edit_No->setText("1");
    openEditor(drv, &browser, [&](TNew_Shio_InF& f) {
        drv.platform().clipboard = chart(400, 300);
        drv.click(f.Btn_In);
        drv.click(f.Btn_Time);
        drv.click(f.S_Btn_1);
        drag(drv, f.Shape_1, Qt::LeftButton, 34, 0);   // left 50
        // Band 2 left at the origin stores a start of 0 and its default width of 80.
        drv.click(f.S_Btn_2);                          // band 2 at 16: stored left 0
        drv.click(f.S_Btn_3__);                        // circle 1 at its design place
        drv.click(f.S_Btn_2__);
        // Stored as 40, -10, so the circle's design place is 70 below that, at y 60 relative to
        // the picture.
        drag(drv, f.Shape_5, Qt::LeftButton, 0, -70);  // above the picture
        drv.click(f.Btn_OK);
        EXPECT_FALSE(f.isOpen());
    });
    auto rows = storedRows(s.files.catchFile());
    // Stored marks are shape positions minus the 16-pixel origin: band 1 at 50 stores 34, hidden
    // band 3 stores zeros, and circle 1 keeps its design place (40, 32).
    EXPECT_EQ(ints(rows[0], kNewCols), (std::vector<int>{34, 100, 0, 80, 0, 0, 40, 32, 40, -10, 0, 0}));
    const auto stored = decodeBitmapFirst(QByteArray::fromStdString(rows[0].at("SHIO_ZU").bytes));
    EXPECT_TRUE(stored.isJpeg());
    EXPECT_EQ(QSize(stored.width(), stored.height()), QSize(400, 300));
    // Record 2 is untouched: only the number in Edit_CODE is updated.
    EXPECT_TRUE(rows[1].at("SHIO_ZU").null);

    // A typed number updates that record; letters write nothing and keep the editor open.
    openEditor(drv, &browser, [&](TNew_Shio_InF& f) {
        f.Edit_CODE->setText("abc");
        drv.click(f.Btn_OK);
        EXPECT_EQ(drv.takeMessages(), QStringList{"コード番号取得失敗"});
        EXPECT_TRUE(f.isOpen());
        f.Edit_CODE->setText("2");
        drv.click(f.Btn_OK);
        EXPECT_FALSE(f.isOpen());
    });
    rows = storedRows(s.files.catchFile());
    const auto again = decodeBitmapFirst(QByteArray::fromStdString(rows[1].at("SHIO_ZU").bytes));
    EXPECT_EQ(QSize(again.width(), again.height()), QSize(400, 300));   // the same chart again
    EXPECT_EQ(ints(rows[1], kNewCols), (std::vector<int>{34, 100, 0, 80, 0, 0, 40, 32, 40, -10, 0, 0}));

    // No such record, a refusing server: failures, and the editor closes.
    for (const char* code : {"77", "9"}) {
        openEditor(drv, &browser, [&](TNew_Shio_InF& f) {
            f.Edit_CODE->setText(code);
            drv.click(f.Btn_OK);
            const QStringList m = drv.takeMessages();
            ASSERT_FALSE(m.isEmpty());
            EXPECT_EQ(m[0], "登録に失敗しました");
            if (QString(code) == "9") {
                ASSERT_EQ(m.size(), 2);
                EXPECT_TRUE(m[1].contains("tide update refused")) << m[1].toStdString();
            } else {
                EXPECT_EQ(m.size(), 1);
            }
            EXPECT_FALSE(f.isOpen());
        });
    }
    // The refused update left record 9's chart NULL.
    EXPECT_TRUE(storedRows(s.files.catchFile())[2].at("SHIO_ZU").null);

    // Without a picture 登録 closes and keeps the stored chart.
    openEditor(drv, &browser, [&](TNew_Shio_InF& f) {
        drv.click(f.Btn_Clear);
        drv.click(f.Btn_OK);
        EXPECT_FALSE(f.isOpen());
    });
    // Record 1's chart bytes equal those read before, so 登録 without a picture wrote no chart.
    EXPECT_EQ(storedRows(s.files.catchFile())[0].at("SHIO_ZU").bytes, rows[0].at("SHIO_ZU").bytes);

    // A NULL chart read and registered stores zero bytes.
    execCatch({"update FISH_DATA set SHIO_ZU = NULL where CODENO = 2"});
    browser.Edit_No->setText("2");
    openEditor(drv, &browser, [&](TNew_Shio_InF& f) { drv.click(f.Btn_OK); });
    const auto r2 = storedRows(s.files.catchFile())[1];
    EXPECT_FALSE(r2.at("SHIO_ZU").null);
    // The NULL chart was read as an empty picture, and writing it stores non-NULL zero bytes.
    EXPECT_TRUE(r2.at("SHIO_ZU").bytes.empty());
}

TEST(GeneralTideEditorEntry, HandsChartAndMarksToTheEntryWindowWhichStoresThem) {
    Session s;
    Driver drv;
    TFishDataIn entry(nullptr);
    DataMode = NEW_Flg;
    drv.show(entry);
    ShioMode = 0;
    QByteArray handed;
    // expectModal runs this script when the entry window opens the editor modally, here on the
    // double click below.
    drv.expectModal<TNew_Shio_InF>([&](TNew_Shio_InF& f) {
        EXPECT_EQ(DataMode, NEW_Flg);
        EXPECT_EQ(f.Edit_CODE->text(), "新規入力");
        drv.platform().clipboard = chart(500, 375);
        drv.click(f.Btn_In);
        drv.click(f.Btn_Time);
        drv.click(f.S_Btn_3);
        // Band 3 starts at 16 with width 80; the drag puts it at 116, stored as 100, 80.
        drag(drv, f.Shape_3, Qt::LeftButton, 100, 0);
        drv.click(f.S_Btn_1__);   // circle 3
        drv.click(f.Btn_OK);
        handed = tolvane::pictures::reencodedJpegBytes(f.Image_S->picture());
    });
    drv.dblClick(entry.Image_Shio);
    // Bands 1 and 2 were never chosen and store zeros; circle 3 keeps its design place (40, 88).
    EXPECT_EQ(ShioNewMarks, (std::array<int, 12>{0, 0, 0, 0, 100, 80, 0, 0, 0, 0, 40, 88}));
    ASSERT_TRUE(entry.Image_Shio->picture().isJpeg());
    // The entry window holds exactly the bytes of the editor's picture re-encoded as JPEG.
    EXPECT_EQ(entry.Image_Shio->picture().jpegBytes(), handed);

    entry.Edit_Basyo->setText("東京湾");
    entry.Edit_F1->setText("アジ");
    drv.click(entry.Btn_New_Yes);
    EXPECT_EQ(drv.takeMessages(), QStringList{"入力完了"});
    const auto rows = storedRows(s.files.catchFile());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(QByteArray::fromStdString(rows[0].at("SHIO_ZU").bytes), handed);
    // The new row stores the handed bytes and marks unchanged.
    EXPECT_EQ(ints(rows[0], kNewCols), (std::vector<int>{0, 0, 0, 0, 100, 80, 0, 0, 0, 0, 40, 88}));
}

TEST(GeneralTideEditorSave, RefusesAChartOverTheReadersLimitBeforeWriting) {
    Session s;
    Driver drv;
    addRecord(1, jpegChart(50, 50));
    BrowserStandIn browser;
    drv.show(browser);
    DataMode = OLD_Flg;
    browser.Edit_No->setText("1");
    openEditor(drv, &browser, [&](TNew_Shio_InF& f) {
        // One bit a pixel keeps the test small; nothing paints it.
        QImage huge(10'001, 10'000, QImage::Format_Mono);
        huge.fill(0);
        // Hidden, so the huge picture is never painted.
        f.Image_S->setVisible(false);
        f.Image_S->setPicture(pictures::Picture::fromBitmap(huge));
        drv.click(f.Btn_OK);
        const QStringList m = drv.takeMessages();
        ASSERT_EQ(m.size(), 2);
        EXPECT_EQ(m[0], "登録に失敗しました");
        EXPECT_FALSE(f.isOpen());
    });
    const auto stored = decodeBitmapFirst(QByteArray::fromStdString(storedRows(s.files.catchFile())[0].at("SHIO_ZU").bytes));
    // The record keeps its 50-wide chart because the refusal came before any write.
    EXPECT_EQ(stored.width(), 50);
}

// The laptop run's 1280 x 720 screen: a larger chart stays whole, scrolls under fixed buttons, marks kept.
TEST(GeneralTideEditorLaptop, KeepsALargerChartWholeAndScrollsTheChartOnly) {
    // The layout numbers below hold only on a 1280 x 720 screen.
    if (QGuiApplication::primaryScreen()->size() != QSize(1280, 720)) GTEST_SKIP() << "laptop run only";
    Session s;
    Driver drv;
    addRecord(1, jpegChart(1500, 900));
    BrowserStandIn browser;
    drv.show(browser);
    browser.Edit_No->setText("1");
    // The first run pastes a new chart with no owner; the second opens record 1 from the browser.
    for (ui::Form* owner : {static_cast<ui::Form*>(nullptr), static_cast<ui::Form*>(&browser)}) {
        DataMode = owner ? OLD_Flg : NEW_Flg;
        openEditor(drv, owner, [&](TNew_Shio_InF& f) {
            if (!owner) drv.platform().clipboard = chart(1500, 900), drv.click(f.Btn_In);
            const QRect chart = f.Image_S->bounds(), screen = f.screen()->availableGeometry();
            // A pasted chart shows at its full 900 height, but the record opened from the browser
            // shows a 500-tall area.
            EXPECT_EQ(chart, QRect(16, 16, 1500, owner ? 500 : 900));
            drv.processEvents();
            f.ScrollBox_S->ensureVisible(chart.right(), chart.bottom());
            QWidget* view = f.ScrollBox_S->viewport();   // the chart's far corner scrolled into it
            EXPECT_TRUE(view->rect().contains(f.Image_S->mapTo(view, QPoint(1499, chart.height() - 1))));
            // The window and a point inside 登録 stay on the screen while the chart scrolls.
            EXPECT_TRUE(screen.contains(f.frameGeometry()) && screen.contains(f.Btn_OK->mapToGlobal(QPoint(120, 32))));
            drv.click(f.Btn_Time);
            drv.click(f.S_Btn_1);
            // 16 + 1400 = 1416, and with width 100 the band ends at 1516, the chart's right edge.
            drag(drv, f.Shape_1, Qt::LeftButton, 1400, 0);   // to the right end
            drv.click(f.S_Btn_3__);
            // From the design place (40, 32), the circle lands 62 above the area's bottom: 32 +
            // 900 - 62 = 870 or 32 + 500 - 62 = 470, minus 16 after the origin.
            drag(drv, f.Shape_4, Qt::LeftButton, 1360, chart.height() - 62);
            drv.click(f.Btn_OK);
        });
    }
    // ShioNewMarks keeps 870 from the run without an owner, so the browser run stored its marks
    // only in the record, with 470.
    EXPECT_EQ(ShioNewMarks, (std::array<int, 12>{1400, 100, 0, 0, 0, 0, 1400, 870, 0, 0, 0, 0}));
    EXPECT_EQ(ints(storedRows(s.files.catchFile())[0], kNewCols),
              (std::vector<int>{1400, 100, 0, 0, 0, 0, 1400, 470, 0, 0, 0, 0}));
}

// The catch browser on fresh database files: the display of a record with its
// pictures and markers, the moves, the windows opened from it, the list sheet
// and the correction of a record read back on a connection of the test's own.
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFontMetrics>
#include <QTextCursor>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <gtest/gtest.h>

#include "browser_fixture.h"
#include "catch/Fish_Data_IN.h"
#include "catch/WorkSheet_F2.h"
#include "app/Main_F.h"
#include "imaging/codec.h"
#include "maintenance/Mente_F.h"
#include "support/damage.h"
#include "support/test_pictures.h"

using namespace tolvane;
using browsertest::addTrip;
using browsertest::Browser;
using browsertest::gradient;
using browsertest::closeChild;
using browsertest::setBlob;
using catchtest::execCatch;
using catchtest::Session;
using catchtest::storedRows;
using tolvane::ui::testing::Driver;

namespace {

// A record with every typed column filled and the second fish's sizes NULL.
void addFullRecord(int no) {
    // The row goes in on the second connection; commitRetaining commits it while keeping the
    // transaction open, so the browser can read it.
    db::Query q(DM1->IBDB2, DM1->IBTr2);
    // MIN2_LOW is 0 and the FISH2 sizes and count are left out, giving NULL; TIME1 is the
    // rectangle 101, -7, 33, -3 and TIME2 is 80, 120, 60, 300, which the shape assertions of
    // EveryColumnInItsBoxAndTheBoatWording turn into positions.
    q.sqlAdd(
        "insert into FISH_DATA (CODENO, DAY_DATA, TENNKI, FUNE, BASYO, SHIO, KIJYUNN, KYUUREKI,"
        " OLD_SHIO, MAX1, MAX2, MAX1_HIGHT, MAX2_HIGHT, MIN1, MIN2, MIN1_LOW, MIN2_LOW, FISH1,"
        " FISH1_MAX, FISH1_MIN, FISH1_KAZU, FISH2, FISH3, FISH3_MAX, FISH3_MIN, FISH3_KAZU,"
        " SHIKAKE, BIKOU, TIME1_L, TIME1_T, TIME1_W, TIME1_H, TIME2_L, TIME2_T, TIME2_W, TIME2_H,"
        " NEW_1_S, NEW_6_E) values (:parNo, '2024/03/15', '晴れ', '第一丸', '東京湾', '大潮', '東京',"
        " '2月6日', 'x', '05:07', '17:40', 182, -3, '11:45', '23:59', 35, 0, 'アジ', 32, 18, 25,"
        " 'サバ', 'イサキ', 40, 28, 6, :parS, :parB, 101, -7, 33, -3, 80, 120, 60, 300, 5, 9)");
    q.paramByName("parNo").setInteger(no);
    // Both memos carry CRLF line ends, BIKOU with a trailing one, and they are compared byte for
    // byte after display and after storage.
    q.paramByName("parS").setTextBlob("サビキ仕掛け\r\nハリス２号");
    q.paramByName("parB").setTextBlob("朝マズメ\r\n潮止まりで食い渋り\r\n");
    q.execQuery();
    DM1->IBTr2.commitRetaining();
}

QByteArray jpeg(int w, int h) { return pictures::encodeJpeg(gradient(w, h)); }

// The six move buttons in a fixed order; browsing and correcting check all of them, and the
// damaged-file test clicks each one.
std::vector<ui::Button*> navigation(TFishdataF& w) {
    return {w.Btn_First, w.Btn_D_10, w.Btn_Prior, w.Btn_Next, w.Btn_U_10, w.Btn_Last};
}

// Browsing means every move enabled and both Btn_Teisei and Btn_No disabled; correcting is the
// exact reverse, so a mixed state satisfies neither predicate.
bool browsing(TFishdataF& w) {
    for (auto* b : navigation(w))
        if (!b->enabled()) return false;
    return !w.Btn_Teisei->enabled() && !w.Btn_No->enabled();
}

bool correcting(TFishdataF& w) {
    for (auto* b : navigation(w))
        if (b->enabled()) return false;
    return w.Btn_Teisei->enabled() && w.Btn_No->enabled();
}

// Replaces the text of `box` as the user does: the program empties it, the
// user types the new text.
void retype(Driver& drv, ui::Edit* box, const QString& text) {
    // setText is the program's change, so the edit is then made through key input; an empty target
    // types and erases one character so that even an empty value arrives by the keyboard.
    box->setText(QString());
    if (text.isEmpty()) {
        drv.type(box, "x");
        drv.pressKey(box, Qt::Key_Backspace);
    } else {
        drv.type(box, text);
    }
}

}  // namespace

// --- display ---------------------------------------------------------------------------

TEST(CatchBrowserDisplay, AnEmptyTableShowsNumberZeroAndNothingElse) {
    Session s;
    Driver drv;
    // Both flags are set to 1 first, so reading 0 afterwards proves the browser cleared them.
    ShioPicFlag = MapPicFlag = 1;
    Browser b(drv);
    TFishdataF& w = b.w;
    EXPECT_EQ(w.caption(), "釣果記録");
    EXPECT_EQ(w.size(), QSize(960, 710));
    EXPECT_EQ(w.Edit_No->text(), "0");
    // Every ui::Edit except Edit_No must be empty; line edits that are not ui::Edit are skipped by
    // the dynamic_cast.
    for (auto* q : w.findChildren<QLineEdit*>()) {
        if (auto* e = dynamic_cast<ui::Edit*>(q); e != nullptr && e != w.Edit_No) {
            EXPECT_EQ(e->text(), "") << e->name().toStdString();
        }
    }
    EXPECT_EQ(w.Memo_Shikake->text(), "");
    for (auto* img : {w.Image_Shio, w.Image_Map, w.Image_A, w.Image_B, w.Image_C, w.Image_D})
        EXPECT_FALSE(img->hasPicture());
    // With no row the marker shapes rest at (37, -5) with no size, the origin that the half-scale
    // rectangles are added to.
    EXPECT_EQ(w.Shape_1->bounds(), QRect(37, -5, 0, 0));
    EXPECT_EQ(w.Shape_2->bounds(), QRect(37, -5, 0, 0));
    EXPECT_EQ(ShioPicFlag, 0);
    EXPECT_EQ(MapPicFlag, 0);
    EXPECT_TRUE(browsing(w));
    EXPECT_EQ(w.Prg_Bar1->width(), 0);
    EXPECT_EQ(w.Label_HitN->caption(), "");
    // Moves on nothing show nothing, without a box.
    drv.click(w.Btn_Next);
    drv.click(w.Btn_D_10);
    EXPECT_EQ(w.Edit_No->text(), "0");
    // Btn_Return closes the browser.
    drv.click(w.Btn_Return);
    EXPECT_FALSE(w.isOpen());
}

TEST(CatchBrowserDisplay, EveryColumnInItsBoxAndTheBoatWording) {
    Session s;
    Driver drv;
    addFullRecord(7);
    // FuneWord is a global read when the browser is built, so its change at the end of the test
    // takes a new Browser.
    FuneWord = "船";
    {
        Browser b(drv);
        TFishdataF& w = b.w;
        EXPECT_EQ(w.Edit_No->text(), "7");
        EXPECT_EQ(w.Edit_Day->text(), "2024/03/15");
        EXPECT_EQ(w.Edit_Tenki->text(), "晴れ");
        EXPECT_EQ(w.Edit_Fune->text(), "第一丸");
        EXPECT_EQ(w.Edit_Place->text(), "東京湾");
        EXPECT_EQ(w.Edit_Shio->text(), "大潮");
        EXPECT_EQ(w.Edit_Shio_Kijyun->text(), "東京");
        EXPECT_EQ(w.Edit_Old_Day->text(), "2月6日");
        EXPECT_EQ(w.Edit_Old_Sho->text(), "x");
        // Edit_Old_Sho holds its value while hidden.
        EXPECT_FALSE(w.Edit_Old_Sho->visible());
        EXPECT_EQ(w.Edit_Max_T1->text(), "05:07");
        EXPECT_EQ(w.Edit_Max_T2->text(), "17:40");
        EXPECT_EQ(w.Edit_Max_H1->text(), "182");
        EXPECT_EQ(w.Edit_Max_H2->text(), "-3");
        EXPECT_EQ(w.Edit_Min_T1->text(), "11:45");
        EXPECT_EQ(w.Edit_Min_T2->text(), "23:59");
        EXPECT_EQ(w.Edit_Min_H1->text(), "35");
        EXPECT_EQ(w.Edit_Min_H2->text(), "0");   // zero is a value
        EXPECT_EQ(w.Edit_F1->text(), "アジ");
        EXPECT_EQ(w.Edit_F1_Max->text(), "32");
        EXPECT_EQ(w.Edit_F1_Min->text(), "18");
        EXPECT_EQ(w.Edit_F1_kazu->text(), "25");
        EXPECT_EQ(w.Edit_F2->text(), "サバ");
        EXPECT_EQ(w.Edit_F2_Max->text(), "");   // NULL integers stay empty
        EXPECT_EQ(w.Edit_F2_kazu->text(), "");
        EXPECT_EQ(w.Edit_F3->text(), "イサキ");
        EXPECT_EQ(w.Edit_F3_kazu->text(), "6");
        EXPECT_EQ(w.Memo_Shikake->text(), "サビキ仕掛け\r\nハリス２号");
        EXPECT_EQ(w.Memo_Cyouka->text(), "朝マズメ\r\n潮止まりで食い渋り\r\n");
        // With FuneWord "船" the boat box sits at x 264; with "ポイント" it sits at 304, 40 to the
        // right.
        EXPECT_EQ(w.Edit_Fune->bounds(), QRect(264, 80, 121, 24));
        EXPECT_EQ(w.Label_x22->caption(), "船");
        // Odd and negative rectangles at half scale, truncated toward zero;
        // a negative height is no height.
        EXPECT_EQ(w.Shape_1->bounds(), QRect(87, -8, 16, 0));
        EXPECT_EQ(w.Shape_2->bounds(), QRect(77, 55, 30, 150));
        // Filling is no correction.
        EXPECT_TRUE(browsing(w));
        // The date box turns the input method off and the place box uses hiragana.
        EXPECT_EQ(w.Edit_Day->imeMode(), ui::ImeMode::Off);
        EXPECT_EQ(w.Edit_Place->imeMode(), ui::ImeMode::Hiragana);
    }
    FuneWord = "ポイント";
    Browser b(drv);
    EXPECT_EQ(b.w.Edit_Fune->bounds(), QRect(304, 80, 121, 24));
    EXPECT_EQ(b.w.Label_x22->caption(), "ポイント");
}

TEST(CatchBrowserDisplay, TideChartsAsBitmapOrJpegMapAndTheThirdAndFourthPhotos) {
    Session s;
    Driver drv;
    // The browser opens on the newest record, number 2, which gets the JPEG chart, a bitmap map
    // and photos 3 and 4; record 1 gets only the bitmap chart.
    addTrip(1, "2024/01/01", "東京湾", "アジ");
    addTrip(2, "2024/01/02", "東京湾", "アジ");
    const QByteArray bmp = pictures::writeBmp(gradient(64, 48));
    const QByteArray chart = jpeg(80, 60);
    const QByteArray photo = test::cameraJpeg(gradient(90, 70));
    setBlob(1, "SHIO_ZU", bmp);
    setBlob(2, "SHIO_ZU", chart);
    setBlob(2, "CHIZU", bmp);
    setBlob(2, "PHOTO3", photo);
    const QByteArray big = test::cameraJpeg(gradient(1280, 960));
    setBlob(2, "PHOTO4", big);
    Browser b(drv);
    TFishdataF& w = b.w;

    EXPECT_EQ(w.Edit_No->text(), "2");
    // A photo far larger than its box is shown from a small decode, yet it
    // stays the stored file, and its pixels are the full-size decode.
    ASSERT_TRUE(w.Image_D->hasPicture());
    EXPECT_EQ(w.Image_D->picture().jpegBytes(), big);
    EXPECT_EQ(w.Image_D->picture().pixels().size(), QSize(1280, 960));
    EXPECT_EQ(w.Image_D->picture().pixels(), pictures::decodeJpeg(big));
    // Both flags are 1 because record 2 has a tide chart and a map.
    EXPECT_EQ(ShioPicFlag, 1);
    EXPECT_EQ(MapPicFlag, 1);
    ASSERT_TRUE(w.Image_Shio->picture().isJpeg());
    EXPECT_EQ(w.Image_Shio->picture().jpegBytes(), chart);
    EXPECT_EQ(w.Image_Map->picture().width(), 64);
    EXPECT_FALSE(w.Image_A->hasPicture());
    EXPECT_FALSE(w.Image_B->hasPicture());
    ASSERT_TRUE(w.Image_C->hasPicture());
    EXPECT_EQ(w.Image_C->picture().jpegBytes(), photo);
    // A bar width of 0 means the progress bar is no longer shown once loading ends.
    EXPECT_EQ(w.Prg_Bar1->width(), 0);
    EXPECT_EQ(w.Prg_Bar1->position(), 100);   // stood at the fourth photo
    // Rectangles NULL: empty shapes at (37, -5).
    EXPECT_EQ(w.Shape_1->bounds(), QRect(37, -5, 0, 0));

    // On record 1 the chart is a bitmap, the map is absent so MapPicFlag drops to 0, and the
    // photos and bar position are cleared.
    drv.click(w.Btn_Prior);
    EXPECT_EQ(w.Edit_No->text(), "1");
    ASSERT_TRUE(w.Image_Shio->picture().isBitmap());
    EXPECT_EQ(w.Image_Shio->picture().width(), 64);
    EXPECT_EQ(MapPicFlag, 0);
    EXPECT_FALSE(w.Image_Map->hasPicture());
    EXPECT_FALSE(w.Image_C->hasPicture());
    EXPECT_FALSE(w.Image_D->hasPicture());
    EXPECT_EQ(w.Prg_Bar1->position(), 0);

    // While a new record is typed the shapes are not drawn.
    setBlob(1, "CHIZU", bmp);
    // Only the left, width and height are set: 100/2 = 50 from x 37 gives 87, and 40/2 = 20 for
    // both sides; the top stays at -5.
    execCatch({"update FISH_DATA set TIME1_L = 100, TIME1_W = 40, TIME1_H = 40 where CODENO = 1"});
    // DataMode is a global; under NEW_Flg the browser sets the shape to an empty rectangle at (0,
    // 0) instead.
    DataMode = NEW_Flg;
    // Btn_All_Show reads the rows again, so the update and the new map are seen.
    drv.click(w.Btn_All_Show);
    drv.click(w.Btn_First);
    EXPECT_EQ(w.Shape_1->bounds(), QRect(0, 0, 0, 0));
    DataMode = OLD_Flg;
    drv.click(w.Btn_First);
    EXPECT_EQ(w.Shape_1->bounds(), QRect(87, -5, 20, 20));
}

TEST(CatchBrowserDisplay, APictureThatDoesNotDecodeStopsNothingElse) {
    Session s;
    Driver drv;
    addTrip(1, "2024/01/01", "東京湾", "アジ");
    addTrip(2, "2024/01/02", "東京湾", "アジ");
    setBlob(1, "CHIZU", jpeg(30, 20));
    const QByteArray photo = jpeg(40, 30);
    // The chart bytes decode as neither format; photos 2 and 3 follow, so the run must go past one
    // failure to reach a good picture.
    setBlob(2, "SHIO_ZU", QByteArray("not a picture at all, neither bitmap nor jpeg"));
    setBlob(2, "PHOTO2", pictures::writeBmp(gradient(20, 10)));   // photos are JPEG only
    setBlob(2, "PHOTO3", photo);
    Browser b(drv);
    TFishdataF& w = b.w;
    auto errors = drv.takeErrors();
    ASSERT_EQ(errors.size(), 2);   // the tide chart, then the second photo
    // Record 1 has a valid JPEG map, which decodes after the failures on record 2.
    drv.click(w.Btn_First);
    EXPECT_EQ(MapPicFlag, 1);
    EXPECT_TRUE(w.Image_Map->hasPicture());

    // Back on the broken record: both flags from their NULL tests, the
    // pictures that decode are shown, the bar is gone.
    drv.click(w.Btn_Next);
    // Each visit to the broken record reports both failures again.
    EXPECT_EQ(drv.takeErrors().size(), 2);
    EXPECT_EQ(w.Edit_No->text(), "2");
    EXPECT_EQ(ShioPicFlag, 1);
    EXPECT_EQ(MapPicFlag, 0);
    EXPECT_FALSE(w.Image_Shio->hasPicture());
    EXPECT_FALSE(w.Image_Map->hasPicture());
    EXPECT_FALSE(w.Image_B->hasPicture());
    ASSERT_TRUE(w.Image_C->hasPicture());
    EXPECT_EQ(w.Image_C->picture().jpegBytes(), photo);
    EXPECT_EQ(w.Prg_Bar1->width(), 0);
    EXPECT_EQ(w.Edit_F1->text(), "アジ");
}

// --- moves -----------------------------------------------------------------------------------

TEST(CatchBrowserMoves, ByOneAndTenClampedAtBothEndsNewestFirst) {
    Session s;
    Driver drv;
    // 25 trips numbered 2, 4, …, 50; the browser opens on the newest, 50.
    for (int i = 1; i <= 25; ++i) addTrip(i * 2, "2024/01/01", "東京湾", "アジ");
    Browser b(drv);
    TFishdataF& w = b.w;
    auto no = [&] { return w.Edit_No->text().toInt(); };
    EXPECT_EQ(no(), 50);
    drv.click(w.Btn_Next);   // the last stays
    EXPECT_EQ(no(), 50);
    drv.click(w.Btn_U_10);
    EXPECT_EQ(no(), 50);
    // Ten records back from 50 in steps of 2 gives 30.
    drv.click(w.Btn_D_10);
    EXPECT_EQ(no(), 30);
    drv.click(w.Btn_Prior);
    EXPECT_EQ(no(), 28);
    drv.click(w.Btn_First);
    EXPECT_EQ(no(), 2);
    drv.click(w.Btn_Prior);   // the first stays
    EXPECT_EQ(no(), 2);
    drv.click(w.Btn_D_10);
    EXPECT_EQ(no(), 2);
    drv.click(w.Btn_Next);
    drv.click(w.Btn_Next);
    EXPECT_EQ(no(), 6);   // the third
    // From the third record, 6, ten back would pass the first, so the move stops on 2 rather than
    // refusing.
    drv.click(w.Btn_D_10);
    EXPECT_EQ(no(), 2);   // stops on the first
    drv.click(w.Btn_U_10);
    // From the first, ten on is the eleventh record, 22; two more steps reach 42, then clamp at
    // 50.
    EXPECT_EQ(no(), 22);
    drv.click(w.Btn_U_10);
    drv.click(w.Btn_U_10);
    EXPECT_EQ(no(), 50);
    drv.click(w.Btn_Last);
    EXPECT_EQ(no(), 50);
    EXPECT_TRUE(browsing(w));
    // Clamped moves show no message box.
    EXPECT_TRUE(drv.takeMessages().isEmpty());
}

// --- windows opened from the browser --------------------------------------------------------------

TEST(CatchBrowserChildren, NewDataEntryAndDoubleClicksOnNothing) {
    Session s;
    Driver drv;
    addTrip(1, "2024/01/01", "東京湾", "アジ");
    Browser b(drv);
    TFishdataF& w = b.w;

    // No tide chart, map or photo: a double click opens nothing.
    drv.dblClick(w.Image_Shio);
    drv.dblClick(w.Image_Map);
    drv.dblClick(w.Image_B);
    EXPECT_TRUE(drv.shownWindows().isEmpty());

    // The entry form opens in NEW_Flg mode, owned by the browser, proposing 2, one past the
    // highest stored number.
    drv.expectModal<TFishDataIn>([&](TFishDataIn& f) {
        EXPECT_EQ(DataMode, NEW_Flg);
        EXPECT_EQ(f.owner(), &w);
        EXPECT_EQ(f.Edit_No->text(), "2");
        f.Edit_Basyo->setText("相模湾");
        f.Edit_F1->setText("マダイ");
        drv.click(f.Btn_New_Yes);
        // Btn_New_Yes stores the record and reports completion in one message box.
        EXPECT_EQ(drv.takeMessages(), QStringList{"入力完了"});
        drv.closeByTitleBar(f);
    });
    drv.click(w.Btn_NewData);
    // DataMode is back to OLD_Flg once the entry window closes.
    EXPECT_EQ(DataMode, OLD_Flg);
    EXPECT_EQ(w.Edit_No->text(), "1");   // no refresh
    drv.click(w.Btn_Last);
    EXPECT_EQ(w.Edit_No->text(), "1");   // not in the set yet
    // Btn_All_Show queries again, so record 2 becomes the last and is shown.
    drv.click(w.Btn_All_Show);
    EXPECT_EQ(w.Edit_No->text(), "2");
    EXPECT_EQ(w.Edit_Place->text(), "相模湾");
}

TEST(CatchBrowserChildren, TheLessonGetsPlaceFishNumberAndTheMonthWithoutZero) {
    Session s;
    Driver drv;
    {
        // No record: nothing is handed over.
        Browser b(drv);
        // -1 is a sentinel: unchanged after the click, it shows that nothing was handed over.
        KadaiMode = -1;
        drv.click(b.w.Btn_Kadai);
        EXPECT_EQ(KadaiMode, -1);
        EXPECT_TRUE(drv.takeMessages().isEmpty());
    }
    addTrip(3, "2024/03/15", "東京湾", "アジ");
    addTrip(4, "2024/11/02", "相模湾", "マダイ");
    Browser b(drv);
    TFishdataF& w = b.w;
    // Each run closes any earlier Kadai_InF window first so the click opens a fresh one, and drops
    // the boxes it raises.
    auto kadai = [&] {
        closeChild(drv, "Kadai_InF");
        drv.click(w.Btn_Kadai);
        drv.takeBoxes();
    };
    kadai();
    EXPECT_EQ(KadaiMode, 1);
    // The month is taken from the date: 2024/11/02 gives "11" and 2024/03/15 gives "3", without a
    // leading zero.
    EXPECT_EQ(KadaiMonth, "11");
    EXPECT_EQ(KadaiPlace, "相模湾");
    EXPECT_EQ(KadaiFish, "マダイ");
    EXPECT_EQ(KadaiPapaNo, 4);
    drv.click(w.Btn_Prior);
    kadai();
    EXPECT_EQ(KadaiMonth, "3");
    EXPECT_EQ(KadaiPapaNo, 3);

    // Typed boxes are handed over as they stand, the correction stays.
    retype(drv, w.Edit_Day, "2024/3/5");
    retype(drv, w.Edit_Place, "外房");
    kadai();
    EXPECT_EQ(KadaiMonth, "3");
    EXPECT_EQ(KadaiPlace, "外房");
    EXPECT_TRUE(correcting(w));

    // A date that does not read: the message, nothing set.
    KadaiMode = -1;
    KadaiMonth = "x";
    // Month 13 does not read as a date: the message appears and both sentinels keep their values.
    retype(drv, w.Edit_Day, "2024/13/45");
    drv.click(w.Btn_Kadai);
    EXPECT_EQ(drv.takeMessages(), QStringList{"日付の指定が間違っています"});
    EXPECT_EQ(KadaiMode, -1);
    EXPECT_EQ(KadaiMonth, "x");
}

TEST(CatchBrowserChildren, EditorsSetTheModeAndRefreshThePhotoWindowKeepsItsBookmark) {
    Session s;
    Driver drv;
    addTrip(1, "2024/01/01", "東京湾", "アジ");
    addTrip(2, "2024/01/02", "東京湾", "アジ");
    setBlob(1, "PHOTO1", jpeg(20, 20));
    Browser b(drv);
    TFishdataF& w = b.w;
    drv.click(w.Btn_First);
    // The typed weather, the NEW_Flg mode and the hidden map are leftovers that returning from the
    // editor must reset.
    retype(drv, w.Edit_Tenki, "雨");
    DataMode = NEW_Flg;
    w.Image_Map->setVisible(false);
    // Whatever the editor stored is shown again, the typed value dropped.
    execCatch({"update FISH_DATA set TENNKI = '曇り' where CODENO = 1"});
    closeChild(drv, "Fish_Chizu_InF");
    // Returning from the map editor rereads record 1: the stored 曇り replaces the typed 雨, the map
    // shows again and browsing resumes.
    drv.click(w.Btn_Chizu);
    drv.takeBoxes();
    EXPECT_EQ(DataMode, OLD_Flg);
    EXPECT_TRUE(w.Image_Map->visible());
    EXPECT_EQ(w.Edit_No->text(), "1");
    EXPECT_EQ(w.Edit_Tenki->text(), "曇り");
    EXPECT_TRUE(browsing(w));

    DataMode = NEW_Flg;
    ShioMode = 0;
    closeChild(drv, "New_Shio_InF");
    drv.click(w.But_Cyoui);
    drv.takeBoxes();
    EXPECT_EQ(DataMode, OLD_Flg);
    EXPECT_EQ(w.Edit_No->text(), "1");

    // An empty bookmark first; after the photo window it is invalid again and the browser is still
    // on record 1.
    PhotoBookmark = db::Bookmark{};
    closeChild(drv, "Photo_BigF");
    drv.dblClick(w.Image_A);
    drv.takeBoxes();
    EXPECT_FALSE(PhotoBookmark.valid());   // used and freed
    EXPECT_EQ(w.Edit_No->text(), "1");
    closeChild(drv, "Photo_BigF");
    // Btn_Photo opens the same photo window and also comes back to record 1.
    drv.click(w.Btn_Photo);
    drv.takeBoxes();
    EXPECT_EQ(w.Edit_No->text(), "1");
}

// --- list sheet --------------------------------------------------------------------------------------

TEST(CatchBrowserSheet, APickedRowIsShownAndATitleBarCloseShowsTheCursorsRow) {
    Session s;
    Driver drv;
    for (int i = 1; i <= 5; ++i) addTrip(i, "2024/01/0" + std::to_string(i), "東京湾", "アジ");
    setBlob(3, "PHOTO1", jpeg(10, 10));
    Browser b(drv);
    TFishdataF& w = b.w;

    drv.expectModal<TWorkSheetF2>([&](TWorkSheetF2& f) {
        EXPECT_EQ(f.caption(), "釣果記録");
        EXPECT_EQ(f.DBGrid1->rowCount(), 5);
        ASSERT_EQ(f.DBGrid1->columns().size(), 7u);
        EXPECT_EQ(f.DBGrid1->columns()[3].title, "船");
        EXPECT_EQ(f.DBGrid1->cellText(0, 1), "2024/01/01");
        // Numbers and dates show whole; the text columns keep their widths.
        const QFontMetrics fm(f.DBGrid1->font());
        // The number and date columns are wider than "9999" and a full date in the grid font, so
        // they show whole; the two text columns stay at 140 and 120.
        EXPECT_GT(f.DBGrid1->columnWidth(0), fm.horizontalAdvance(QStringLiteral("9999")));
        EXPECT_GT(f.DBGrid1->columnWidth(1), fm.horizontalAdvance(QStringLiteral("2024/01/01")));
        EXPECT_EQ(f.DBGrid1->columnWidth(2), 140);
        EXPECT_EQ(f.DBGrid1->columnWidth(6), 120);
        // The grid opens with its cursor on the last row, index 4, the browser's current record.
        EXPECT_EQ(f.DBGrid1->currentRow(), 4);
        // Row 1 is chosen and Btn_Close shows record 2; DataBookmark is left invalid afterwards.
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 0));
        drv.click(f.Btn_Close);
    });
    drv.click(w.Btn_worksheet);
    EXPECT_EQ(w.Edit_No->text(), "2");
    EXPECT_FALSE(DataBookmark.valid());
    // Next from 2 reaches 3 with its photo, so the browser's position really moved to the chosen
    // row.
    drv.click(w.Btn_Next);
    EXPECT_EQ(w.Edit_No->text(), "3");
    EXPECT_TRUE(w.Image_A->hasPicture());

    // Twice running by the title bar: no earlier bookmark is used, the row
    // the grid left the cursor on is shown.
    for (int pickRow : {3, 0}) {
        drv.expectModal<TWorkSheetF2>([&](TWorkSheetF2& f) {
            f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(pickRow, 0));
            drv.closeByTitleBar(f);
        });
        drv.click(w.Btn_worksheet);
        // Records are numbered 1 to 5, so grid row index plus one is the record number.
        EXPECT_EQ(w.Edit_No->text(), QString::number(pickRow + 1));
        EXPECT_FALSE(DataBookmark.valid());
        EXPECT_TRUE(browsing(w));
    }
}

// --- correction ------------------------------------------------------------------------------------

TEST(CatchBrowserCorrection, TypingLocksTheMovesAndCancelRestores) {
    Session s;
    Driver drv;
    addFullRecord(1);
    addFullRecord(2);
    Browser b(drv);
    TFishdataF& w = b.w;
    EXPECT_TRUE(browsing(w));
    // One typed character switches to correcting; Btn_All_Show stays enabled as another way out.
    drv.type(w.Edit_Tenki, "x");
    EXPECT_TRUE(correcting(w));
    EXPECT_TRUE(w.Btn_All_Show->enabled());
    // Btn_No puts the stored value back and returns to browsing.
    drv.click(w.Btn_No);
    EXPECT_EQ(w.Edit_Tenki->text(), "晴れ");
    EXPECT_TRUE(browsing(w));

    // A memo too.
    drv.type(w.Memo_Cyouka, "z");
    EXPECT_TRUE(correcting(w));
    drv.click(w.Btn_All_Show);
    EXPECT_TRUE(browsing(w));
    EXPECT_EQ(w.Memo_Cyouka->text(), "朝マズメ\r\n潮止まりで食い渋り\r\n");
    // storedRows reads the file itself; row [1] is record 2, still 晴れ, because neither exit stored
    // anything.
    EXPECT_EQ(storedRows(s.files.catchFile())[1].at("TENNKI").text, "晴れ");
}

TEST(CatchBrowserCorrection, StoredAsTypedRoundedOrNullPicturesAndOtherRowsUntouched) {
    Session s;
    Driver drv;
    addFullRecord(1);
    addFullRecord(2);
    addFullRecord(3);
    const QByteArray chart = pictures::writeBmp(gradient(30, 20));
    const QByteArray photo = test::cameraJpeg(gradient(50, 40));
    setBlob(2, "SHIO_ZU", chart);
    setBlob(2, "PHOTO4", photo);
    // Snapshot of every row before the correction, compared column by column at the end.
    const auto before = storedRows(s.files.catchFile());
    Browser b(drv);
    TFishdataF& w = b.w;
    drv.click(w.Btn_Prior);
    ASSERT_EQ(w.Edit_No->text(), "2");

    // 152.5 is stored as 152 and 153.5 as 154: in both cases the half goes to the even neighbour.
    retype(drv, w.Edit_Max_H1, "152.5");
    retype(drv, w.Edit_Max_H2, "153.5");
    // An empty height is stored as NULL; the empty FISH1 is stored as empty text while the empty
    // FISH2 becomes NULL.
    retype(drv, w.Edit_Min_H1, "");
    retype(drv, w.Edit_F1, "");
    retype(drv, w.Edit_F2, "");
    // The time "6:5" is stored exactly as typed, and the emptied Min_T2 becomes NULL.
    retype(drv, w.Edit_Max_T1, "6:5");
    retype(drv, w.Edit_Min_T2, "");
    retype(drv, w.Edit_Day, "2024/3/5");
    retype(drv, w.Edit_F3_kazu, "12");
    // The memo is replaced by the program, then the "!" typed at its end is the user's change that
    // starts the correction.
    w.Memo_Shikake->setText("一行目\r\n二行目");
    w.Memo_Shikake->moveCursor(QTextCursor::End);
    drv.type(w.Memo_Shikake, "!");
    drv.click(w.Btn_Teisei);
    EXPECT_TRUE(drv.takeMessages().isEmpty());
    EXPECT_TRUE(browsing(w));
    EXPECT_EQ(w.Edit_No->text(), "2");
    // After success the display shows the stored, rounded 152.
    EXPECT_EQ(w.Edit_Max_H1->text(), "152");

    const auto after = storedRows(s.files.catchFile());
    ASSERT_EQ(after.size(), 3u);
    const auto& r = after[1];
    EXPECT_EQ(r.at("MAX1_HIGHT").text, "152");
    EXPECT_EQ(r.at("MAX2_HIGHT").text, "154");
    EXPECT_TRUE(r.at("MIN1_LOW").null);
    EXPECT_FALSE(r.at("FISH1").null);
    EXPECT_EQ(r.at("FISH1").text, "");
    EXPECT_TRUE(r.at("FISH2").null);
    EXPECT_EQ(r.at("MAX1").text, "6:5");
    EXPECT_TRUE(r.at("MIN2").null);
    EXPECT_EQ(r.at("DAY_DATA").text, "2024/3/5");
    EXPECT_EQ(r.at("FISH3_KAZU").text, "12");
    EXPECT_EQ(r.at("SHIKAKE").text, "一行目\r\n二行目!");
    EXPECT_EQ(r.at("BIKOU").text, "朝マズメ\r\n潮止まりで食い渋り\r\n");
    // FISH2_MAX was NULL and is still NULL after the correction.
    EXPECT_TRUE(r.at("FISH2_MAX").null);
    // Pictures and markers byte for byte; the other rows as they were.
    for (const char* c : {"SHIO_ZU", "CHIZU", "PHOTO1", "PHOTO4", "TIME1_L", "TIME1_T", "TIME2_H",
                          "NEW_1_S", "NEW_6_E", "CODENO"}) {
        EXPECT_EQ(r.at(c).null, before[1].at(c).null) << c;
        EXPECT_EQ(r.at(c).bytes, before[1].at(c).bytes) << c;
    }
    EXPECT_EQ(r.at("SHIO_ZU").bytes, std::string(chart.constData(), chart.size()));
    // Records 1 and 3 must match their snapshot in every column.
    for (int i : {0, 2})
        for (const auto& [column, v] : before[i]) {
            EXPECT_EQ(after[i].at(column).null, v.null) << column;
            EXPECT_EQ(after[i].at(column).bytes, v.bytes) << column;
        }
}

TEST(CatchBrowserCorrection, BadNumbersAndUnstorableTextKeepTheTypedValues) {
    Session s;
    Driver drv;
    addFullRecord(1);
    const auto before = storedRows(s.files.catchFile());
    Browser b(drv);
    TFishdataF& w = b.w;

    retype(drv, w.Edit_Tenki, "雨");
    // "abc" is no count: one error naming the value, the correction stays open and both typed
    // values remain.
    retype(drv, w.Edit_F1_kazu, "abc");
    drv.click(w.Btn_Teisei);
    QStringList errors = drv.takeErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("abc"));
    EXPECT_TRUE(correcting(w));
    EXPECT_EQ(w.Edit_F1_kazu->text(), "abc");
    EXPECT_EQ(w.Edit_Tenki->text(), "雨");

    // Group separators make no number: "1,000" is no count, "2,500.5" no height.
    for (auto [box, grouped] : {std::pair{w.Edit_F1_kazu, "1,000"}, std::pair{w.Edit_Max_H1, "2,500.5"}}) {
        retype(drv, box, grouped);
        drv.click(w.Btn_Teisei);
        errors = drv.takeErrors();
        ASSERT_EQ(errors.size(), 1) << grouped;
        EXPECT_TRUE(errors[0].contains(grouped)) << errors[0].toStdString();
        EXPECT_TRUE(correcting(w));
        EXPECT_EQ(box->text(), grouped);
        // The comma is removed after each refusal, giving "1000" and "2500.5", so the next pass
        // starts from numbers that read.
        retype(drv, box, QString(grouped).remove(','));
    }

    // Blanks only in a height box fail too.
    retype(drv, w.Edit_F1_kazu, "3");
    retype(drv, w.Edit_Max_H1, "  ");
    ASSERT_EQ(w.Edit_Max_H1->text(), "  ");
    drv.click(w.Btn_Teisei);
    EXPECT_EQ(drv.takeErrors().size(), 1);
    EXPECT_TRUE(correcting(w));

    // A character Shift-JIS cannot hold: the box names it, nothing is sent.
    retype(drv, w.Edit_Max_H1, "100");
    // The message names the box's label and the character, and the typed text stays for mending.
    retype(drv, w.Edit_Old_Day, "한");
    drv.click(w.Btn_Teisei);
    EXPECT_EQ(drv.takeMessages(), QStringList{"更新に失敗しました\n「旧暦」の「한」は登録できない文字です"});
    EXPECT_TRUE(correcting(w));
    EXPECT_EQ(w.Edit_Old_Day->text(), "한");
    // The high-water time is saved so it can be restored once the paste has been checked.
    const QString highWater = w.Edit_Max_T2->text();
    w.Edit_Max_T2->setText(QString());
    drv.focus(w.Edit_Max_T2);   // a time box takes no input-method text: pasted
    QApplication::clipboard()->setText("𩸽");
    drv.pressKey(w.Edit_Max_T2, Qt::Key_V, QString(), Qt::ControlModifier);
    drv.click(w.Btn_Teisei);
    // With two bad boxes only the first is reported; once 旧暦 is mended the 満潮 box is named.
    EXPECT_EQ(drv.takeMessages(), QStringList{"更新に失敗しました\n「旧暦」の「한」は登録できない文字です"});
    retype(drv, w.Edit_Old_Day, "旧");
    drv.click(w.Btn_Teisei);
    EXPECT_EQ(drv.takeMessages(), QStringList{"更新に失敗しました\n「満潮」の「𩸽」は登録できない文字です"});
    EXPECT_EQ(w.Edit_Max_T2->text(), "𩸽");
    retype(drv, w.Edit_Max_T2, highWater);
    // After all refusals record 1 matches its snapshot byte for byte.
    const auto after = storedRows(s.files.catchFile());
    for (const auto& [column, v] : before[0]) EXPECT_EQ(after[0].at(column).bytes, v.bytes) << column;

    // Mended, the same correction goes through.
    drv.click(w.Btn_Teisei);
    EXPECT_TRUE(browsing(w));
    EXPECT_EQ(storedRows(s.files.catchFile())[0].at("TENNKI").text, "雨");
    EXPECT_EQ(storedRows(s.files.catchFile())[0].at("MAX1_HIGHT").text, "100");
}

TEST(CatchBrowserCorrection, ARefusedOrEmptyCorrectionFailsAndShowsTheStoredRecord) {
    Session s;
    Driver drv;
    {
        // The empty display updates no row: a failure, not a success.
        Browser b(drv);
        // On the empty display the update touches no row and is reported as a failure, and the
        // display returns to its empty state.
        retype(drv, b.w.Edit_Tenki, "晴れ");
        drv.click(b.w.Btn_Teisei);
        EXPECT_EQ(drv.takeMessages(), QStringList{"更新に失敗しました"});
        EXPECT_EQ(b.w.Edit_Tenki->text(), "");
        EXPECT_EQ(b.w.Edit_No->text(), "0");
        EXPECT_TRUE(browsing(b.w));
    }
    addFullRecord(1);
    Browser b(drv);
    TFishdataF& w = b.w;
    // Longer than the column: typing cannot get there, the program can.
    w.Edit_Place->setText("とても長い場所の名前でございますよ二十一");
    retype(drv, w.Edit_Tenki, "雨");
    drv.click(w.Btn_Teisei);
    EXPECT_EQ(drv.takeMessages(), QStringList{"更新に失敗しました"});
    EXPECT_EQ(w.Edit_Place->text(), "東京湾");
    EXPECT_EQ(w.Edit_Tenki->text(), "晴れ");
    EXPECT_TRUE(browsing(w));
    EXPECT_EQ(storedRows(s.files.catchFile())[0].at("TENNKI").text, "晴れ");
    // The transaction is usable afterwards.
    retype(drv, w.Edit_Tenki, "雨");
    drv.click(w.Btn_Teisei);
    EXPECT_TRUE(drv.takeMessages().isEmpty());
    EXPECT_EQ(storedRows(s.files.catchFile())[0].at("TENNKI").text, "雨");
}

TEST(CatchBrowserCorrection, TextLongerThanItsColumnIsRefusedAsTypedAndAsPasted) {
    Session s;
    addFullRecord(1);
    Driver drv;
    Browser b(drv);
    TFishdataF& w = b.w;
    // Byte limits per box: 20 for most, 10 for the old date and the four times.
    const std::pair<ui::Edit*, int> widths[] = {
        {w.Edit_Day, 20},    {w.Edit_Tenki, 20},  {w.Edit_Place, 20},       {w.Edit_Fune, 20},
        {w.Edit_Shio, 20},   {w.Edit_Shio_Kijyun, 20}, {w.Edit_Old_Day, 10}, {w.Edit_Old_Sho, 20},
        {w.Edit_Max_T1, 10}, {w.Edit_Max_T2, 10}, {w.Edit_Min_T1, 10},      {w.Edit_Min_T2, 10},
        {w.Edit_F1, 20},     {w.Edit_F2, 20},     {w.Edit_F3, 20}};
    for (const auto& [box, bytes] : widths) EXPECT_EQ(box->maxBytes(), bytes) << box->name().toStdString();

    // Twelve full-width characters at 2 bytes each make 24, over the 20 limit; typing keeps the
    // first 10 characters, 20 bytes.
    const QString tooLong = QStringLiteral("オニカサゴ（イズカサゴ）");   // 24 bytes
    retype(drv, w.Edit_F1, tooLong);
    EXPECT_EQ(w.Edit_F1->text(), "オニカサゴ（イズカサ");
    // 旧暦 4 bytes, 3 one, 月 2, 15 two, then 日 would make 11 over the limit of 10, so typing stops
    // at 9 bytes.
    retype(drv, w.Edit_Old_Day, "旧暦3月15日");
    EXPECT_EQ(w.Edit_Old_Day->text(), "旧暦3月15");
    // A paste that would pass the limit changes nothing.
    QApplication::clipboard()->setText(tooLong);
    drv.focus(w.Edit_Place);
    w.Edit_Place->selectAll();
    drv.pressKey(w.Edit_Place, Qt::Key_V, QString(), Qt::ControlModifier);
    EXPECT_EQ(w.Edit_Place->text(), "東京湾");

    // The truncated values store without a message.
    drv.click(w.Btn_Teisei);
    EXPECT_TRUE(drv.takeMessages().isEmpty());
    const auto rows = storedRows(s.files.catchFile());
    EXPECT_EQ(rows[0].at("FISH1").text, "オニカサゴ（イズカサ");
    EXPECT_EQ(rows[0].at("KYUUREKI").text, "旧暦3月15");
    EXPECT_EQ(rows[0].at("BASYO").text, "東京湾");
}

// --- main window --------------------------------------------------------------------------------------

TEST(CatchBrowserMainWindow, DataDisplayOpensTheBrowserAndDataInputTheEntryWindow) {
    Session s;
    Driver drv;
    addTrip(5, "2024/05/05", "東京湾", "アジ");
    TMainF main;
    drv.show(main);
    drv.takeMessages();   // the lessons-table message of a fresh memo file
    drv.expectModal<TFishdataF>([&](TFishdataF& f) {
        // While open the browser is reachable through the global FishdataF, which returns to
        // nullptr after it closes.
        EXPECT_EQ(f.name(), "FishdataF");
        EXPECT_EQ(FishdataF, &f);
        EXPECT_EQ(f.Edit_No->text(), "5");
        drv.click(f.Btn_Return);
    });
    drv.click(main.Btn_Data_Out);
    EXPECT_EQ(FishdataF, nullptr);
    drv.expectModal<TFishDataIn>([&](TFishDataIn& f) {
        EXPECT_EQ(DataMode, NEW_Flg);
        drv.click(f.Btn_Close);
    });
    // Btn_Data_In opens the entry window in NEW_Flg mode and returns DataMode to OLD_Flg when it
    // closes.
    drv.click(main.Btn_Data_In);
    EXPECT_EQ(DataMode, OLD_Flg);
}

// --- a damaged file -----------------------------------------------------------------------

TEST(CatchBrowserDamagedFile, APhotoOnAMisplacedPageIsToldInJapaneseAndNoWriteReachesTheFile) {
    Session s;
    Driver drv;
    test::createLessonsTable(s.files.memoFile());
    addTrip(1, "2024/05/01", "東京湾", "アジ");
    std::string noise(30000, '\0');
    // PHOTO2 gets the same bytes plus one more, so the two stored blobs differ.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7919 % 251);
    setBlob(1, "PHOTO1", QByteArray::fromStdString(noise));
    setBlob(1, "PHOTO2", QByteArray::fromStdString(noise + "2"));
    freeDataModule();   // a page of one photo written where the other's belongs
    test::misplaceBlobPage(s.files.catchFile());
    // The data module is created again after the file is altered, so its connections open the
    // damaged file.
    createDataModule();
    const QString damaged = "\n釣果記録のデータベース SORVENDA.FDB は壊れているため、書き込みをしません"
                            "（直し方は README の「A damaged file」にあります）";
    // Reads the whole catch file as bytes, to show at the end that nothing was written.
    auto bytes = [&] {
        std::ifstream in(s.files.catchFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string before;
    {   // The photo is named in Japanese, the engine's text under it; a
        // correction is refused before anything is sent, and what was typed stays.
        Browser b(drv);
        const QString error = drv.takeErrors().value(0);
        EXPECT_TRUE(error.startsWith("釣果記録のデータベース SORVENDA.FDB を読めません：ファイルが壊れています\n"))
            << error.toStdString();
        EXPECT_TRUE(error.contains("BLOB page")) << error.toStdString();
        // The snapshot is taken after opening, so only later writes would change it.
        before = bytes();
        retype(drv, b.w.Edit_Tenki, "雨");
        drv.click(b.w.Btn_Teisei);
        EXPECT_EQ(drv.takeMessages(), QStringList{"更新に失敗しました" + damaged});
        EXPECT_EQ(b.w.Edit_Tenki->text(), "雨");
        EXPECT_TRUE(correcting(b.w));
    }
    {   // A new record: refused, what was typed stays.
        DataMode = NEW_Flg;
        TFishDataIn entry{nullptr};
        drv.show(entry);
        entry.Edit_Basyo->setText("相模湾");
        entry.Edit_F1->setText("サバ");
        drv.click(entry.Btn_New_Yes);
        EXPECT_EQ(drv.takeMessages(), QStringList{"入力に失敗しました" + damaged});
        EXPECT_EQ(entry.Edit_Basyo->text(), "相模湾");
    }
    {   // A deletion: refused, the number stays; the memo file takes its genre as ever.
        // The deletion is refused and keeps the typed number; the genre update goes to the memo
        // file and raises no box.
        TMenteF mente{nullptr};
        drv.show(mente);
        drv.type(mente.Edit_Data_del, "1");
        drv.click(mente.Btn_D_del);
        EXPECT_EQ(drv.takeMessages(), QStringList{"失敗しました" + damaged});
        EXPECT_EQ(mente.Edit_Data_del->text(), "1");
        drv.type(mente.Edit_UP, "ジギング");
        drv.click(mente.Btn_Up);
        EXPECT_TRUE(drv.takeBoxes().empty());
    }
    EXPECT_EQ(bytes(), before);
    // TENNKI is still NULL, so the typed 雨 never reached the file.
    EXPECT_EQ(tolvane::test::storedRows(s.files.catchFile(), "select TENNKI from FISH_DATA")[0]["TENNKI"].null, true);
}

TEST(CatchBrowserDamagedFile, TheRecordsBeforeTheDamageAreBrowsedAndTheRestIsSaidOnce) {
    for (const int page : {2, 0}) {   // a middle page; the first, which fails the whole statement
        Session s;
        Driver drv;
        test::fillRows(s.files.catchFile(), "insert into FISH_DATA (CODENO, FISH1, BASYO, TENNKI, FUNE, SHIO)"
                       " values (:parNO, 'アジ', :parA, :parB, :parC, :parD)", 300);
        // One data page of FISH_DATA is zeroed in the 300-row file.
        test::zeroDataPage(s.files.catchFile(), "FISH_DATA", page);
        Browser b(drv);
        const QStringList said = drv.takeMessages();
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].startsWith(test::damagedTableLine("釣果記録のデータベース SORVENDA.FDB", page).c_str()));
        const int last = b.w.Edit_No->text().toInt();
        // A zeroed first page leaves nothing readable, so the browser shows 0; a zeroed middle
        // page still leaves more than 20 records, but not all 300.
        EXPECT_TRUE(page == 0 ? last == 0 : last > 20 && last < 300) << last;
        drv.click(b.w.Btn_First);
        drv.click(b.w.Btn_U_10);
        // From the first record, 1, ten on is 11; with nothing readable it stays 0.
        EXPECT_EQ(b.w.Edit_No->text().toInt(), page == 0 ? 0 : 11);
        closeChild(drv, "Photo_BigF");
        drv.click(b.w.Btn_Photo);   // read again after it, and by 全件表示: nothing more said
        drv.click(b.w.Btn_All_Show);
        // All_Show lands on the same last readable record without repeating the damage message.
        EXPECT_EQ(b.w.Edit_No->text().toInt(), last);
        EXPECT_TRUE(drv.takeMessages().isEmpty());
    }
    // A file that cannot be opened: said once; the buttons then say nothing of their own.
    Session s;
    Driver drv;
    // With the catch file removed, opening reports one error and the moves and photo click add
    // none; only the correction reports its own failure.
    std::filesystem::remove(s.files.catchFile());
    Browser b(drv);
    EXPECT_EQ(drv.takeErrors().size(), 1);
    for (auto* button : navigation(b.w)) drv.click(button);
    drv.dblClick(b.w.Image_A);
    retype(drv, b.w.Edit_Tenki, "晴れ");
    drv.click(b.w.Btn_Teisei);
    EXPECT_TRUE(drv.takeMessages().value(0).startsWith("更新に失敗しました"));
}

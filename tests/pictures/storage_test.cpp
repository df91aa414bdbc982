// Pictures written into and read back from real blob columns of fresh
// database files, through every write and read variant.
#include "imaging/codec.h"
#include "pictures/input.h"
#include "pictures/storage.h"

#include "db/db_fixture.h"

#include <QFile>
#include <gtest/gtest.h>
#include "support/test_pictures.h"

using namespace tolvane;
using namespace tolvane::pictures;
using tolvane::test::CatchDb;
using tolvane::test::MemoDb;

namespace {

// Builds a deterministic RGB32 test image whose red rises with x, green with y and blue is the low
// byte of x*y, so two calls with the same size compare equal; at x=160 of w=320, red is
// 160*255/320 = 127.
QImage gradient(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 255) / w, (y * 255) / h, (x * y) & 0xFF));
    return img;
}

using tolvane::test::cameraJpeg;

// Copies the blob through the string's data and size rather than as a C string, so zero bytes
// inside JPEG or BMP data do not cut the copy short.
QByteArray bytesOf(db::Field& f)
{
    const std::string s = f.asBytes();
    return QByteArray(s.data(), qsizetype(s.size()));
}

using Writer = void (*)(db::Param&, const Picture&);

// One row of `table` holding `picture` in `column`, written by `write` as the
// windows do, then read back in a new select.
template <class Db>
struct PictureRow {
    // The table and key are kept as raw pointers, so they must outlive the row; both subclasses
    // pass string literals.
    PictureRow(const char* table, const char* key) : table(table), key(key) {}
    const char* table;
    const char* key;
    Db d;
    // Declared after d, so d is built first and its connection and transaction exist when the
    // query is bound to them.
    db::Query q{d.db, d.tr};

    // Inserts one row keyed by code, with the picture bound by the writer under test, then commits
    // so the following select sees it. Each insert in a test uses its own code, because read
    // expects exactly one matching row.
    void store(const char* column, Writer write, const Picture& picture, int code = 1)
    {
        // The same query just served a select in read, so it is closed and its text cleared before
        // the insert text is added.
        q.close();
        q.sqlClear();
        q.sqlAdd(std::string("insert into ") + table + " (" + key + ", " + column + ")");
        q.sqlAdd(" values (:parCode, :parPic)");
        q.paramByName("parCode").setInteger(code);
        write(q.paramByName("parPic"), picture);
        q.execQuery();
        d.tr.commitRetaining();
    }
    // Reopens the shared query as a select for the row with this code and hands back its field,
    // which lives in the query; the tests call read again after a store instead of holding an
    // earlier field.
    db::Field& read(const char* column, int code = 1)
    {
        test::openSql(q, std::string("select ") + column + " from " + table + " where " + key +
                             " = " + std::to_string(code));
        EXPECT_EQ(q.recordCount(), 1);
        return q.fieldByName(column);
    }
};

// Pictures in the catch table, whose key column is CODENO.
struct CatchRow : PictureRow<CatchDb> {
    CatchRow() : PictureRow("FISH_DATA", "CODENO") {}
};

// Pictures in the memo table, whose key column is CODE.
struct MemoRow : PictureRow<MemoDb> {
    MemoRow() : PictureRow("FISH_MEMO", "CODE") {}
};

}  // namespace

TEST(PictureStorage, KeepingWriteStoresJpegFileUnchangedAndReencodingWriteChangesIt)
{
    // The camera JPEG is written to a real file so the picture comes through the same load path as
    // one the user picks.
    const QByteArray file = cameraJpeg(gradient(320, 240));
    const auto dir = test::makeTempDir();
    const QString path = QString::fromStdString((dir / "photo.jpg").string());
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    const Picture loaded = loadPictureFile(path);
    ASSERT_TRUE(loaded.isJpeg());

    CatchRow row;
    row.store("PHOTO1", keepingJpegWrite, loaded);
    db::Field& photo = row.read("PHOTO1");
    ASSERT_FALSE(photo.isNull());
    EXPECT_EQ(bytesOf(photo), file);   // byte for byte
    const Picture back = jpegOnlyRead(photo);
    EXPECT_TRUE(back.isJpeg());
    EXPECT_EQ(back.jpegBytes(), file);
    EXPECT_EQ(back.pixels().size(), QSize(320, 240));

    // The same picture through a re-encoding write (map and tide editors):
    // decoded and encoded again at quality 90.
    row.store("SHIO_ZU", reencodingJpegWrite, back, 2);
    // Code 2 keeps this insert apart from the row written with code 1 above.
    const QByteArray reencoded = bytesOf(row.read("SHIO_ZU", 2));
    EXPECT_NE(reencoded, file);
    // Re-encoding equals one full decode followed by encodeJpeg's own encode, so it depends only
    // on the decoded pixels.
    EXPECT_EQ(reencoded, encodeJpeg(decodeJpeg(file)));
    EXPECT_EQ(jpegSize(reencoded), QSize(320, 240));

    std::filesystem::remove_all(dir);
}

TEST(PictureStorage, KeepingWriteEncodesABitmap)
{
    CatchRow row;
    const QImage pixels = gradient(64, 40);
    // The keeping write is handed pixels with no JPEG bytes, so it encodes them, and the blob
    // equals encodeJpeg of the same image.
    row.store("CHIZU", keepingJpegWrite, Picture::fromBitmap(pixels));
    const QByteArray stored = bytesOf(row.read("CHIZU"));
    EXPECT_EQ(stored, encodeJpeg(pixels));
    const Picture back = bitmapFirstRead(row.read("CHIZU"), NullTest::With);
    EXPECT_TRUE(back.isJpeg());   // a JPEG blob: the bitmap attempt fails silently
    EXPECT_EQ(back.jpegBytes(), stored);
    EXPECT_EQ(back.pixels().size(), QSize(64, 40));
}

TEST(PictureStorage, PastedBitmapStoredAsBmpByOwnFormatWriteAndShownAgain)
{
    MemoRow row;
    const QImage pasted = gradient(50, 30);
    row.store("F_PHOTO1", ownFormatWrite, Picture::fromBitmap(pasted));
    db::Field& field = row.read("F_PHOTO1");
    // A stored BMP file starts with the two signature bytes BM.
    EXPECT_EQ(bytesOf(field).left(2), QByteArray("BM"));
    for (NullTest t : {NullTest::With, NullTest::Without}) {
        const Picture back = bitmapFirstRead(field, t);
        ASSERT_TRUE(back.isBitmap());
        // The pixels are converted to RGB32 before the compare, because the BMP read may give back
        // another format with the same colours.
        EXPECT_EQ(back.pixels().convertToFormat(QImage::Format_RGB32), pasted);
    }
}

TEST(PictureStorage, OwnFormatWriteKeepsJpegBytes)
{
    MemoRow row;
    const QByteArray file = cameraJpeg(gradient(40, 40));
    // The own-format write stores the JPEG bytes unchanged, without decoding them to a bitmap.
    row.store("F_PHOTO9", ownFormatWrite, Picture::fromJpeg(file));
    db::Field& field = row.read("F_PHOTO9");
    EXPECT_EQ(bytesOf(field), file);
    const Picture back = bitmapFirstRead(field, NullTest::With);
    EXPECT_TRUE(back.isJpeg());
    EXPECT_EQ(back.jpegBytes(), file);
}

TEST(PictureStorage, NoPictureIsNullAndEmptyPictureIsZeroLength)
{
    CatchRow row;
    // A default Picture holds nothing, and the keeping write stores it as SQL NULL.
    row.store("PHOTO2", keepingJpegWrite, Picture());
    {
        db::Field& f = row.read("PHOTO2");
        EXPECT_TRUE(f.isNull());
        // With the null test a NULL reads as no picture; without it, the same NULL reads as a 0 x
        // 0 bitmap.
        EXPECT_TRUE(bitmapFirstRead(f, NullTest::With).isNone());
        const Picture without = bitmapFirstRead(f, NullTest::Without);
        EXPECT_TRUE(without.isBitmap());   // the empty picture, no error
        EXPECT_EQ(without.width(), 0);
        EXPECT_EQ(without.height(), 0);
        EXPECT_TRUE(jpegOnlyRead(f).isNone());
    }

    // An empty 0 x 0 picture through each write: length zero, not NULL.
    const Picture empty = Picture::fromBitmap(QImage());
    const Writer writers[] = {reencodingJpegWrite, keepingJpegWrite, ownFormatWrite};
    // Codes start at 10, clear of the row stored with code 1 above.
    int code = 10;
    for (Writer w : writers) {
        row.store("PHOTO3", w, empty, code);
        db::Field& f = row.read("PHOTO3", code);
        EXPECT_FALSE(f.isNull());
        EXPECT_TRUE(f.asBytes().empty());
        for (NullTest t : {NullTest::With, NullTest::Without}) {
            const Picture p = bitmapFirstRead(f, t);
            EXPECT_TRUE(p.isBitmap());
            EXPECT_EQ(p.pixels().size(), QSize(0, 0));
        }
        // A zero-length blob is a picture to the JPEG-only read as well: an empty one of width 0,
        // not none.
        const Picture j = jpegOnlyRead(f);
        EXPECT_FALSE(j.isNone());
        EXPECT_EQ(j.width(), 0);
        ++code;
    }
}

TEST(PictureStorage, UnreadableBlobsFailTheRead)
{
    CatchRow row;
    // Text in a picture column: neither a bitmap nor JPEG.
    auto write = [](db::Param& p, const Picture&) { p.setBlob("this is no picture"); };
    row.store("SHIO_ZU", write, Picture());
    db::Field& f = row.read("SHIO_ZU");
    try {
        bitmapFirstRead(f, NullTest::Without);
        FAIL() << "read a picture from text";
    } catch (const CodecError& e) {
        // The bitmap attempt fails first, and the message that surfaces is the JPEG decoder's.
        EXPECT_NE(std::string(e.what()).find("Not a JPEG file"), std::string::npos) << e.what();
    }
    EXPECT_THROW(jpegOnlyRead(f), CodecError);

    // A bitmap given to the JPEG-only read: no bitmap attempt.
    row.store("PHOTO4", ownFormatWrite, Picture::fromBitmap(gradient(8, 8)), 2);
    EXPECT_THROW(jpegOnlyRead(row.read("PHOTO4", 2)), CodecError);
    EXPECT_TRUE(bitmapFirstRead(row.read("PHOTO4", 2), NullTest::With).isBitmap());
}

TEST(PictureStorage, JpegReadForAViewDecodesOnlyAsLargeAsShownAndStoresAsBefore)
{
    CatchRow row;
    const QImage big = gradient(1600, 1200);
    const QByteArray bytes = encodeJpeg(big);
    // 1600 x 1200 is twice the 800 x 600 view in each direction.
    row.store("PHOTO1", keepingJpegWrite, Picture::fromJpeg(bytes));
    auto write = [](db::Param& p, const Picture&) { p.setBlob("this is no picture"); };
    row.store("PHOTO2", write, Picture(), 2);
    row.store("PHOTO3", keepingJpegWrite, Picture::fromBitmap(QImage()), 3);

    // Shown in 800 x 600 at most: a decode of 800 x 600 serves every view up
    // to that; the stores still take the bytes and the full-size decode.
    const Picture read = jpegOnlyRead(row.read("PHOTO1"), QSize(800, 600));
    EXPECT_TRUE(read.isJpeg());
    EXPECT_FALSE(read.isDecoded());
    // The reduced read still reports the stored width, 1600, not the width of its decode.
    EXPECT_EQ(read.width(), 1600);
    // A 400 x 300 view gets the 800 x 600 decode, the smallest one kept for the view.
    EXPECT_EQ(read.pixelsToShow(QSize(400, 300)).size(), QSize(800, 600));
    EXPECT_EQ(keptJpegBytes(read), bytes);
    EXPECT_EQ(reencodedJpegBytes(read), encodeJpeg(decodeJpeg(bytes)));
    // pixels() on the reduced read falls back to the full 1600 x 1200 decode.
    EXPECT_EQ(read.pixels().size(), QSize(1600, 1200));
    // A portrait photo is fitted by its height.
    EXPECT_EQ(decodeJpegOnly(encodeJpeg(gradient(1200, 1600)), QSize(800, 600)).pixelsToShow({1, 1}).size(),
              QSize(450, 600));
    // Shown at more than half its size: the full decode, as the plain read.
    EXPECT_TRUE(decodeJpegOnly(bytes, QSize(1000, 1000)).isDecoded());
    EXPECT_TRUE(decodeJpegOnly(bytes, QSize(4000, 4000)).isDecoded());

    // NULL, empty and unreadable values as the plain read gives them.
    EXPECT_TRUE(jpegOnlyRead(row.read("PHOTO4"), QSize(800, 600)).isNone());
    const Picture empty = jpegOnlyRead(row.read("PHOTO3", 3), QSize(800, 600));
    EXPECT_TRUE(empty.isBitmap());
    EXPECT_EQ(empty.width(), 0);
    db::Field& text = row.read("PHOTO2", 2);
    EXPECT_THROW(jpegOnlyRead(text, QSize(800, 600)), CodecError);
    // Half the bytes of a valid JPEG also fail the reduced decode.
    EXPECT_THROW(decodeJpegOnly(bytes.left(bytes.size() / 2), QSize(800, 600)), CodecError);
}

// Width and height as a JPEG file's frame header gives them.
QSize frameSize(const QByteArray& jpeg)
{
    // Finds the first FF C0 marker, a baseline frame header; if there is none, the function
    // returns an empty QSize.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0)
        return {};
    // Reads two bytes big-endian. After the marker come a two-byte length and a precision byte, so
    // the height sits at +5 and the width at +7.
    auto u16 = [&](qsizetype at) { return (uchar(jpeg[at]) << 8) | uchar(jpeg[at + 1]); };
    return QSize(u16(sof + 7), u16(sof + 5));
}

TEST(PictureStorage, PortraitPhonePhotoIsStoredAndReadUpright)
{
    // 640 x 480 pixels stored, EXIF orientation 6: a portrait 480 x 640.
    const QByteArray file = test::withExifOrientation(cameraJpeg(gradient(640, 480)), 6);
    // decodeJpeg applies orientation 6, turning 640 x 480 stored pixels into an upright 480 x 640.
    const QImage upright = decodeJpeg(file);
    ASSERT_EQ(upright.size(), QSize(480, 640));
    CatchRow row;
    row.store("PHOTO1", keepingJpegWrite, Picture::fromJpeg(file));
    db::Field& photo = row.read("PHOTO1");
    EXPECT_EQ(bytesOf(photo), file);   // tag and all
    const Picture back = jpegOnlyRead(photo);
    EXPECT_EQ(back.pixels(), upright);
    const Picture forView = jpegOnlyRead(row.read("PHOTO1"), QSize(400, 300));
    // The view read reports the upright size, not the stored 640 x 480.
    EXPECT_EQ(QSize(forView.width(), forView.height()), QSize(480, 640));
    // A 225 x 300 view gets a 240 x 320 decode, half of the upright 480 x 640.
    EXPECT_EQ(forView.pixelsToShow(QSize(225, 300)).size(), QSize(240, 320));

    // Re-encoded (map editor): the upright pixels, no tag left to turn them.
    row.store("CHIZU", reencodingJpegWrite, back, 2);
    const QByteArray map = bytesOf(row.read("CHIZU", 2));
    // The re-encoded frame itself is 480 x 640, and without Exif no reader turns it a second time.
    EXPECT_EQ(frameSize(map), QSize(480, 640));
    EXPECT_FALSE(map.contains("Exif"));
    EXPECT_EQ(bitmapFirstRead(row.read("CHIZU", 2), NullTest::With).pixels().size(), QSize(480, 640));
}

TEST(PictureStorage, DamagedJpegBlobsFailEveryRead)
{
    const QByteArray whole = cameraJpeg(gradient(320, 240));
    // Half of the file with an FF D9 end marker added: the file closes properly but its data stops
    // early.
    const QByteArray cut = whole.left(whole.size() / 2) + QByteArray("\xFF\xD9", 2);
    CatchRow row;
    // The writer puts the cut bytes into the blob directly.
    row.store("SHIO_ZU", [](db::Param& p, const Picture& pic) { p.setBlob(pic.jpegBytes().toStdString()); },
              Picture::fromJpeg(cut));
    // Named in Japanese with its file and column, the decoder's text below.
    const std::string message = "SORVENDA.FDB に保存されている画像（SHIO_ZU）を読み込めません\n"
                                "Corrupt JPEG data: premature end of data segment";
    // Each pass uses another read variant: bitmap first, JPEG only, and JPEG only for a 100 x 75
    // view. The pass number is streamed into the failure messages.
    for (int read = 0; read < 3; ++read) {
        db::Field& f = row.read("SHIO_ZU");
        try {
            if (read == 0)
                bitmapFirstRead(f, NullTest::With);
            else if (read == 1)
                jpegOnlyRead(f);
            else
                jpegOnlyRead(f, QSize(100, 75));
            ADD_FAILURE() << "read a damaged picture, read " << read;
        } catch (const CodecError& e) {
            EXPECT_EQ(e.what(), message) << read;
        }
    }
}

TEST(PictureStorage, JpegBlobsCutShortFailEveryReadAndTheirWholeTwinsRead)
{
    CatchRow row;
    int code = 0;
    const auto keep = [](db::Param& p, const Picture& pic) { p.setBlob(pic.jpegBytes().toStdString()); };
    // Codes rise by one before each store, so a cut blob takes an odd code and its whole twin the
    // next even code.
    for (const test::CutJpeg& c : test::jpegsCutShort()) {
        row.store("SHIO_ZU", keep, Picture::fromJpeg(c.cut), ++code);
        EXPECT_THROW(bitmapFirstRead(row.read("SHIO_ZU", code), NullTest::With), CodecError) << c.what;
        EXPECT_THROW(jpegOnlyRead(row.read("SHIO_ZU", code)), CodecError) << c.what;
        EXPECT_THROW(jpegOnlyRead(row.read("SHIO_ZU", code), QSize(40, 30)), CodecError) << c.what;
        row.store("SHIO_ZU", keep, Picture::fromJpeg(c.whole), ++code);
        // The whole twin decodes, so only the cut causes the failures above.
        EXPECT_FALSE(bitmapFirstRead(row.read("SHIO_ZU", code), NullTest::With).pixels().isNull()) << c.what;
        EXPECT_EQ(jpegOnlyRead(row.read("SHIO_ZU", code)).jpegBytes(), c.whole) << c.what;
    }
}

TEST(PictureStorage, LargePicturesSurviveTheBlobRoundTrip)
{
    MemoRow row;
    const QImage big = gradient(1600, 1200);   // a 5.8 MB bitmap file
    row.store("F_MAP", ownFormatWrite, Picture::fromBitmap(big));
    const Picture back = bitmapFirstRead(row.read("F_MAP"), NullTest::Without);
    EXPECT_EQ(back.pixels().convertToFormat(QImage::Format_RGB32), big);

    // The re-encoding write of pixels stores exactly encodeJpeg of those pixels.
    row.store("F_SHIO", reencodingJpegWrite, Picture::fromBitmap(big), 2);
    db::Field& f = row.read("F_SHIO", 2);
    EXPECT_EQ(bytesOf(f), encodeJpeg(big));
    EXPECT_EQ(jpegOnlyRead(f).pixels().size(), QSize(1600, 1200));
}

TEST(PictureStorage, StorableCheckRefusesOnlyPicturesPastTheReadersLimit)
{
    EXPECT_NO_THROW(checkStorable(Picture()));
    EXPECT_NO_THROW(checkStorable(Picture::fromBitmap(QImage())));
    // Mono pixels keep the test small: 10,000 x 10,000 at one bit is 1,250 bytes a line, about
    // 12.5 MB.
    QImage atLimit(10'000, 10'000, QImage::Format_Mono);
    EXPECT_NO_THROW(checkStorable(Picture::fromBitmap(atLimit)));
    // Together with the cases around it: 100,000,000 pixels pass, 100,010,000 are refused, and
    // 70,000 x 10 = 700,000 pass.
    QImage past(10'001, 10'000, QImage::Format_Mono);
    EXPECT_THROW(checkStorable(Picture::fromBitmap(past)), CodecError);
    // A side past what a load takes, but readable: a bitmap file stored so
    // before can be stored again.
    QImage wide(70'000, 10, QImage::Format_Mono);
    EXPECT_NO_THROW(checkStorable(Picture::fromBitmap(wide)));
}

TEST(PictureStorage, ARunLengthBitmapThatEndsEarlyIsStoredAsTheSameBytesFromEveryLoad)
{
    // An 8-bit indexed image with 200 colours, each pixel set from (x*7 + y) % 200.
    QImage src(40, 30, QImage::Format_Indexed8);
    for (int i = 0; i < 200; ++i)
        src.setColor(i, qRgb(20 + i, 220 - i, 60));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            src.setPixel(x, y, uint((x * 7 + y) % 200));
    const QByteArray codes = test::runLengthCodes(src, false);
    const auto dir = test::makeTempDir("tolvane-pictures-");
    const QString path = QString::fromStdString((dir / "cut.bmp").string());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only the first third of the run-length codes is kept, so the coded pixels end early in the
    // picture.
    f.write(test::bmpFile(40, 30, 8, 1, test::bmpColourTable(src), codes.left(codes.size() / 3)));
    f.close();

    MemoRow row;
    // The same file is loaded and stored twice, each time after freed memory is filled with a
    // different byte. Equal blobs show that pixels the codes never set do not take over whatever
    // memory held.
    for (int code : {1, 2}) {
        test::poisonFreedMemory(1200, uchar(code));   // where the pixels are likely to land
        row.store("F_PHOTO1", ownFormatWrite, loadPictureFile(path), code);
    }
    const QByteArray first = bytesOf(row.read("F_PHOTO1", 1));
    EXPECT_EQ(bytesOf(row.read("F_PHOTO1", 2)), first);
    const QImage shown = bitmapFirstRead(row.read("F_PHOTO1", 2), NullTest::With).pixels();
    // BMP rows run bottom-up, so row 29 comes from the first codes kept and matches the source,
    // while row 0 lies past where they end and is black.
    EXPECT_EQ(shown.pixel(0, 29), src.pixel(0, 29));
    EXPECT_EQ(shown.pixel(39, 0), qRgb(0, 0, 0));
    std::filesystem::remove_all(dir);
}

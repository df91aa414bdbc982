// A file the engine finds damaged: the rows before the damage stay readable,
// in the statement's order, and nothing more is written into the file.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "db/fb.h"
#include "db_fixture.h"
#include "support/damage.h"
#include "support/test_databases.h"

using namespace tolvane;
using tolvane::test::exec;
using tolvane::test::openSql;

namespace {

std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// `count` trips with text long enough that they fill several data pages,
// and with photos of `photoBytes` when not 0; the connection is gone after.
void fillTrips(const std::string& file, int count, size_t photoBytes = 0) {
    test::fillRows(file,
                   "insert into FISH_DATA (CODENO, DAY_DATA, BASYO, FISH1, FISH1_KAZU, TENNKI, FUNE, SHIO,"
                   " KIJYUNN, PHOTO1) values (:parNO, '2024/05/01', :parPLACE, 'アジ', 1, :parA, :parB, :parC,"
                   " :parD, :parPHOTO)",
                   count, [photoBytes](db::Query& q, int i) {
                       q.paramByName("parPLACE").setString("港" + std::to_string(i));
                       if (photoBytes) q.paramByName("parPHOTO").setBlob(std::string(photoBytes, static_cast<char>(i)));
                   });
}

struct DamagedCatchFile {
    test::TempDatabases files{test::Files::Both};
    std::unique_ptr<db::Connection> db;
    std::unique_ptr<db::Transaction> tr;
    std::vector<db::Connection::Failure> said;
    void attach() {
        db = std::make_unique<db::Connection>();
        db->databaseName = files.catchFile();
        db->failureText = [this](const db::Connection&, const db::Error&, db::Connection::Failure f) {
            said.push_back(f);
            return std::string("釣果記録のファイルが壊れています");
        };
        tr = std::make_unique<db::Transaction>(*db);
    }
};

}  // namespace

TEST(DamagedFile, AZeroedDataPageKeepsTheRowsBeforeItInKeyOrderAndRefusesEveryWrite) {
    DamagedCatchFile f;
    fillTrips(f.files.catchFile(), 300);
    const int relation = test::relationIdOf(f.files.catchFile(), "FISH_DATA");
    const auto pages = test::dataPagesOf(f.files.catchFile(), relation);
    ASSERT_GE(pages.size(), 4u);
    test::zeroPage(f.files.catchFile(), pages[2]);
    f.attach();

    db::Query q(*f.db, *f.tr);
    q.sqlAdd("select * from FISH_DATA order by CODENO");
    try {
        q.open();
        FAIL() << "a damaged page read without an error";
    } catch (const db::PartialReadError& e) {
        EXPECT_TRUE(e.fileDamaged()) << e.what();
        EXPECT_EQ(e.headline(), "釣果記録のファイルが壊れています");
        EXPECT_NE(e.engineText().find("corrupt"), std::string::npos) << e.engineText();
    }
    // The trips of the first two pages, in key order, usable as usual.
    ASSERT_TRUE(q.active());
    ASSERT_GT(q.recordCount(), 10);
    ASSERT_LT(q.recordCount(), 300);
    for (int i = 0; i < q.recordCount(); ++i, q.next())
        ASSERT_EQ(q.fieldByName("CODENO").asInteger(), i + 1);
    q.last();
    EXPECT_EQ(q.fieldByName("BASYO").asString(), "港" + std::to_string(q.recordCount()));
    ASSERT_TRUE(f.db->damaged());
    EXPECT_EQ(f.said.front(), db::Connection::Failure::PartialRead);

    // From now on nothing is sent: an insert, a blob, a deletion, a table, a commit.
    const std::string before = bytesOf(f.files.catchFile());
    db::Query w(*f.db, *f.tr);
    for (const char* sql : {"insert into FISH_ADDR (A00_CODENO, A03_NAME) values (1, 'x')",
                            "delete from FISH_DATA where CODENO = 1", "create table T (A integer)"}) {
        EXPECT_THROW(exec(w, sql), db::DamagedFileError) << sql;
        f.tr->rollbackRetaining();
    }
    w.close();
    w.sqlClear();
    w.sqlAdd("update FISH_DATA set PHOTO1 = :parP where CODENO = 1");
    w.paramByName("parP").setBlob(std::string(40000, 'p'));
    try {
        w.execQuery();
        FAIL() << "a write went into a damaged file";
    } catch (const db::DamagedFileError& e) {
        EXPECT_EQ(e.headline(), "釣果記録のファイルが壊れています");
        EXPECT_NE(e.engineText().find("corrupt"), std::string::npos) << e.engineText();
    }
    EXPECT_THROW(f.tr->commitRetaining(), db::DamagedFileError);
    EXPECT_EQ(f.said.back(), db::Connection::Failure::RefusedWrite);
    EXPECT_EQ(bytesOf(f.files.catchFile()), before);

    // Reading goes on; the other file takes writes as ever.
    openSql(q, "select count(*) from FISH_ADDR");
    EXPECT_EQ(q.fields(0).asInteger(), 0);
    test::MemoDb memo;
    db::Query m(memo.db, memo.tr);
    exec(m, "insert into SYURUI (SYURUI) values ('x')");
    memo.tr.commitRetaining();
    EXPECT_FALSE(memo.db.damaged());
}

TEST(DamagedFile, EachKindOfDamageIsToldApartFromOtherFailures) {
    // A blob page written where another blob's belongs: the photo fails, the file is damaged.
    {
        DamagedCatchFile f;
        fillTrips(f.files.catchFile(), 2, 30000);
        test::misplaceBlobPage(f.files.catchFile());
        f.attach();
        db::Query q(*f.db, *f.tr);
        openSql(q, "select CODENO, PHOTO1 from FISH_DATA order by CODENO");
        std::string failure;
        for (; !q.eof(); q.next()) {
            try {
                q.fieldByName("PHOTO1").asBytes();
            } catch (const db::Error& e) {
                EXPECT_TRUE(e.fileDamaged()) << e.what();
                failure = e.engineText();
            }
        }
        EXPECT_NE(failure.find("BLOB page"), std::string::npos) << failure;
        EXPECT_TRUE(f.db->damaged());
    }
    // A file cut short: the pages past the cut do not read.
    {
        DamagedCatchFile f;
        fillTrips(f.files.catchFile(), 300);
        const auto pages = test::dataPagesOf(f.files.catchFile(), test::relationIdOf(f.files.catchFile(), "FISH_DATA"));
        test::cutFile(f.files.catchFile(), std::uint64_t{*std::max_element(pages.begin(), pages.end())} * 8192);
        f.attach();
        db::Query q(*f.db, *f.tr);
        EXPECT_THROW(openSql(q, "select CODENO from FISH_DATA"), db::PartialReadError);
        EXPECT_TRUE(f.db->damaged()) ;
    }
    // A statement the engine refuses, or a value too long, is no damage.
    {
        DamagedCatchFile f;
        f.attach();
        db::Query q(*f.db, *f.tr);
        EXPECT_THROW(openSql(q, "select NOSUCH from FISH_DATA"), db::Error);
        EXPECT_THROW(exec(q, "insert into FISH_ADDR (A00_CODENO, A03_NAME) values (1, '" + std::string(300, 'x') + "')"),
                     db::Error);
        f.tr->rollbackRetaining();
        EXPECT_FALSE(f.db->damaged());
        exec(q, "insert into FISH_ADDR (A00_CODENO, A03_NAME) values (1, 'x')");
        f.tr->commitRetaining();
        EXPECT_EQ(f.said, (std::vector<db::Connection::Failure>{db::Connection::Failure::Read,
                                                                 db::Connection::Failure::Write}));
    }
    // A page of random bytes (it reads as an encrypted one), and random bytes
    // inside a page (a failed consistency check: the engine then takes no
    // statement and no attach in the process, so it comes last).
    for (const auto& [offset, length] : {std::pair{0u, 8192u}, std::pair{3000u, 2048u}}) {
        DamagedCatchFile f;
        fillTrips(f.files.catchFile(), 300);
        const auto pages = test::dataPagesOf(f.files.catchFile(), test::relationIdOf(f.files.catchFile(), "FISH_DATA"));
        test::scramblePage(f.files.catchFile(), pages[1], offset, length);
        f.attach();
        db::Query q(*f.db, *f.tr);
        try {
            openSql(q, "select * from FISH_DATA");
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.fileDamaged()) << e.what();
        }
        EXPECT_TRUE(f.db->damaged()) << offset;
        EXPECT_THROW(exec(q, "delete from FISH_DATA"), db::DamagedFileError);
    }
}

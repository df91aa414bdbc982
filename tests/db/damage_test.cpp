// A file the engine finds damaged: the rows before the damage stay readable,
// in the statement's order, and nothing more is written into the file.
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "db/fb.h"
#include "db_fixture.h"
#include "support/damage.h"

using namespace tolvane;
using test::exec;
using test::openSql;
using Failure = db::Connection::Failure;

namespace {

std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// `count` trips over several data pages, each with a photo of `photoBytes` when not 0.
struct DamagedCatchFile {
    explicit DamagedCatchFile(int count, size_t photoBytes = 0) {
        test::fillRows(catchFile, "insert into FISH_DATA (CODENO, BASYO, TENNKI, FUNE, SHIO, KIJYUNN, PHOTO1)"
                                  " values (:parNO, :parPLACE, :parA, :parB, :parC, :parD, :parPHOTO)",
                       count, [photoBytes](db::Query& q, int i) {
                           q.paramByName("parPLACE").setString("港" + std::to_string(i));
                           if (photoBytes) q.paramByName("parPHOTO").setBlob(std::string(photoBytes, char(i)));
                       });
    }
    std::vector<std::uint32_t> pages() const {
        return test::dataPagesOf(catchFile, "FISH_DATA");
    }
    void attach() {
        db->databaseName = catchFile;
        db->failureText = [this](const db::Connection&, const db::Error&, Failure f) {
            said.push_back(f);
            return std::string("釣果記録のファイルが壊れています");
        };
    }
    test::TempDatabases files{test::Files::Both};
    std::string catchFile = files.catchFile();
    std::unique_ptr<db::Connection> db = std::make_unique<db::Connection>();
    db::Transaction tr{*db};
    std::vector<Failure> said;
};

}  // namespace

TEST(DamagedFile, AZeroedDataPageKeepsTheRowsBeforeItInKeyOrderAndRefusesEveryWrite) {
    DamagedCatchFile f(300);
    test::zeroDataPage(f.catchFile, "FISH_DATA", 2);
    f.attach();
    db::Query q(*f.db, f.tr);
    try {
        openSql(q, "select * from FISH_DATA order by CODENO");
        FAIL() << "a damaged page read without an error";
    } catch (const db::PartialReadError& e) {
        EXPECT_EQ(e.headline(), "釣果記録のファイルが壊れています");
        EXPECT_NE(e.engineText().find("corrupt"), std::string::npos) << e.engineText();
    }
    // The trips of the first two pages, in key order, usable as usual.
    ASSERT_TRUE(q.active());
    ASSERT_GT(q.recordCount(), 10);
    ASSERT_LT(q.recordCount(), 300);
    for (int i = 0; i < q.recordCount(); ++i, q.next()) ASSERT_EQ(q.fieldByName("CODENO").asInteger(), i + 1);
    q.last();
    EXPECT_EQ(q.fieldByName("BASYO").asString(), "港" + std::to_string(q.recordCount()));
    EXPECT_EQ(f.said, std::vector<Failure>{Failure::PartialRead});

    // From now on nothing is sent: an insert, a deletion, a table, a blob, a commit.
    const std::string before = bytesOf(f.catchFile);
    db::Query w(*f.db, f.tr);
    for (const char* sql : {"insert into FISH_ADDR (A00_CODENO) values (1)", "delete from FISH_DATA",
                            "create table T (A integer)"}) {
        EXPECT_THROW(exec(w, sql), db::DamagedFileError) << sql;
        f.tr.rollbackRetaining();
    }
    w.sqlClear();
    w.sqlAdd("update FISH_DATA set PHOTO1 = :parP where CODENO = 1");
    w.paramByName("parP").setBlob(std::string(40000, 'p'));
    EXPECT_THROW(w.execQuery(), db::DamagedFileError);
    EXPECT_THROW(f.tr.commitRetaining(), db::DamagedFileError);
    EXPECT_EQ(f.said.back(), Failure::RefusedWrite);
    EXPECT_EQ(bytesOf(f.catchFile), before);

    // Reading goes on; the other file takes writes as ever.
    openSql(q, "select count(*) from FISH_ADDR");
    EXPECT_EQ(q.fields(0).asInteger(), 0);
    test::MemoDb memo;
    db::Query m(memo.db, memo.tr);
    exec(m, "insert into SYURUI (SYURUI) values ('x')");
    memo.tr.commitRetaining();
}

TEST(DamagedFile, EachKindOfDamageIsToldApartFromOtherFailures) {
    {   // A statement the engine refuses, or a value too long, is no damage.
        DamagedCatchFile f(0);
        f.attach();
        db::Query q(*f.db, f.tr);
        EXPECT_THROW(openSql(q, "select NOSUCH from FISH_DATA"), db::Error);
        EXPECT_THROW(exec(q, "insert into FISH_ADDR (A00_CODENO, A03_NAME) values (1, '" + std::string(300, 'x') + "')"),
                     db::Error);
        f.tr.rollbackRetaining();
        exec(q, "insert into FISH_ADDR (A00_CODENO) values (1)");
        f.tr.commitRetaining();
        EXPECT_EQ(f.said, (std::vector<Failure>{Failure::Read, Failure::Write}));
    }
    // Each damage, then its read: a blob page written where another blob's
    // belongs, a file cut short, a page of random bytes, random bytes inside
    // a page (a failed consistency check, after which the engine takes no
    // statement and no attach in the process: last).
    const std::pair<std::function<void(DamagedCatchFile&)>, const char*> kinds[] = {
        {[](DamagedCatchFile& f) { test::misplaceBlobPage(f.catchFile); }, "BLOB page"},
        {[](DamagedCatchFile& f) {
             const auto p = f.pages();
             std::filesystem::resize_file(f.catchFile, std::uint64_t{*std::max_element(p.begin(), p.end())} * 8192);
         }, "less than expected"},
        {[](DamagedCatchFile& f) { test::scramblePage(f.catchFile, f.pages()[1], 0, 8192); }, "corrupt"},
        {[](DamagedCatchFile& f) { test::scramblePage(f.catchFile, f.pages()[1], 3000, 2048); }, "consistency"},
    };
    for (const auto& [damage, said] : kinds) {
        DamagedCatchFile f(300, 30000);
        damage(f);
        f.attach();
        db::Query q(*f.db, f.tr);
        std::string failure;
        try {
            for (openSql(q, "select PHOTO1 from FISH_DATA"); !q.eof(); q.next()) q.fields(0).asBytes();
        } catch (const db::Error& e) {
            failure = e.engineText();
        }
        EXPECT_NE(failure.find(said), std::string::npos) << failure;
        EXPECT_TRUE(f.db->damaged()) << said;
        EXPECT_THROW(exec(q, "delete from FISH_DATA"), db::DamagedFileError) << said;
    }
}

// A write the file system refuses for want of room is told as a full disk,
// and is no damage: the file takes the next write that fits.
TEST(DamagedFile, AWriteThatFindsNoRoomSaysTheDiskIsFull) {
    DamagedCatchFile f(0);
    f.attach();
    db::Query q(*f.db, f.tr);
    exec(q, "insert into FISH_DATA (CODENO) values (1)");
    f.tr.commitRetaining();
    rlimit was{};
    getrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit room = was;
    room.rlim_cur = std::filesystem::file_size(f.catchFile);
    setrlimit(RLIMIT_FSIZE, &room);
    q.sqlClear();
    q.sqlAdd("update FISH_DATA set PHOTO1 = :parP");
    q.paramByName("parP").setBlob(std::string(4 << 20, 'p'));
    try {
        q.execQuery();
        f.tr.commitRetaining();
        ADD_FAILURE() << "a write beyond the room there is";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.diskFull()) << e.what();
        EXPECT_FALSE(e.fileDamaged()) << e.what();
    }
    setrlimit(RLIMIT_FSIZE, &was);
    f.tr.rollbackRetaining();
    exec(q, "delete from FISH_DATA");
    f.tr.commitRetaining();
}

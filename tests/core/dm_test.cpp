// The data module: two connections closed at start, each pointed by its
// hook at its file in the current directory of the moment it attaches.
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/DM_1.h"
#include "core/file_notices.h"
#include "support/test_databases.h"

using namespace tolvane;

namespace {

// Builds the data module in the constructor and frees it in the destructor, so each test starts
// from a fresh module that it reaches through DM1. The module is freed before any ScopedCurrentDir
// declared earlier in the same test restores the directory.
struct DataModule {
    DataModule() { createDataModule(); }
    ~DataModule() { freeDataModule(); }
};

// Closing first lets one query be reused with new SQL. Clearing before adding keeps the new text
// from being appended to the old statement.
void openSql(db::Query& q, const std::string& sql) {
    q.close();
    q.sqlClear();
    q.sqlAdd(sql);
    q.open();
}

}  // namespace

TEST(DataModule, NothingIsAttachedUntilAQueryRuns) {
    test::TempDatabases files;
    // The hooks read the current directory only when a connection attaches, so this must be in
    // place before the first query opens.
    test::ScopedCurrentDir cd(files.dir());
    DataModule dm;
    ASSERT_NE(DM1, nullptr);
    EXPECT_FALSE(DM1->IBDB1.connected());
    EXPECT_FALSE(DM1->IBDB2.connected());
    EXPECT_FALSE(DM1->IBTr1.active());
    EXPECT_FALSE(DM1->IBTr2.active());

    // A query on the second connection attaches that connection alone. The first one stays closed
    // until a query uses it.
    db::Query settings(DM1->IBDB2, DM1->IBTr2);
    openSql(settings, " select P01_PASSWD,P02_PASSWD  from FISH_PASS where P00_CODENO = 0 ");
    EXPECT_TRUE(DM1->IBDB2.connected());
    EXPECT_FALSE(DM1->IBDB1.connected());
    EXPECT_EQ(DM1->IBDB2.databaseName, files.catchFile());

    db::Query memo(DM1->IBDB1, DM1->IBTr1);
    openSql(memo, "select * from SYURUI");
    EXPECT_TRUE(DM1->IBDB1.connected());
    EXPECT_EQ(DM1->IBDB1.databaseName, files.memoFile());
}

TEST(DataModule, OnlyTheCatchFilePresentLeavesTheMemoConnectionClosed) {
    test::TempDatabases files(test::Files::CatchOnly);
    test::ScopedCurrentDir cd(files.dir());
    DataModule dm;
    db::Query settings(DM1->IBDB2, DM1->IBTr2);
    openSql(settings, "select * from FISH_PASS");
    db::Query probe(DM1->IBDB1, DM1->IBTr1);
    // The memo file is absent, so the attach fails with db::Error and the connection is left
    // closed rather than half open.
    EXPECT_THROW(openSql(probe, "select * from FISH_KADAI"), db::Error);
    EXPECT_FALSE(DM1->IBDB1.connected());

    // The file appears; the next query attaches it.
    files.addMemoFile();
    // The same failed query is reused, and its next open runs the hook again and finds the file
    // that has just been added.
    openSql(probe, "select * from SYURUI");
    EXPECT_TRUE(DM1->IBDB1.connected());
}

TEST(DataModule, HooksJoinTheCurrentDirectoryAndTheFileName) {
    DataModule dm;
    {
        test::ScopedCurrentDir cd("/");
        // Calling the hooks directly sets only databaseName. Nothing is attached.
        DM1->IBDB1BeforeConnect(DM1->IBDB1);
        DM1->IBDB2BeforeConnect(DM1->IBDB2);
        // Plain concatenation: the root gives a doubled separator.
        EXPECT_EQ(DM1->IBDB1.databaseName, "//KELDMARK.FDB");
        EXPECT_EQ(DM1->IBDB2.databaseName, "//SORVENDA.FDB");
    }
    test::TempDatabases files(test::Files::None);
    test::ScopedCurrentDir cd(files.dir());
    DM1->IBDB2BeforeConnect(DM1->IBDB2);
    // Outside the root scope a directory without a trailing separator gives a single "/" between
    // the directory and the file name.
    EXPECT_EQ(DM1->IBDB2.databaseName, files.dir().string() + "/SORVENDA.FDB");
}

// A file its user may neither read nor write names its owner. Root may read
// and write any file: the notice is then made by a child become nobody.
TEST(FileNotices, AFileWithoutReadAndWritePermissionNamesItsOwner) {
    namespace fs = std::filesystem;
    test::TempDatabases files(test::Files::MemoOnly);
    // Others get read and search rights on the directory so that a child with a different user can
    // still reach the file. The file itself keeps no rights for anyone.
    fs::permissions(files.dir(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(files.memoFile(), fs::perms::none);
    // The owner is looked up in the parent, before the fork, from the effective user that created
    // the files.
    const passwd* owner = getpwuid(geteuid());
    // The notice is built in the child's own memory, so a pipe carries its bytes back to the
    // parent.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        // This only runs as root. The group is changed before the user because once the user is
        // changed the process can no longer change its group. Exit code 2 marks a failed switch.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        const std::string notice = DatabaseFileNotice(DatabaseFile::Memo, files.memoFile(), std::runtime_error(""));
        // Exit code 0 only if the whole notice was written in one call, otherwise 3.
        _exit(write(fds[1], notice.data(), notice.size()) == static_cast<ssize_t>(notice.size()) ? 0 : 3);
    }
    // The parent closes its write end so that read returns end of file, not blocking, if the child
    // exits without writing.
    close(fds[1]);
    std::string notice(4096, '\0');
    // A failed read returns -1, which is clamped to 0 so resize never gets a negative size. One
    // read of up to 4096 bytes is taken as the whole notice.
    notice.resize(std::max<ssize_t>(0, read(fds[0], notice.data(), notice.size())));
    close(fds[0]);
    int status = -1;
    // A status of 0 means a normal exit with code 0. Codes 2 or 3, or a signal, give a nonzero
    // status.
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
    // The notice gives only the file name and its owner, then after "\r" the directory.
    EXPECT_EQ(notice, "備忘録のデータベース KELDMARK.FDB を開けません：読み書きの許可がありません（持ち主：" +
                          std::string(owner->pw_name) + "）\r場所：" + files.dir().string());
}

/*
 * Turns a failed attach, read or write into Japanese lines naming the database file. troubleOf
 * finds the cause by inspecting the file on disk first and only then the thrown error, so what the
 * file system shows comes before the error's flags. headline maps that diagnosis to one line, and
 * the notice functions add a second line after a CR giving a directory or where the engine was
 * looked for. DatabaseFileFailure never looks at the disk; it phrases its line from the failure
 * kind and the error's damaged and disk-full flags.
 */
#include "core/file_notices.h"

#include <filesystem>
#include <system_error>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/DM_1.h"
#include "db/fb.h"

namespace {

enum class Trouble {
    Missing, NoEngine, NotWritable, InUse, Directory, Empty, NoPermission, NotADatabase, OtherVersion,
    Damaged, Other
};

// What is wrong, and the detail the notice names with it: the file's owner
// (no permission) or the on-disk structure version found (another version).
struct Diagnosis {
    Trouble trouble;
    std::string detail;
};

// The owner named in the no-permission notice is the account name, or the numeric uid when no
// account matches. It is empty when stat fails, and headline then leaves the parenthesis out.
std::string ownerOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "";
    if (const passwd* pw = ::getpwuid(st.st_uid)) return pw->pw_name;
    return std::to_string(st.st_uid);
}

// Each check runs only when the earlier ones passed, so a missing file is reported as missing even
// if the engine is also absent. The error_code overloads keep the filesystem calls from throwing,
// and a zero size counts as empty only when no error was set.
Diagnosis troubleOf(const std::string& path, const std::exception& e) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(path, ec)) return {Trouble::Missing, ""};
    if (!tolvane::db::missingEngine().empty()) return {Trouble::NoEngine, ""};
    if (fs::is_directory(path, ec)) return {Trouble::Directory, ""};
    if (fs::file_size(path, ec) == 0 && !ec) return {Trouble::Empty, ""};
    // The engine attaches only with write access; readable alone is "cannot
    // be written".
    if (::access(path.c_str(), R_OK | W_OK) != 0)
        return ::access(path.c_str(), R_OK) == 0 ? Diagnosis{Trouble::NotWritable, ""}
                                                 : Diagnosis{Trouble::NoPermission, ownerOf(path)};
    // The exception is consulted only after every disk check passed. One that is not a database
    // error ends as Other, the bare cannot-open line.
    const auto* dbError = dynamic_cast<const tolvane::db::Error*>(&e);
    if (dbError == nullptr) return {Trouble::Other, ""};
    if (dbError->fileInUse()) return {Trouble::InUse, ""};
    if (dbError->sqlcode() == -551) return {Trouble::NotWritable, ""};
    if (dbError->notADatabase()) return {Trouble::NotADatabase, ""};
    if (dbError->otherOnDiskVersion()) return {Trouble::OtherVersion, dbError->onDiskVersion()};
    if (dbError->fileDamaged()) return {Trouble::Damaged, ""};
    return {Trouble::Other, ""};
}

std::string fileName(DatabaseFile file) { return file == DatabaseFile::Memo ? kMemoFileName : kCatchFileName; }

// "備忘録のデータベース KELDMARK.FDB", as every line about a file begins.
std::string fileTitle(DatabaseFile file) {
    return (file == DatabaseFile::Memo ? "備忘録のデータベース " : "釣果記録のデータベース ") + fileName(file);
}

const char* const kDamaged = "：ファイルが壊れています";

// Other falls through to the bare cannot-open line. The two cases with detail append their
// parenthesis only when the detail is non-empty, e.g. an owner of "1001" adds （持ち主：1001）.
std::string headline(DatabaseFile file, const Diagnosis& d) {
    const std::string what = fileTitle(file);
    const std::string cannotOpen = what + " を開けません";
    switch (d.trouble) {
    case Trouble::Missing: return what + " が見つかりません";
    case Trouble::NoEngine: return cannotOpen + "：Firebird 3 のデータベースエンジンが見つかりません";
    case Trouble::NotWritable: return what + " に書き込みできません";
    case Trouble::InUse: return what + " は別に起動しているプログラムが使用中です";
    case Trouble::Directory: return cannotOpen + "：フォルダーです";
    case Trouble::Empty: return cannotOpen + "：空のファイルです";
    case Trouble::NoPermission:
        return cannotOpen + "：読み書きの許可がありません" + (d.detail.empty() ? "" : "（持ち主：" + d.detail + "）");
    case Trouble::NotADatabase: return cannotOpen + "：データベースのファイルではありません";
    case Trouble::OtherVersion:
        return cannotOpen + "：別の版の Firebird で作られたファイルです" +
               (d.detail.empty() ? "" : "（ディスク上の構造 " + d.detail + "）");
    case Trouble::Damaged: return cannotOpen + kDamaged;
    case Trouble::Other: break;
    }
    return cannotOpen;
}

// The directory of the file as the connection joined it: "//KELDMARK.FDB"
// (from the root) gives "/".
std::string directoryOf(DatabaseFile file, const std::string& path) {
    // Only a path ending in a slash plus the file name is cut, e.g. "/data/KELDMARK.FDB" gives
    // "/data". Any other path comes back whole, and an empty path stays empty.
    const std::string name = "/" + fileName(file);
    std::string dir = path;
    if (dir.size() >= name.size() && dir.compare(dir.size() - name.size(), name.size(), name) == 0)
        dir.resize(dir.size() - name.size());
    // A path of just "/KELDMARK.FDB" leaves nothing after the cut, so the root is named instead.
    if (dir.empty() && !path.empty()) dir = "/";
    return dir;
}

}  // namespace

// A refused write points to the README section. A write failure checks disk full before damage. A
// read, or any kind not listed, reaches the final read line, which carries the damaged suffix when
// the error flags it.
std::string DatabaseFileFailure(DatabaseFile file, const tolvane::db::Error& e,
                                tolvane::db::Connection::Failure what) {
    using Failure = tolvane::db::Connection::Failure;
    const std::string name = fileTitle(file);
    switch (what) {
    case Failure::RefusedWrite:
        return name + " は壊れているため、書き込みをしません（直し方は README の「A damaged file」にあります）";
    case Failure::PartialRead:
        return name + " が壊れていて、途中から先を読めません（読めたところまでを表示します）";
    case Failure::Write:
        if (e.diskFull()) return name + " に書き込めません：ディスクがいっぱいです";
        return name + " に書き込めません" + (e.fileDamaged() ? kDamaged : "");
    case Failure::Read: break;
    }
    return name + " を読めません" + (e.fileDamaged() ? kDamaged : "");
}

std::string DatabaseFileHeadline(DatabaseFile file, const std::string& path, const std::exception& e) {
    return headline(file, troubleOf(path, e));
}

// The diagnosis runs once and serves both lines. For a missing engine the second line gives where
// the engine was looked for instead of the file's directory. A missing file gets 探した場所 there, and
// every other trouble gets 場所.
std::string DatabaseFileNotice(DatabaseFile file, const std::string& path, const std::exception& e) {
    const Diagnosis d = troubleOf(path, e);
    if (d.trouble == Trouble::NoEngine) return headline(file, d) + "\r探した場所：" + tolvane::db::missingEngine();
    return headline(file, d) + "\r" + (d.trouble == Trouble::Missing ? "探した場所：" : "場所：") +
           directoryOf(file, path);
}

// No exception is needed here: the cause is already known, so troubleOf is skipped and the file is
// named as damaged.
std::string DatabaseFileDamagedNotice(DatabaseFile file, const std::string& path) {
    return fileTitle(file) + " を読めません" + kDamaged + "\r場所：" + directoryOf(file, path);
}

// What a window shows of a table in a file the engine finds damaged. A
// select whose fetch runs into a damaged page opens on the rows before it
// (db::PartialReadError); one the damage fails as a whole stays closed. The
// browsers and lists show what was read, as usual, and say once, in a
// message box, that the rest cannot be read; reading the same table again
// later (a refresh, another filter) says nothing more.
//
//     DamagedReads reads_{this};                 // a member of the window
//     q.close(); q.sqlClear(); q.sqlAdd("select * from FISH_DATA order by CODENO");
//     reads_.open(q);                            // q open on what could be read
//     q.last();
#pragma once

#include <functional>
#include <set>
#include <string>

class QWidget;

namespace tolvane::db {
class Error;
class Query;
}  // namespace tolvane::db

class DamagedReads {
public:
    explicit DamagedReads(QWidget* owner) : owner_(owner) {}

    // q.open(). When the file's damage ends the rows, q stays open on the rows
    // read before it; when it fails the whole statement, q stays closed.
    // Either is told (tell) and false returned. Any other failure is thrown
    // as ever.
    bool open(tolvane::db::Query& q);
    // Runs `fn`; the damage of a file that ends it is told, and false
    // returned. For reads whose result is nothing without their whole table
    // (sums, counts): what they did not give stays empty.
    bool run(const std::function<void()>& fn);
    // The error's text (the Japanese line naming the file above the
    // engine's) in a message box, the first time in this window.
    void tell(const tolvane::db::Error& e);

private:
    QWidget* owner_;
    std::set<std::string> told_;
};

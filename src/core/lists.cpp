/*
 * Builds the species-list statement and reads single-column results into string lists. Both
 * FishNameList overloads go through openSpeciesList, which replaces the query's earlier statement
 * before opening it. The DamagedReads overload returns the rows as read, while the other gives the
 * placeholder entry when only NULL or nothing came back.
 */
#include "core/lists.h"

#include "core/reads.h"

using tolvane::db::Query;

// UNION also removes duplicates across the three columns, so a species seen in FISH1 and FISH3
// appears once.
std::string fishNameListSql(std::string_view table) {
    const std::string t(table);
    return " select distinct FISH1 from " + t + " union select distinct FISH2 from " + t +
           " union select distinct FISH3 from " + t + " ";
}

QStringList firstColumnEntries(Query& q, const QString& emptyEntry) {
    QStringList entries;
    bool anyValue = false;
    for (; !q.eof(); q.next()) {
        const tolvane::db::Field& f = q.fields(0);
        if (!f.isNull()) anyValue = true;
        entries << QString::fromStdString(f.asString());
    }
    if (!anyValue) return {emptyEntry};
    return entries;
}

namespace {

void openSpeciesList(Query& q, std::string_view table, DamagedReads* reads = nullptr) {
    q.close();
    q.sqlClear();
    q.sqlAdd(fishNameListSql(table));
    if (reads) reads->open(q);
    else q.open();
    q.first();
}

}  // namespace

QStringList FishNameList(Query& q, std::string_view table, DamagedReads& reads) {
    openSpeciesList(q, table, &reads);
    QStringList entries;
    for (; !q.eof(); q.next()) entries << QString::fromStdString(q.fields(0).asString());
    return entries;
}

QStringList FishNameList(Query& q, std::string_view table, const QString& emptyEntry) {
    openSpeciesList(q, table);
    return firstColumnEntries(q, emptyEntry);
}

// Damages a database file for the end-to-end runs:
//   tolvane_damage FILE zero-data TABLE [N]   the Nth data page of TABLE zeroed
//   tolvane_damage FILE misplace-blob         a blob page written over by another blob's
// Prints the page number written.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "db/fb.h"
#include "support/damage.h"

int main(int argc, char** argv) {
    try {
        tolvane::db::settleEnvironment();
        const std::string what = argc > 2 ? argv[2] : "";
        std::uint32_t page = 0;
        if (what == "zero-data" && argc > 3)
            page = tolvane::test::zeroDataPage(argv[1], argv[3], argc > 4 ? std::atoi(argv[4]) : 0);
        else if (what == "misplace-blob")
            page = tolvane::test::misplaceBlobPage(argv[1]);
        else {
            std::fprintf(stderr, "usage: %s FILE zero-data TABLE [N] | FILE misplace-blob\n", argv[0]);
            return 2;
        }
        std::printf("%u\n", page);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

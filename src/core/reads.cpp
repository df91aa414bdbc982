/*
 * Turns damaged-file read failures into a false return and a one-time message box, letting other
 * errors propagate.
 */
#include "core/reads.h"

#include <QString>

#include "db/fb.h"
#include "ui/platform.h"

bool DamagedReads::open(tolvane::db::Query& q) {
    return run([&q] { q.open(); });
}

bool DamagedReads::run(const std::function<void()>& fn) {
    // PartialReadError is caught ahead of its base, so it is told whatever its codes.
    try {
        fn();
        return true;
    } catch (const tolvane::db::PartialReadError& e) {
        tell(e);
    } catch (const tolvane::db::Error& e) {
        if (!e.fileDamaged()) throw;
        tell(e);
    }
    return false;
}

void DamagedReads::tell(const tolvane::db::Error& e) {
    // The line names the file and what failed; without one, the whole text.
    const std::string& what = e.headline().empty() ? e.engineText() : e.headline();
    // Keyed by headline, so identical repeats stay silent.
    if (!told_.insert(what).second) return;
    tolvane::ui::platform().messageBox(owner_, QString::fromUtf8(e.what()));
}

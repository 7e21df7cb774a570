#include "server/pgstore.h"
#include "server/sqlitestore.h"
#include "server/store.h"

namespace times {

std::unique_ptr<Store> openstore(const std::string& url, int connections, bool sqlitesync) {
    if (url.rfind("sqlite:", 0) == 0) {
        std::string path = url.substr(7);
        if (path.empty()) throw StoreError("sqlite: needs a file name, as in sqlite:times.db");
        return opensqlitestore(path, connections, sqlitesync);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        return openpgstore(url, connections);
    }
    throw StoreError("unknown database '" + url +
                     "': use sqlite:PATH or postgresql://USER@HOST/DATABASE");
}

}  // namespace times

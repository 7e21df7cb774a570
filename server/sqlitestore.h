// The embedded store: one SQLite file in WAL mode. Writes go through one writer
// thread that commits whatever uploads are waiting in one transaction (synced to
// disk unless `sync` is false) before any of them is answered; readers use a
// pool of connections.
#pragma once

#include <memory>
#include <string>

#include "server/store.h"

namespace times {

std::unique_ptr<Store> opensqlitestore(const std::string& path, int readers, bool sync);

}  // namespace times

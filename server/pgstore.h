// The shared store: PostgreSQL, for several servers behind a load balancer using
// one database. Each upload is one statement, committed before it returns; a
// race between servers on the same name is settled by the database.
#pragma once

#include <memory>
#include <string>

#include "server/store.h"

namespace times {

std::unique_ptr<Store> openpgstore(const std::string& url, int connections);

// The address as an operator may read it in a log or a start-up line: any
// password in it replaced by ***.
std::string withoutpassword(std::string url);

}  // namespace times

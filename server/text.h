// Names are stored as the player's bytes. For showing them: as UTF-8 when they
// are UTF-8, otherwise each byte as its Latin-1 character; then escaped for the
// place they go.
#pragma once

#include <string>
#include <string_view>

namespace times {

bool isutf8(std::string_view bytes);
std::string displaytext(std::string_view bytes);  // always valid UTF-8
std::string htmlescape(std::string_view text);
std::string jsonstring(std::string_view text);    // quoted, escaped
// A name for a log line: printable ASCII as is, every other byte as \xNN.
std::string logtext(std::string_view bytes);

std::string isodatetime(long long unixseconds);   // 2026-12-12T21:30:00Z
std::string isodate(long long unixseconds);       // 2026-12-12

}  // namespace times

// Where there are no system fonts or picture decoders (the browser): text and
// pictures come from the tables alone.
#include "platform/gdi/system_fonts.h"

namespace gdi {

SystemFontFile FindSystemFont(const std::string&, bool, bool) { return SystemFontFile{}; }

Typeface* OpenSystemTypeface(const FontFace&) { return nullptr; }

int SystemTypefaceRequests() { return 0; }

bool DecodeSystemXpm(const char* const*, ArgbImage&) { return false; }

}  // namespace gdi

// The web addresses the game opens in the user's browser. A deployment sets them
// here, once. They lie under the reserved documentation domain until then. The
// upload host can also come from the build: cmake -DPIXELSIFTER_UPLOAD_HOST=host[:port]
// points a build at a community's own World Best Times server.
#pragma once

#define GAMEWEBSITE "http://www.pixelsifter.example/"
#define MAKERWEBSITE "http://www.brackwatergames.example/"
#ifndef UPLOADHOST
#define UPLOADHOST "times.pixelsifter.example"
#endif

// The web addresses the game opens in the user's browser. A deployment sets them
// here, once. They lie under the reserved documentation domain until then.
#pragma once

#define GAMEWEBSITE "http://www.pixelsifter.example/"
#define MAKERWEBSITE "http://www.brackwatergames.example/"
#define UPLOADHOST "times.pixelsifter.example"

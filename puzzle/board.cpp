// The board model: the globals of the one game, with their values before the
// first game.
#include "puzzle/board.h"

int realblock[100][100];
int block[100][100];

int level = 0;
int xblocks = 10;
int yblocks = 10;
int mines = 10;
int blocksize = 16;
bool playing = false;
int minesleft = 0;
bool exactmines = false;
int drawstate = 0;
DWORD starttime = 0;
DWORD disptime = 0;
DWORD acctime = 0;
int timecheck = 0;
char lastname[30] = "";

int buttonswap = 0;
int useqmarks = 0;
int showhundredths = 0;
int colourblanks = 0;
int thickgrid = 0;
int allowdragging = 1;
int upload = 1;

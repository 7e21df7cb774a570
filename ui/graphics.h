// The program-wide drawing objects (created once, kept for the life of the
// process) and the small picture helpers the windows and dialogs share.
#pragma once

#include <string>

#include "platform/platform.h"

// Brushes and pens are made at static initialisation, before the entry point.
extern HBRUSH whitebrush;   // 255, 255, 255
extern HBRUSH dgreybrush;   // 127, 127, 127
extern HBRUSH redbrush;     // 255, 0, 0
extern HBRUSH blackbrush;   // 0, 0, 0
extern HBRUSH greybrush;    // the system's button-face colour
extern HPEN greypen;        // 212, 208, 200
extern HPEN blackpen;       // 0, 0, 0

extern HFONT cluefont;      // Arial 11 point, weight 1000
extern HFONT cluefont2;     // Arial 9 point, weight 1000
extern HFONT Arial8;        // Arial 8 point

extern HBITMAP numpic[10];
extern HBITMAP facepic[4];
extern HBITMAP blpic[8];
extern HBITMAP noflagpic;
extern HBITMAP minepic;
extern HBITMAP qmarkpic;
extern HBITMAP minepic2;

extern HINSTANCE hinst;     // the module instance that carries the resources

void initfonts();
void initpics();
int showbitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height);
// Fills the rectangle from (left, top) up to, not including, (right, bottom).
void fill(HDC dc, int left, int top, int right, int bottom, HBRUSH brush);
int getwidth(HDC dc, HBITMAP bitmap);
int getheight(HDC dc, HBITMAP bitmap);
std::string int2txt(int value);
void initdialog(HWND dialog);

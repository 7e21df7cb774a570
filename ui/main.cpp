/*
 * The entry point returns the exit status of the desktop run.
 */
#include "ui/desktop.h"

int main() { return runondesktop(); }

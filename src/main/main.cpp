// The program entry of both builds.
#include "main/startup.h"

int main(int argc, char **argv) { return krellmain(argc, argv); }

#include "app/AppMain.h"

int main(int argc, char** argv) { return karuvel::RunKaruvel(argc, argv); }

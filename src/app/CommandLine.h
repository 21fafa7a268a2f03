#pragma once

// The viewer's command line: pgmmovie [--delay MS] [--loop] [--follow] [--play] [--map NAME]
// [--units SCALE,OFFSET,NAME] [FILE | SERIES].
//
// A name that ends in ".pgm" (any case) is a FILE: it is shown at once, and when it ends in a
// number its series goes into Series Name (shots/walk7.PGM: shots/walk). Any other name is a
// SERIES for Series Name. --delay fills Delay (what the field takes: PlayDelay.h), --loop and
// --follow switch those on, --play plays the series. --map shows the pictures through a colour
// map (ColourMap::Find: gray, inverted, viridis, ...), --units gives the readout what a sample
// stands for (SampleUnits::Parse). "--" ends the options. --help and --version
// are answered before this parse.

#include "app/SampleUnits.h"
#include "util/CUtilStr.h"

#include <cstdint>

class ColourMap;

struct StartOptions {
    bool hasDelay = false;
    int32_t delay = 0;
    bool loop = false;
    bool follow = false;
    bool play = false;
    const ColourMap* map = nullptr; // null: the gray ramp
    bool hasUnits = false;
    SampleUnits units;
    CUtilStr file;   // the FILE as given, or empty
    CUtilStr series; // the SERIES, or the FILE's series, or empty
    // The program's own start: the user's settings (the delay, the window's size, the recent
    // folders) are read, and kept when the window closes. A window made otherwise (a test, another
    // program) starts as it always has and writes nothing.
    bool settings = false;
};

// The arguments after the program's name. False with *error saying what is wrong ("unknown option
// '--x'", "--delay needs a number of milliseconds", "--delay: '2.5' is not a whole number of ms",
// ...), for the program to say in one line.
bool ParseStartOptions(int count, const char* const* args, StartOptions* options, CUtilStr* error);

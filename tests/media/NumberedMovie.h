#pragma once
// Test movies whose every frame shows its own number as a 4 x 4 grid of
// black and white blocks (16 bits, big enough to survive lossy coding), with
// an optional 440 Hz tone that is silent from 1.0 s to 1.5 s so that its
// place in time can be measured. Made with the FFmpeg libraries.
#include <array>
#include <string>
#include <vector>

#include "imaging/Pixels.h"

namespace media::test {

enum class Kind { AviMjpeg, AviRaw, Mpeg1Ps, Mpeg2Ps, Mpeg1Elementary, Asf };

struct MovieRecipe {
    Kind kind = Kind::AviMjpeg;
    int width = 320;
    int height = 240;
    int fps = 25;
    int frames = 100;
    int gop = 12;          // key frame distance (coded formats)
    int bFrames = 0;       // B pictures between references (MPEG)
    int sampleRate = 0;    // 0: no sound
    int channels = 1;
};

// Writes path; false on failure (then the test fails).
bool MakeNumberedMovie(const std::string& path, const MovieRecipe& recipe);
// The brightness of the 16 blocks of a picture (0..255): what tells two
// frames apart even where lossy coding blurred a block between black and white.
using Signature = std::array<int, 16>;
Signature SignatureOf(const imaging::Pixels& pixels);
// Each picture of the movie in the order a plain decode from the start
// shows them (the truth a position must match), skipping pictures before the
// first key frame; empty when the file cannot be decoded.
std::vector<Signature> DecodeAll(const std::string& path);
// Equal within what colour conversion changes.
bool Same(const Signature& a, const Signature& b);

// The number a picture shows; -1 when it shows none.
int ReadNumber(const imaging::Pixels& pixels);
// The tone's level at second t of the movie (0 silent, 1 sounding).
bool ToneOn(double t);

}  // namespace media::test

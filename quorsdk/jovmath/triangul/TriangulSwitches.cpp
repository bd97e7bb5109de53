/*
 * Turns a string of one-letter switches into a filled TTriangulSwitches. One loop walks the
 * string, and a letter that takes a number reads it ahead and moves the shared index onto its last
 * character, so that the loop's own increment goes on behind it. Letters whose feature is not
 * implemented are still recorded, and the first of them is noted for the caller to refuse.
 * Settings that depend on several letters are derived after the loop, so the order of the letters
 * does not affect them.
 */
#include "triangul/TriangulSwitches.h"

#include <charconv>
#include <string>

namespace jov_math {

namespace {

bool IsNumberChar(char16_t c)
{
    // No sign or exponent counts: "a-5" is an a without a number, and "a1e5" reads 1 and then
    // takes e as a switch.
    return (c >= u'0' && c <= u'9') || c == u'.';
}

// Reads the number that starts at s[i] (digits and a decimal point) and moves
// i to its last character.
double ReadNumber(const char16_t* s, int& i)
{
    std::string text;
    while (IsNumberChar(s[i + 1]))
        text.push_back(static_cast<char>(s[++i]));
    // Locale-free: a decimal-comma LC_NUMERIC must not cut "20.5" to 20.
    double value = 0.0;
    // Parsing stops at a second point although i has passed it: "1.2.3" gives 1.2. A lone "."
    // leaves 0.0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void NoteUnsupported(TTriangulSwitches& sw, const char* letter)
{
    // The first letter stays: "vq" reports v. Only the pointer is stored, so the text must outlive
    // the settings, as string literals do.
    if (!sw.unsupported)
        sw.unsupported = letter;
}

} // namespace

TTriangulSwitches ParseTriangulSwitches(const char16_t* s)
{
    TTriangulSwitches sw;
    // A null s leaves the defaults in place. As s[i] is not the terminator, reading s[i + 1] stays
    // within the string.
    for (int i = 0; s && s[i]; ++i) {
        switch (s[i]) {
        case u'p': sw.poly = true; break;
        case u'r': sw.refine = true; NoteUnsupported(sw, "r"); break;
        case u'q':
            NoteUnsupported(sw, "q");
            sw.quality = true;
            sw.minAngle = IsNumberChar(s[i + 1]) ? ReadNumber(s, i) : 20.0;
            break;
        case u'a':
            NoteUnsupported(sw, "a");
            sw.quality = true;
            if (IsNumberChar(s[i + 1])) {
                sw.fixedArea = true;
                sw.maxArea = ReadNumber(s, i);
                if (!(sw.maxArea > 0.0))
                    sw.badAreaNumber = true;
            } else {
                sw.varArea = true;
            }
            break;
        case u'u': sw.quality = true; sw.useSize = true; NoteUnsupported(sw, "u"); break;
        case u'A': sw.regionAttrib = true; break;
        case u'c': sw.convex = true; break;
        case u'w': sw.weighted = true; break;
        case u'W': sw.weighted = true; break;
        case u'j': sw.jettison = true; break;
        case u'z': sw.firstNumber = false; break;
        case u'e': sw.edgesOut = true; break;
        case u'v': sw.voronoi = true; NoteUnsupported(sw, "v"); break;
        case u'n': sw.neighbours = true; break;
        case u'g': break;
        case u'B': sw.noMarkers = true; break;
        case u'P': sw.noSegmentOut = true; break;
        case u'N': sw.noVertexOut = true; break;
        case u'E': sw.noTriangleOut = true; break;
        case u'O': sw.noHoles = true; break;
        case u'X': sw.noExact = true; break;
        case u'o':
            // For "o3" the order stays 1 and the 3 is skipped as an unknown character.
            if (s[i + 1] == u'2') {
                sw.order = 2;
                NoteUnsupported(sw, "o2");
                ++i;
            }
            break;
        case u'Y': ++sw.noBisect; break;
        case u'S':
            // A bare S means a limit of 0, not the unlimited -1; "S12" goes 0, 1, 12.
            sw.steiner = 0;
            while (s[i + 1] >= u'0' && s[i + 1] <= u'9')
                sw.steiner = sw.steiner * 10 + (s[++i] - u'0');
            break;
        case u'i': sw.incremental = true; NoteUnsupported(sw, "i"); break;
        case u'F': sw.sweepline = true; NoteUnsupported(sw, "F"); break;
        case u'l': sw.dwyer = false; break;
        case u's': sw.splitSegments = true; break;
        case u'D':
        case u'L':
            sw.conformDelaunay = true;
            sw.quality = true;
            NoteUnsupported(sw, s[i] == u'D' ? "D" : "L");
            break;
        case u'C': sw.check = true; NoteUnsupported(sw, "C"); break;
        case u'Q': sw.quiet = true; break;
        case u'V': ++sw.verbose; break;
        default: break;
        }
    }
    sw.qualityRefine = sw.quality;
    // The c switch alone sets this but does not rule out weighting below: "pw" drops weighted,
    // "cw" keeps it.
    sw.useSegments = sw.poly || sw.refine || sw.convex || sw.qualityRefine;
    // Weighted triangulation does not go with segments or refinement.
    if (sw.weighted && (sw.poly || sw.qualityRefine))
        sw.weighted = false;
    return sw;
}

} // namespace jov_math

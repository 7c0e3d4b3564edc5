/*
 * Packs 16-bit samples into 4-bit codes and back by coding the difference between each sample and
 * a running prediction. Both directions move the prediction and the step index by the same rule,
 * so the decoder follows the coder only if it starts from the same state and gets the codes in
 * order.
 */
#include "AdpcmCodec.h"

namespace {

// Indexed by the whole code; bit 8 is the sign, so both halves are equal. Magnitudes 0 to 3 move
// the step down one place, 4 to 7 move it up by 2 to 8.
const int kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

const int kStepSizeTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

int ClampIndex(int index)
{
    return index < 0 ? 0 : (index > 88 ? 88 : index);
}

int ClampSample(int value)
{
    return value > 32767 ? 32767 : (value < -32768 ? -32768 : value);
}

} // namespace

void adpcm_coder(const short* indata, unsigned char* outdata, int len, adpcm_state* state)
{
    int valpred = state->valprev;
    int index = ClampIndex(state->index);
    int step = kStepSizeTable[index];
    bool high = true;
    int pending = 0;

    for (; len > 0; --len) {
        int diff = *indata++ - valpred;
        const int sign = diff < 0 ? 8 : 0;
        if (sign)
            diff = -diff;

        int delta = 0;
        // The extra eighth of a step places the rebuilt value inside the range its code stands
        // for, not at the lower edge.
        int vpdiff = step >> 3;
        // With prediction 0, step 7 and sample 10, the full step fits and leaves 3, the half step
        // 3 fits and leaves 0, and the quarter step 1 does not. The code is 6, the prediction 10,
        // and the index goes from 0 to 6, step 13.
        if (diff >= step) {
            delta = 4;
            diff -= step;
            vpdiff += step;
        }
        step >>= 1;
        if (diff >= step) {
            delta |= 2;
            diff -= step;
            vpdiff += step;
        }
        step >>= 1;
        if (diff >= step) {
            delta |= 1;
            vpdiff += step;
        }

        // Rebuilt from the code as the decoder does it, not taken from the sample, so rounding
        // errors do not pile up.
        valpred = ClampSample(sign ? valpred - vpdiff : valpred + vpdiff);
        delta |= sign;
        index = ClampIndex(index + kIndexTable[delta]);
        step = kStepSizeTable[index];

        if (high)
            pending = (delta << 4) & 0xF0;
        else
            *outdata++ = static_cast<unsigned char>((delta & 0x0F) | pending);
        high = !high;
    }
    // high is false here only after an odd count, when one code still waits in pending.
    if (!high)
        *outdata++ = static_cast<unsigned char>(pending);

    state->valprev = static_cast<short>(valpred);
    state->index = static_cast<char>(index);
}

void adpcm_decoder(const unsigned char* indata, short* outdata, int len, adpcm_state* state)
{
    int valpred = state->valprev;
    int index = ClampIndex(state->index);
    int step = kStepSizeTable[index];
    bool high = true;
    int byte = 0;

    for (; len > 0; --len) {
        int delta;
        if (high) {
            byte = *indata++;
            delta = (byte >> 4) & 0x0F;
        } else {
            delta = byte & 0x0F;
        }
        high = !high;

        // The table needs the sign bit still in delta. step keeps its old size until the sample is
        // rebuilt, matching the coder.
        index = ClampIndex(index + kIndexTable[delta]);
        const int sign = delta & 8;
        delta &= 7;

        int vpdiff = step >> 3;
        if (delta & 4)
            vpdiff += step;
        if (delta & 2)
            vpdiff += step >> 1;
        if (delta & 1)
            vpdiff += step >> 2;

        valpred = ClampSample(sign ? valpred - vpdiff : valpred + vpdiff);
        step = kStepSizeTable[index];
        *outdata++ = static_cast<short>(valpred);
    }

    state->valprev = static_cast<short>(valpred);
    state->index = static_cast<char>(index);
}
